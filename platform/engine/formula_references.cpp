#include "formula_references.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cell_names.h"
#include "errors.h"
#include "workbook.h"

namespace engine {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// What continues a name, a number or a reference: a reference must not be
// followed by one of these, or it is part of something else (A1B, LOG10).
// Bytes of UTF-8 sequences belong to names, as in an unquoted sheet name.
bool continues_token(char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The index of one to three column letters, -1 past the last column.
int32_t column_of(const std::string& letters) {
    int32_t index = 0;
    for (char c : letters) index = index * 26 + ((c & ~0x20) - 'A' + 1);
    return index - 1 > kMaxColumn ? -1 : index - 1;
}

[[noreturn]] void cannot(const std::string& why, const std::string& formula) {
    fail(exception_types::kNotSupported, "The references of the formula '" + formula + "' cannot be updated: " + why);
}

// One side of a reference: a cell (B$3), a column ($B) or a row (3).
struct Part {
    bool has_column = false, has_row = false;
    bool column_absolute = false, row_absolute = false;
    int32_t column = 0, row = 0;
    std::string column_text, row_text;  // as written, kept when the index stays

    bool same_kind(const Part& other) const { return has_column == other.has_column && has_row == other.has_row; }
};

std::optional<Part> parse_part(const std::string& text, size_t& i) {
    Part part;
    size_t j = i;
    bool dollar = j < text.size() && text[j] == '$';
    if (dollar) ++j;
    size_t letters = j;
    while (j < text.size() && is_letter(text[j]) && j - letters < 4) ++j;
    if (j > letters) {
        if (j - letters > 3 || (j < text.size() && is_letter(text[j]))) return std::nullopt;
        part.column_text = text.substr(letters, j - letters);
        part.column = column_of(part.column_text);
        if (part.column < 0) return std::nullopt;
        part.has_column = true;
        part.column_absolute = dollar;
        dollar = j < text.size() && text[j] == '$';
        if (dollar) ++j;
    }
    size_t digits = j;
    while (j < text.size() && is_digit(text[j]) && j - digits < 8) ++j;
    if (j > digits) {
        if (text[digits] == '0' || (j < text.size() && is_digit(text[j]))) return std::nullopt;
        const int64_t number = std::stoll(text.substr(digits, j - digits));
        if (number - 1 > kMaxRow) return std::nullopt;
        part.row_text = text.substr(digits, j - digits);
        part.row = int32_t(number - 1);
        part.has_row = true;
        part.row_absolute = dollar;
    } else if (dollar) {
        return std::nullopt;  // a '$' with nothing after it
    }
    if (!part.has_column && !part.has_row) return std::nullopt;
    i = j;
    return part;
}

struct Reference {
    Part first;
    std::optional<Part> last;
};

// A reference starting at i: a cell, or a range of cells, columns or rows.
std::optional<Reference> parse_reference(const std::string& text, size_t& i) {
    size_t j = i;
    std::optional<Part> first = parse_part(text, j);
    if (!first) return std::nullopt;
    Reference ref{*first, std::nullopt};
    if (j < text.size() && text[j] == ':') {
        size_t k = j + 1;
        std::optional<Part> last = parse_part(text, k);
        if (last && last->same_kind(*first) && !(k < text.size() && continues_token(text[k]))) {
            ref.last = last;
            j = k;
        }
    }
    const bool whole_line = !(first->has_column && first->has_row);
    if (whole_line && !ref.last) return std::nullopt;  // a lone column or row is a name or a number
    if (j < text.size() && (continues_token(text[j]) || text[j] == '(' || text[j] == '!')) return std::nullopt;
    i = j;
    return ref;
}

std::string written(const Part& p, const Part& was) {
    std::string out;
    if (p.has_column) {
        if (p.column_absolute) out += '$';
        out += p.column == was.column ? was.column_text : column_index_to_name(p.column);
    }
    if (p.has_row) {
        if (p.row_absolute) out += '$';
        out += p.row == was.row ? was.row_text : std::to_string(int64_t(p.row) + 1);
    }
    return out;
}

// The reference moved by the edit, or nullopt when all its cells are deleted.
std::optional<Reference> moved(const Reference& ref, const LineEdit& e, const std::string& formula) {
    const Part& a = ref.first;
    const Part& b = ref.last ? *ref.last : ref.first;
    const bool spans_axis = e.rows ? a.has_row : a.has_column;        // a column range spans every row
    if (!spans_axis) return ref;
    const bool spans_band = e.rows ? a.has_column : a.has_row;
    int32_t lo = 0, hi = e.rows ? kMaxColumn : kMaxRow;
    if (spans_band) {
        lo = e.rows ? std::min(a.column, b.column) : std::min(a.row, b.row);
        hi = e.rows ? std::max(a.column, b.column) : std::max(a.row, b.row);
    }
    if (hi < e.band_lo || lo > e.band_hi) return ref;  // beside the cells that move
    if (lo < e.band_lo || hi > e.band_hi) cannot("a range reaches past the edge of the cells that move", formula);
    const int32_t s = e.rows ? a.row : a.column, t = e.rows ? b.row : b.column;
    const int32_t last_line = e.rows ? kMaxRow : kMaxColumn;
    int64_t ns = s, nt = t;
    if (e.count > 0) {
        if (s >= e.at) ns += e.count;
        if (t >= e.at) nt += e.count;
        if (ns > last_line || nt > last_line) cannot("a reference would leave the sheet", formula);
    } else {
        const int32_t gone_lo = e.at, gone_hi = e.at - e.count - 1;
        const int32_t first = std::min(s, t), second = std::max(s, t);
        if (first >= gone_lo && second <= gone_hi) return std::nullopt;
        auto after = [&](int32_t x, bool start) -> int64_t {
            if (x < gone_lo) return x;
            if (x > gone_hi) return int64_t(x) + e.count;
            return start ? gone_lo : gone_lo - 1;
        };
        ns = after(s, s <= t);
        nt = after(t, t < s);
    }
    Reference out = ref;
    Part& na = out.first;
    Part& nb = out.last ? *out.last : out.first;
    (e.rows ? na.row : na.column) = int32_t(ns);
    (e.rows ? nb.row : nb.column) = int32_t(nt);
    return out;
}

// The end of the text literal that starts at i (with "" for a quote): the
// index after its closing quote.
size_t end_of_text(const std::string& formula, size_t i) {
    size_t j = i + 1;
    while (j < formula.size() && !(formula[j] == '"' && (j + 1 >= formula.size() || formula[j + 1] != '"')))
        j += formula[j] == '"' ? 2 : 1;
    return std::min(j + 1, formula.size());
}

// The quoted sheet name that starts at i (with '' for an apostrophe) into
// `name`; the index of its closing quote.
size_t end_of_quoted(const std::string& formula, size_t i, std::string& name) {
    size_t j = i + 1;
    for (; j < formula.size(); ++j) {
        if (formula[j] != '\'') {
            name += formula[j];
        } else if (j + 1 < formula.size() && formula[j + 1] == '\'') {
            name += '\'';
            ++j;
        } else {
            break;
        }
    }
    return j;
}

}  // namespace

std::string shift_references(const std::string& formula, const LineEdit& edit, const std::string& sheet,
                             bool on_sheet) {
    std::string out;
    size_t i = 0;
    // Writes the reference at j (after a qualifier already copied) and
    // returns where the text goes on; npos when there is none.
    auto reference_at = [&](size_t j, bool shifts) -> size_t {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        std::optional<Reference> next = shifts ? moved(*ref, edit, formula) : ref;
        if (!next) {
            out += "#REF!";
        } else {
            out += written(next->first, ref->first);
            if (next->last) out += ":" + written(*next->last, *ref->last);
        }
        return j;
    };
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '"') {
            const size_t j = end_of_text(formula, i);
            out.append(formula, i, j - i);
            i = j;
            continue;
        }
        if (c == '[') cannot("references to other workbooks or to tables are not kept", formula);
        if (c == '\'') {
            std::string name;
            const size_t j = end_of_quoted(formula, i, name);
            if (j + 1 < formula.size() && formula[j + 1] == '!') {
                if (name.find(':') != std::string::npos) cannot("references that span sheets", formula);
                out.append(formula, i, j + 2 - i);
                const size_t end = reference_at(j + 2, same_sheet_name(name, sheet));
                i = end == std::string::npos ? j + 2 : end;
                continue;
            }
            out.append(formula, i, std::min(j + 1, formula.size()) - i);
            i = j + 1;
            continue;
        }
        if (!continues_token(c) || (i > 0 && continues_token(formula[i - 1]))) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < formula.size() && continues_token(formula[end])) ++end;
        if (end < formula.size() && formula[end] == '!') {  // an unquoted sheet name
            out.append(formula, i, end + 1 - i);
            const size_t after = reference_at(end + 1, same_sheet_name(formula.substr(i, end - i), sheet));
            i = after == std::string::npos ? end + 1 : after;
            continue;
        }
        if (end < formula.size() && formula[end] == ':') {
            size_t next = end + 1;
            while (next < formula.size() && continues_token(formula[next])) ++next;
            if (next < formula.size() && formula[next] == '!') cannot("references that span sheets", formula);
        }
        const size_t after = reference_at(i, on_sheet);
        if (after != std::string::npos) {
            i = after;
            continue;
        }
        out.append(formula, i, end - i);
        i = end;
    }
    return out;
}

