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
    // Letters are digits of base 26 that run from 1 to 26, so AB gives 1 * 26 + 2 = 28 and index
    // 27. Clearing bit 0x20 turns a lower-case letter into its capital. The caller passes three
    // letters at most, which keeps the sum far from overflow.
    for (char c : letters) index = index * 26 + ((c & ~0x20) - 'A' + 1);
    return index - 1 > kMaxColumn ? -1 : index - 1;
}

// Reads an optional column and then an optional row, each with its own '$'. `i` moves only on
// success, so a caller can go on from the same place after a failure.
std::optional<Part> parse_part(const std::string& text, size_t& i) {
    Part part;
    size_t j = i;
    bool dollar = j < text.size() && text[j] == '$';
    if (dollar) ++j;
    size_t letters = j;
    while (j < text.size() && is_letter(text[j]) && j - letters < 4) ++j;
    if (j > letters) {
        // The scan takes up to four letters, one more than a column may have, so that ABCD is
        // refused and not read as ABC.
        if (j - letters > 3 || (j < text.size() && is_letter(text[j]))) return std::nullopt;
        part.column_text = text.substr(letters, j - letters);
        part.column = column_of(part.column_text);
        if (part.column < 0) return std::nullopt;
        part.has_column = true;
        part.column_absolute = dollar;
        // The first '$' went to the column, so the row looks for its own. In $3, which has no
        // letters, the first '$' is still held and goes to the row.
        dollar = j < text.size() && text[j] == '$';
        if (dollar) ++j;
    }
    size_t digits = j;
    while (j < text.size() && is_digit(text[j]) && j - digits < 8) ++j;
    if (j > digits) {
        // Rows are written from 1 without leading zeros, so A0 and A01 are no references. The
        // limit of eight digits keeps std::stoll within range.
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
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // fail the comparison.
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

[[noreturn]] void cannot(const std::string& why, const std::string& formula, const char* done) {
    fail(exception_types::kNotSupported, "The references of the formula '" + formula + "' cannot be " + done + ": " + why);
}

std::optional<Reference> parse_reference(const std::string& text, size_t& i) {
    // With `lone_line` false, B or 3 alone is no reference, while B:C and 3:5 are.
    return parse_span<Part>(text, i, parse_part, false);
}

std::string written(const Part& p, const Part& was) {
    std::string out;
    if (p.has_column) {
        if (p.column_absolute) out += '$';
        // An index that stays keeps its spelling: b3 moved down one row becomes b4, not B4.
        out += p.column == was.column ? was.column_text : column_index_to_name(p.column);
    }
    if (p.has_row) {
        if (p.row_absolute) out += '$';
        out += p.row == was.row ? was.row_text : std::to_string(int64_t(p.row) + 1);
    }
    return out;
}

// The corners may come in any order: B4:A1 gives rows 0 to 3 and columns 0 to 1. Both sides of a
// range are of one kind, so the flags of `a` hold for `b` as well.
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
    // `next` may be a range only where `ref` is one, since the last part of `ref` is read without
    // a test.
    if (next->last) out += ":" + written(*next->last, *ref.last);
}

namespace {

// The index of the quote that closes the one at i (a doubled quote stands
// for itself), or the text's size when none does.
size_t closing_quote(std::string_view text, size_t i) {
    const char quote = text[i];
    for (size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] != quote) continue;
        // In "a""b" the quotes at 2 and 3 are a pair and are skipped together; the one at 5 closes
        // the text.
        if (j + 1 < text.size() && text[j + 1] == quote) {
            ++j;
            continue;
        }
        return j;
    }
    return text.size();
}

}  // namespace

// `i` must lie within the formula. A quote left open makes a token that runs to the end of the
// text, with `closed` false.
Token token_at(std::string_view formula, size_t i, Continues continues) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {
        const size_t close = closing_quote(formula, i);
        const bool closed = close < formula.size();
        return {c == '"' ? Token::Kind::Text : Token::Kind::Quoted, i, closed ? close + 1 : close, closed};
    }
    // Inside a word the answer is a single character of kind Other, so that the tail of a longer
    // word is not taken for a word: at index 1 of XA1 no reference A1 starts.
    if (!continues(c) || (i > 0 && continues(formula[i - 1]))) return {Token::Kind::Other, i, i + 1, true};
    size_t end = i + 1;
    while (end < formula.size() && continues(formula[end])) ++end;
    return {Token::Kind::Word, i, end, true};
}

