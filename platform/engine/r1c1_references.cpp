// Formula text between A1 and R1C1 notation: R1C1 references read and
// written from the cell a formula is read from.
#include <algorithm>
#include <optional>
#include <string>

#include "cell_names.h"
#include "errors.h"
#include "formula_references.h"
#include "reference_text.h"

namespace engine {
namespace {

using namespace reference_text;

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

namespace reference_text {

std::optional<CellArea> absolute_r1c1_area(const std::string& text, size_t i) {
    std::optional<Span<R1C1Part>> ref = parse_r1c1_reference(text, i);
    if (!ref || i != text.size()) return std::nullopt;
    auto cell = [](const R1C1Part& p) { return p.row.absolute && p.column.absolute; };
    const R1C1Part& last = ref->last ? *ref->last : ref->first;
    if (!cell(ref->first) || !cell(last)) return std::nullopt;
    return CellArea{int32_t(std::min(ref->first.row.value, last.row.value)),
                    int32_t(std::min(ref->first.column.value, last.column.value)),
                    int32_t(std::max(ref->first.row.value, last.row.value)),
                    int32_t(std::max(ref->first.column.value, last.column.value))};
}

}  // namespace reference_text

std::string to_r1c1(const std::string& formula, int32_t row, int32_t column) {
    check_row_index(row);
    check_column_index(column);
    return walk_references(formula, std::string(), false, "converted", false, [&](size_t j, bool, std::string& out) {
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
    return walk_references(formula, std::string(), false, "converted", false, [&](size_t j, bool, std::string& out) {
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

}  // namespace engine