std::string quoted_sheet_name(const std::string& name) {
    bool plain = !name.empty() && !is_digit(name[0]);
    for (char c : name)
        if (!(is_letter(c) || is_digit(c) || c == '_' || c == '.')) plain = false;
    if (plain) return name;
    std::string out = "'";
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string rename_sheet_references(const std::string& formula, const std::string& old_name,
                                    const std::string& new_name) {
    std::string out;
    for (size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        size_t end = i + 1;
        std::string name;
        if (c == '"') {
            end = end_of_text(formula, i);
        } else if (c == '\'') {
            end = std::min(end_of_quoted(formula, i, name) + 1, formula.size());
        } else if (continues_token(c) && !(i > 0 && continues_token(formula[i - 1]))) {
            while (end < formula.size() && continues_token(formula[end])) ++end;
            name = formula.substr(i, end - i);
        }
        const bool qualifier = !name.empty() && end < formula.size() && formula[end] == '!';
        out += qualifier && same_sheet_name(name, old_name) ? quoted_sheet_name(new_name) : formula.substr(i, end - i);
        i = end;
    }
    return out;
}

void edit_updating_references(Worksheet& sheet, const LineEdit& edit, const std::function<void()>& edit_grid) {
    struct Moved {
        WorksheetPtr sheet;
        std::vector<std::pair<CellKey, std::string>> formulas;
    };
    std::vector<Moved> others;
    // An edit the grid refuses, or one that moves nothing, is left to the grid.
    const int32_t last_line = edit.rows ? kMaxRow : kMaxColumn;
    const bool moves = edit.count != 0 && edit.at >= 0 && edit.at <= last_line;
    if (Workbook* book = moves ? sheet.workbook() : nullptr) {
        const WorksheetCollection& sheets = book->worksheets();
        for (int32_t i = 0; i < sheets.count(); ++i) {
            WorksheetPtr other = sheets.get(i);
            if (other.get() == &sheet) continue;
            auto formulas = other->vevad().formulas_moved_by(edit, sheet.name());
            if (!formulas.empty()) others.push_back(Moved{other, std::move(formulas)});
        }
    }
    edit_grid();
    for (const Moved& m : others)
        for (const auto& [key, text] : m.formulas) m.sheet->vevad().set_formula(key.first, key.second, text);
}

}  // namespace engine
