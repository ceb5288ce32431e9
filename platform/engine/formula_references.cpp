#include "formula_references.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ascii_case.h"
#include "cell_names.h"
#include "name_rules.h"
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

// `done` is what was asked of the references: "updated", "converted".
[[noreturn]] void cannot(const std::string& why, const std::string& formula, const char* done = "updated") {
    fail(exception_types::kNotSupported, "The references of the formula '" + formula + "' cannot be " + done + ": " + why);
}

// One side of a reference: a cell (B$3), a column ($B) or a row (3).
struct Part {
    bool has_column = false, has_row = false;
    bool column_absolute = false, row_absolute = false;
    int32_t column = 0, row = 0;
    std::string column_text, row_text;  // as written, kept when the index stays

    bool same_kind(const Part& other) const { return has_column == other.has_column && has_row == other.has_row; }
    bool whole_line() const { return !(has_column && has_row); }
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

// A reference of either notation: one part, or a range of two of a kind.
template <class P>
struct Span {
    P first;
    std::optional<P> last;
};
using Reference = Span<Part>;

// A reference starting at i: a cell, or a range of cells, columns or rows,
// its parts read by `parse`. A lone column or row is one only where
// `lone_line` (in A1 it is a name or a number).
template <class P, class Parse>
std::optional<Span<P>> parse_span(const std::string& text, size_t& i, Parse&& parse, bool lone_line) {
    size_t j = i;
    std::optional<P> first = parse(text, j);
    if (!first) return std::nullopt;
    Span<P> ref{*first, std::nullopt};
    if (j < text.size() && text[j] == ':') {
        size_t k = j + 1;
        std::optional<P> last = parse(text, k);
        if (last && last->same_kind(*first) && !(k < text.size() && continues_token(text[k]))) {
            ref.last = last;
            j = k;
        }
    }
    if (!lone_line && first->whole_line() && !ref.last) return std::nullopt;
    if (j < text.size() && (continues_token(text[j]) || text[j] == '(' || text[j] == '!')) return std::nullopt;
    i = j;
    return ref;
}

std::optional<Reference> parse_reference(const std::string& text, size_t& i) {
    return parse_span<Part>(text, i, parse_part, false);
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

// The cells a reference covers; a whole row or column spans the sheet.
CellArea area_of(const Reference& ref) {
    const Part& a = ref.first;
    const Part& b = ref.last ? *ref.last : ref.first;
    return CellArea{a.has_row ? std::min(a.row, b.row) : 0, a.has_column ? std::min(a.column, b.column) : 0,
                    a.has_row ? std::max(a.row, b.row) : kMaxRow,
                    a.has_column ? std::max(a.column, b.column) : kMaxColumn};
}

// The reference after the block it points into moved, or nullopt when it
// points where the block lands.
std::optional<Reference> moved(const Reference& ref, const AreaMove& m, const std::string& formula) {
    const CellArea area = area_of(ref), to = m.to();
    if (m.from.contains(area)) {
        Reference out = ref;
        for (Part* p : {&out.first, out.last ? &*out.last : nullptr}) {
            if (!p) continue;
            if (p->has_row) p->row += to.start_row - m.from.start_row;
            if (p->has_column) p->column += to.start_column - m.from.start_column;
        }
        return out;
    }
    if (area.intersects(m.from)) cannot("a reference covers only part of the cells that move", formula);
    if (to.contains(area)) return std::nullopt;
    if (area.intersects(to)) cannot("a reference covers only part of the cells that are replaced", formula);
    return ref;
}

// A part moved by a copy's offset; false when it leaves the sheet.
bool offset_part(Part& p, int32_t rows, int32_t columns) {
    if (p.has_row && !p.row_absolute) {
        const int64_t row = int64_t(p.row) + rows;
        if (row < 0 || row > kMaxRow) return false;
        p.row = int32_t(row);
    }
    if (p.has_column && !p.column_absolute) {
        const int64_t column = int64_t(p.column) + columns;
        if (column < 0 || column > kMaxColumn) return false;
        p.column = int32_t(column);
    }
    return true;
}

// Writes the reference `next` that replaces `ref` (#REF! for none).
void write_reference(std::string& out, const std::optional<Reference>& next, const Reference& ref) {
    if (!next) {
        out += "#REF!";
        return;
    }
    out += written(next->first, ref.first);
    if (next->last) out += ":" + written(*next->last, *ref.last);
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

// Copies `formula`, text literals as they are, and hands each place where a
// reference may start to `reference_at(j, on_sheet, out)`: it appends the
// reference it finds at j and answers where the text goes on, or npos when
// there is none. `on_sheet` tells whether the reference points at `sheet`
// (by its qualifier, or unqualified when `unqualified_on_sheet`). What the
// walk cannot follow (other workbooks, sheet spans) is refused as `done`.
template <class At>
std::string walk_references(const std::string& formula, const std::string& sheet, bool unqualified_on_sheet,
                            const char* done, At&& reference_at) {
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '"') {
            const size_t j = end_of_text(formula, i);
            out.append(formula, i, j - i);
            i = j;
            continue;
        }
        if (c == '[') cannot("references to other workbooks or to tables are not kept", formula, done);
        if (c == '\'') {
            std::string name;
            const size_t j = end_of_quoted(formula, i, name);
            if (j + 1 < formula.size() && formula[j + 1] == '!') {
                if (name.find(':') != std::string::npos) cannot("references that span sheets", formula, done);
                out.append(formula, i, j + 2 - i);
                const size_t end = reference_at(j + 2, same_sheet_name(name, sheet), out);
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
            const size_t after = reference_at(end + 1, same_sheet_name(formula.substr(i, end - i), sheet), out);
            i = after == std::string::npos ? end + 1 : after;
            continue;
        }
        if (end < formula.size() && formula[end] == ':') {
            size_t next = end + 1;
            while (next < formula.size() && continues_token(formula[next])) ++next;
            if (next < formula.size() && formula[next] == '!') cannot("references that span sheets", formula, done);
        }
        const size_t after = reference_at(i, unqualified_on_sheet, out);
        if (after != std::string::npos) {
            i = after;
            continue;
        }
        out.append(formula, i, end - i);
        i = end;
    }
    return out;
}

// ---- R1C1 notation ----------------------------------------------------------------
// One side of an R1C1 reference: R2C[-1], R, C3, RC. A relative index is
// an offset from the cell the formula is read from.
struct R1C1Index {
    bool present = false, absolute = false;
    int64_t value = 0;  // the line from 0 when absolute, else the offset
};
struct R1C1Part {
    R1C1Index row, column;
    bool same_kind(const R1C1Part& other) const {
        return row.present == other.row.present && column.present == other.column.present;
    }
    bool whole_line() const { return !(row.present && column.present); }
};

// The index after the letter `letter` (either case) at i: nothing, a line
// number from 1 or an offset in brackets.
bool parse_r1c1_index(const std::string& text, size_t& i, char letter, int32_t last_line, R1C1Index& out) {
    if (i >= text.size() || (text[i] & ~0x20) != letter) return true;
    size_t j = i + 1;
    out = R1C1Index{true, false, 0};
    if (j < text.size() && text[j] == '[') {
        size_t k = j + 1;
        const bool negative = k < text.size() && text[k] == '-';
        if (negative) ++k;
        const size_t digits = k;
        while (k < text.size() && is_digit(text[k]) && k - digits < 8) ++k;
        if (k == digits || k >= text.size() || text[k] != ']') return false;
        const int64_t offset = std::stoll(text.substr(digits, k - digits));
        if (offset > last_line) return false;
        out.value = negative ? -offset : offset;
        j = k + 1;
    } else {
        const size_t digits = j;
        while (j < text.size() && is_digit(text[j]) && j - digits < 8) ++j;
        if (j > digits) {
            const int64_t number = std::stoll(text.substr(digits, j - digits));
            if (text[digits] == '0' || number - 1 > last_line) return false;
            out.absolute = true;
            out.value = number - 1;
        }
    }
    i = j;
    return true;
}

std::optional<R1C1Part> parse_r1c1_part(const std::string& text, size_t& i) {
    R1C1Part part;
    size_t j = i;
    if (!parse_r1c1_index(text, j, 'R', kMaxRow, part.row) || !parse_r1c1_index(text, j, 'C', kMaxColumn, part.column))
        return std::nullopt;
    if (!part.row.present && !part.column.present) return std::nullopt;
    i = j;
    return part;
}

// In R1C1 a lone row or column is a reference.
std::optional<Span<R1C1Part>> parse_r1c1_reference(const std::string& text, size_t& i) {
    return parse_span<R1C1Part>(text, i, parse_r1c1_part, true);
}

// An A1 index as R1C1 writes it from the line `base`.
std::string r1c1_index(char letter, bool absolute, int32_t line, int32_t base) {
    if (absolute) return letter + std::to_string(int64_t(line) + 1);
    const int64_t offset = int64_t(line) - base;
    return offset == 0 ? std::string(1, letter) : letter + ("[" + std::to_string(offset) + "]");
}

std::string r1c1_part(const Part& p, int32_t row, int32_t column) {
    std::string out;
    if (p.has_row) out += r1c1_index('R', p.row_absolute, p.row, row);
    if (p.has_column) out += r1c1_index('C', p.column_absolute, p.column, column);
    return out;
}

// An R1C1 index as A1 writes it from the line `base`: nothing when a
// relative one leads off the sheet.
std::optional<Part> a1_part(const R1C1Part& p, int32_t row, int32_t column) {
    Part out;
    auto line = [](const R1C1Index& index, int32_t base, int32_t last_line, int32_t& into) {
        const int64_t at = index.absolute ? index.value : base + index.value;
        if (at < 0 || at > last_line) return false;
        into = int32_t(at);
        return true;
    };
    if (p.row.present) {
        if (!line(p.row, row, kMaxRow, out.row)) return std::nullopt;
        out.has_row = true;
        out.row_absolute = p.row.absolute;
    }
    if (p.column.present) {
        if (!line(p.column, column, kMaxColumn, out.column)) return std::nullopt;
        out.has_column = true;
        out.column_absolute = p.column.absolute;
    }
    out.row_text = std::to_string(int64_t(out.row) + 1);
    out.column_text = column_index_to_name(out.column);
    return out;
}

}  // namespace

std::string shift_references(const std::string& formula, const LineEdit& edit, const std::string& sheet,
                             bool on_sheet) {
    return walk_references(formula, sheet, on_sheet, "updated", [&](size_t j, bool shifts, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        write_reference(out, shifts ? moved(*ref, edit, formula) : ref, *ref);
        return j;
    });
}

std::string move_references(const std::string& formula, const AreaMove& move, const std::string& sheet, bool on_sheet) {
    return walk_references(formula, sheet, on_sheet, "updated", [&](size_t j, bool moves, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        write_reference(out, moves ? moved(*ref, move, formula) : ref, *ref);
        return j;
    });
}

std::string copied_references(const std::string& formula, int32_t rows, int32_t columns) {
    if (rows == 0 && columns == 0) return formula;
    return walk_references(formula, std::string(), false, "copied", [&](size_t j, bool, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        std::optional<Reference> next = ref;
        if (!offset_part(next->first, rows, columns) || (next->last && !offset_part(*next->last, rows, columns)))
            next.reset();
        write_reference(out, next, *ref);
        return j;
    });
}

std::string edited_references(const std::string& text, const ReferenceEdit& edit, const std::string& sheet,
                              bool on_sheet) {
    switch (edit.kind) {
        case ReferenceEdit::Kind::Lines: return shift_references(text, edit.lines, sheet, on_sheet);
        case ReferenceEdit::Kind::Move: return move_references(text, edit.move, sheet, on_sheet);
        case ReferenceEdit::Kind::Rename: return rename_sheet_references(text, edit.old_name, sheet);
        case ReferenceEdit::Kind::Name: return rename_name_references(text, edit.old_name, edit.new_name);
    }
    return text;
}

std::string to_r1c1(const std::string& formula, int32_t row, int32_t column) {
    check_row_index(row);
    check_column_index(column);
    return walk_references(formula, std::string(), false, "converted", [&](size_t j, bool, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        const std::string first = r1c1_part(ref->first, row, column);
        const std::string last = ref->last ? r1c1_part(*ref->last, row, column) : first;
        // A whole row or column stands alone in R1C1.
        out += ref->last && !(ref->first.whole_line() && last == first) ? first + ":" + last : first;
        return j;
    });
}

std::string from_r1c1(const std::string& formula, int32_t row, int32_t column) {
    check_row_index(row);
    check_column_index(column);
    return walk_references(formula, std::string(), false, "converted", [&](size_t j, bool, std::string& out) {
        std::optional<Span<R1C1Part>> ref = parse_r1c1_reference(formula, j);
        if (!ref) return std::string::npos;
        std::optional<Part> first = a1_part(ref->first, row, column);
        std::optional<Part> last = ref->last ? a1_part(*ref->last, row, column) : first;
        if (!first || !last) cannot("a reference would leave the sheet", formula, "converted");
        out += written(*first, *first);
        // A whole row or column is a range in A1.
        if (ref->last || first->whole_line()) out += ":" + written(*last, *last);
        return j;
    });
}

std::optional<std::vector<ReferredArea>> referred_areas(const std::string& text) {
    std::vector<ReferredArea> areas;
    size_t i = !text.empty() && text[0] == '=' ? 1 : 0;
    while (i < text.size()) {
        ReferredArea area;
        if (text[i] == '\'') {
            const size_t j = end_of_quoted(text, i, area.sheet);
            if (j + 1 >= text.size() || text[j + 1] != '!' || area.sheet.empty()) return std::nullopt;
            i = j + 2;
        } else {
            size_t end = i;
            while (end < text.size() && continues_token(text[end])) ++end;
            if (end < text.size() && text[end] == '!') {
                area.sheet = text.substr(i, end - i);
                if (area.sheet.empty()) return std::nullopt;
                i = end + 1;
            }
        }
        std::optional<Reference> ref = parse_reference(text, i);
        if (!ref) return std::nullopt;
        const Part& a = ref->first;
        const Part& b = ref->last ? *ref->last : ref->first;
        area.area = CellArea{a.has_row ? std::min(a.row, b.row) : 0, a.has_column ? std::min(a.column, b.column) : 0,
                             a.has_row ? std::max(a.row, b.row) : kMaxRow,
                             a.has_column ? std::max(a.column, b.column) : kMaxColumn};
        areas.push_back(std::move(area));
        if (i == text.size()) break;
        if (text[i] != ',' || ++i == text.size()) return std::nullopt;
    }
    if (areas.empty()) return std::nullopt;
    return areas;
}

std::string quoted_sheet_name(const std::string& name) {
    bool plain = !name.empty() && !is_digit(name[0]) && !reads_as_cell_reference(name);
    for (char c : name)
        if (!(is_letter(c) || is_digit(c) || c == '_' || c == '.')) plain = false;
    if (plain) return name;
    std::string out = "'";
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string rename_sheet_references(const std::string& formula, const std::string& old_name,
                                    const std::string& new_name) {
    return rename_sheet_references(formula, SheetRenames{{old_name, new_name}});
}

std::string rename_sheet_references(const std::string& formula, const SheetRenames& renames) {
    auto renamed = [&](const std::string& name) -> const std::string* {
        for (const auto& [from, to] : renames)
            if (same_sheet_name(name, from)) return &to;
        return nullptr;
    };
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
        const std::string* to = qualifier ? renamed(name) : nullptr;
        out += to ? quoted_sheet_name(*to) : formula.substr(i, end - i);
        i = end;
    }
    return out;
}

namespace {
// What a defined name may hold beside what continues any token.
bool continues_name(char c) { return continues_token(c) || c == '\\' || c == '?'; }
}  // namespace

std::string rename_name_references(const std::string& formula, const std::string& old_name,
                                   const std::string& new_name) {
    if (formula.empty() || formula[0] != '=') return formula;
    std::string out;
    bool qualified = false;  // the token follows a sheet's '!'
    for (size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        size_t end = i + 1;
        if (c == '"') {
            end = end_of_text(formula, i);
        } else if (c == '\'') {
            std::string ignored;
            end = std::min(end_of_quoted(formula, i, ignored) + 1, formula.size());
        } else if (c == '[') {  // another workbook, or a table's column: no defined name of this one
            end = formula.find(']', i);
            end = end == std::string::npos ? formula.size() : end + 1;
        } else if (continues_name(c)) {
            while (end < formula.size() && continues_name(formula[end])) ++end;
            const bool sheet = end < formula.size() && (formula[end] == '!' || formula[end] == '(');
            if (!qualified && !sheet && equals_ignoring_case(formula.substr(i, end - i), old_name)) {
                out += new_name;
                i = end;
                continue;
            }
        }
        out.append(formula, i, end - i);
        qualified = end < formula.size() && formula[end] == '!';
        if (qualified) {
            out += '!';
            ++end;
        }
        i = end;
    }
    return out;
}

namespace {
std::vector<ReferenceEditObserver>& reference_edit_observers() {
    static auto* all = new std::vector<ReferenceEditObserver>;
    return *all;
}
}  // namespace

namespace {
// Whether the edit moves any cell: one the grid refuses, or one that moves
// nothing, is left to the grid.
bool moves_cells(const ReferenceEdit& edit) {
    if (edit.kind == ReferenceEdit::Kind::Move) return edit.move.from.start_row != edit.move.row || edit.move.from.start_column != edit.move.column;
    if (edit.kind != ReferenceEdit::Kind::Lines) return false;
    const int32_t last_line = edit.lines.rows ? kMaxRow : kMaxColumn;
    return edit.lines.count != 0 && edit.lines.at >= 0 && edit.lines.at <= last_line;
}
}  // namespace

void edit_updating_references(Worksheet& sheet, const ReferenceEdit& edit, const std::function<void()>& edit_grid) {
    struct Moved {
        WorksheetPtr sheet;
        std::vector<std::pair<CellKey, std::string>> formulas;
    };
    std::vector<Moved> others;
    const bool moves = moves_cells(edit);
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
    if (moves) notify_reference_edit(sheet, edit);
}

void rewrite_formulas(Vevad& grid, const std::function<std::string(const std::string&)>& rewrite) {
    std::vector<std::pair<CellKey, std::string>> rewritten;
    for (const auto& [key, cell] : grid.cells())
        if (!cell.formula.empty())
            if (std::string text = rewrite(cell.formula); text != cell.formula) rewritten.emplace_back(key, std::move(text));
    for (const auto& [key, text] : rewritten) grid.set_formula(key.first, key.second, text);
}

void follow_renamed_name(Workbook& book, const std::string& old_name, const std::string& new_name) {
    const WorksheetCollection& sheets = book.worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i)
        rewrite_formulas(sheets.get(i)->vevad(), [&](const std::string& formula) {
            return rename_name_references(formula, old_name, new_name);
        });
    if (sheets.count() > 0) notify_reference_edit(*sheets.get(0), ReferenceEdit::of_name(old_name, new_name));
}

bool references_can_follow(const Worksheet& sheet, const ReferenceEdit& edit) {
    auto follows = [&](const Worksheet& keeper) {
        for (const auto& [key, cell] : keeper.vevad().cells()) {
            if (cell.formula.empty()) continue;
            try {
                edited_references(cell.formula, edit, sheet.name(), &keeper == &sheet);
            } catch (const EngineError&) {
                return false;
            }
        }
        return true;
    };
    const Workbook* book = sheet.workbook();
    if (!book) return follows(sheet);
    for (int32_t i = 0; i < book->worksheets().count(); ++i)
        if (!follows(*book->worksheets().get(i))) return false;
    return true;
}

void add_reference_edit_observer(ReferenceEditObserver observer) { reference_edit_observers().push_back(observer); }

void notify_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit) {
    for (ReferenceEditObserver observer : reference_edit_observers()) observer(sheet, edit);
}

}  // namespace engine
