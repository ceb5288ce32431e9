// Reading and writing A1 references in formula text: parts, ranges and
// their qualifiers, the walk over a formula's references, and the areas a
// text of references alone refers to.
#include "reference_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cell_names.h"
#include "errors.h"
#include "formula_references.h"
#include "workbook.h"

namespace engine {
namespace reference_text {
namespace {

// The index of one to three column letters, -1 past the last column.
int32_t column_of(const std::string& letters) {
    int32_t index = 0;
    for (char c : letters) index = index * 26 + ((c & ~0x20) - 'A' + 1);
    return index - 1 > kMaxColumn ? -1 : index - 1;
}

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

}  // namespace

bool continues_token(char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

[[noreturn]] void cannot(const std::string& why, const std::string& formula, const char* done) {
    fail(exception_types::kNotSupported, "The references of the formula '" + formula + "' cannot be " + done + ": " + why);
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

CellArea area_of(const Reference& ref) {
    const Part& a = ref.first;
    const Part& b = ref.last ? *ref.last : ref.first;
    return CellArea{a.has_row ? std::min(a.row, b.row) : 0, a.has_column ? std::min(a.column, b.column) : 0,
                    a.has_row ? std::max(a.row, b.row) : kMaxRow,
                    a.has_column ? std::max(a.column, b.column) : kMaxColumn};
}

void write_reference(std::string& out, const std::optional<Reference>& next, const Reference& ref) {
    if (!next) {
        out += "#REF!";
        return;
    }
    out += written(next->first, ref.first);
    if (next->last) out += ":" + written(*next->last, *ref.last);
}

size_t end_of_text(const std::string& formula, size_t i) {
    size_t j = i + 1;
    while (j < formula.size() && !(formula[j] == '"' && (j + 1 >= formula.size() || formula[j + 1] != '"')))
        j += formula[j] == '"' ? 2 : 1;
    return std::min(j + 1, formula.size());
}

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

std::string walk_references(const std::string& formula, const std::string& sheet, bool unqualified_on_sheet,
                            const char* done, const ReferenceAt& reference_at) {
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

}  // namespace reference_text

using namespace reference_text;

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
        area.area = area_of(*ref);
        areas.push_back(std::move(area));
        if (i == text.size()) break;
        if (text[i] != ',' || ++i == text.size()) return std::nullopt;
    }
    if (areas.empty()) return std::nullopt;
    return areas;
}

}  // namespace engine