std::string name_of(std::string_view formula, const Token& t) {
    if (t.kind != Token::Kind::Quoted) return std::string(formula.substr(t.begin, t.end - t.begin));
    std::string name;
    // An unclosed name has no last quote to leave out.
    const size_t last = t.closed ? t.end - 1 : t.end;
    for (size_t j = t.begin + 1; j < last; ++j) {
        name += formula[j];
        if (formula[j] == '\'') ++j;  // the second of a doubled one
    }
    return name;
}

size_t end_of_word(std::string_view formula, size_t i) {
    while (i < formula.size() && continues_token(formula[i])) ++i;
    return i;
}

size_t end_of_brackets(std::string_view formula, size_t i) {
    const size_t close = formula.find(']', i);
    return close == std::string_view::npos ? formula.size() : close + 1;
}

// Builds the new text from left to right, with `reference_at` appending what it replaces. Where it
// answers npos it must have appended nothing, because the walk then copies the same characters
// itself.
std::string walk_references(const std::string& formula, const std::string& sheet, bool unqualified_on_sheet,
                            const char* done, bool other_books_stay, const ReferenceAt& reference_at) {
    std::string out;
    walk_qualifiers(
        formula,
        [&](const SheetQualifier& q) {
            if (q.other_book() && !other_books_stay)
                cannot("references to other workbooks or to tables are not kept", formula, done);
            // Tested for other workbooks too, so a span is refused even where `other_books_stay`.
            if (q.span()) cannot("references that span sheets", formula, done);
            out.append(formula, q.begin, q.end - q.begin);
            if (q.other_book()) {  // its cells are another workbook's, so they stay as written
                // The cells are copied along with their qualifier; left to the walk, A1 in
                // [Book2.xlsx]Sheet1!A1 would come up again as an unqualified reference. What is
                // no reference leaves `cells` at the end of the qualifier.
                size_t cells = q.end;
                if (parse_reference(formula, cells)) out.append(formula, q.end, cells - q.end);
                return cells;
            }
            const size_t after = reference_at(q.end, same_sheet_name(q.first, sheet), out);
            return after == std::string::npos ? q.end : after;
        },
        [&](const Token& t) {
            // A bracket that starts no qualifier, as in Table1[Price], is refused whatever
            // `other_books_stay` says.
            if (t.kind == Token::Kind::Other && formula[t.begin] == '[')
                cannot("references to other workbooks or to tables are not kept", formula, done);
            if (t.kind == Token::Kind::Word) {
                const size_t after = reference_at(t.begin, unqualified_on_sheet, out);
                // The reference may end beyond this word: in A1:B2 the word is A1, and the walk
                // goes on after B2.
                if (after != std::string::npos) return after;
            }
            out.append(formula, t.begin, t.end - t.begin);
            return t.end;
        });
    return out;
}

}  // namespace reference_text

using namespace reference_text;

// Reads a list such as =Sheet1!A1:B2,C3 into two areas, the second with an empty sheet name. One
// piece that is no reference makes the whole answer nothing.
std::optional<std::vector<ReferredArea>> referred_areas(const std::string& text) {
    std::vector<ReferredArea> areas;
    size_t i = !text.empty() && text[0] == '=' ? 1 : 0;
    while (i < text.size()) {
        ReferredArea area;
        std::optional<Qualifier> qualifier = qualifier_at(text, i);
        if (!qualifier) return std::nullopt;
        area.sheet = std::move(qualifier->sheet);
        i = qualifier->cells;
        std::optional<Reference> ref = parse_reference(text, i);
        if (!ref) return std::nullopt;
        area.area = area_of(*ref);
        areas.push_back(std::move(area));
        if (i == text.size()) break;
        // Steps over the comma as it tests, so a comma at the very end is refused.
        if (text[i] != ',' || ++i == text.size()) return std::nullopt;
    }
    // Reached with no areas for an empty text or a lone '='.
    if (areas.empty()) return std::nullopt;
    return areas;
}

}  // namespace engine
