// Reading and writing the A1 references of formula text, shared by what
// moves them, converts them, renames what they name and checks a formula's
// syntax: the parts of a reference, the one walk over a formula's tokens
// (its text literals, quoted sheet names, words and the rest), and the walk
// that hands each place where a reference may start to its caller
// (reference_text.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ascii_case.h"
#include "cell_area.h"

namespace engine::reference_text {

// What continues a name, a number or a reference: a reference must not be
// followed by one of these, or it is part of something else (A1B, LOG10).
// Bytes of UTF-8 sequences belong to names, as in an unquoted sheet name.
bool continues_token(char c);

// `done` is what was asked of the references: "updated", "converted".
[[noreturn]] void cannot(const std::string& why, const std::string& formula, const char* done = "updated");

// One side of a reference: a cell (B$3), a column ($B) or a row (3).
struct Part {
    bool has_column = false, has_row = false;
    bool column_absolute = false, row_absolute = false;
    int32_t column = 0, row = 0;
    std::string column_text, row_text;  // as written, kept when the index stays

    bool same_kind(const Part& other) const { return has_column == other.has_column && has_row == other.has_row; }
    bool whole_line() const { return !(has_column && has_row); }
};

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

std::optional<Reference> parse_reference(const std::string& text, size_t& i);

// The part `p` as written where it replaces `was`, keeping the text of an
// index that stays.
std::string written(const Part& p, const Part& was);

// Writes the reference `next` that replaces `ref` (#REF! for none).
void write_reference(std::string& out, const std::optional<Reference>& next, const Reference& ref);

// The cells a reference covers; a whole row or column spans the sheet.
CellArea area_of(const Reference& ref);

// One token of formula text, [begin, end): a text literal ("a ""b""") or a
// quoted name ('My sheet', '' for an apostrophe), each through its closing
// quote where it has one; a word, a run of what continues a token (or of
// what the walk is told continues one); or any other single character.
struct Token {
    enum class Kind { Text, Quoted, Word, Other };
    Kind kind;
    size_t begin, end;
    bool closed;  // a text or quoted name has its closing quote
};
using Continues = bool (*)(char c);

// The token that starts at i. A word starts only where the character
// before it does not continue one: anywhere else it is an Other.
Token token_at(std::string_view formula, size_t i, Continues continues = continues_token);

// The name a word or quoted name stands for, its quotes taken off.
std::string name_of(std::string_view formula, const Token& t);

// What qualifies a reference, read once where it starts, by every road that
// reads or rewrites the sheets references name: another workbook's name as
// written, with any path ("[Book2.xlsx]"), and the sheet it names or the
// first and last sheet of the span it names, quotes taken off, however its
// names are written ("Sheet1!", "'My S'!", "Sheet1:Third!", "'Sheet1:My T'!",
// "Sheet1:'My T'!", "[Book2.xlsx]Sheet1!", "'[Book2.xlsx]My S'!"), through
// its '!'; and the "#REF!" a removal writes in place of a sheet's name, which
// names no sheet, so that the cells after it follow no edit. Nothing where
// `t` starts no qualifier and where a name is empty.
struct SheetQualifier {
    std::string book;         // empty for this workbook's sheets
    std::string first, last;  // `last` is empty but for a span; both for a sheet that went
    size_t begin = 0, end = 0;
    bool other_book() const { return !book.empty(); }
    bool span() const { return !last.empty(); }
    bool gone() const { return book.empty() && first.empty(); }
};
std::optional<SheetQualifier> qualifier_starting(std::string_view formula, const Token& t);

// A qualifier of this workbook's sheets written out, the one way every road
// writes one: a sheet as quoted_sheet_name writes it, a span as its two
// names, quoted as a whole where either needs quotes; `last` is empty but
// for a span. Without its '!'.
std::string written_qualifier(const std::string& first, const std::string& last);

// The one walk over formula text that reads qualifiers: hands each
// qualifier to `on_qualifier` and each other token to `on_token`; each
// answers where the walk goes on.
template <class OnQualifier, class OnToken>
void walk_qualifiers(std::string_view formula, OnQualifier&& on_qualifier, OnToken&& on_token) {
    for (size_t i = 0; i < formula.size();) {
        const Token t = token_at(formula, i);
        const std::optional<SheetQualifier> q = qualifier_starting(formula, t);
        i = q ? on_qualifier(*q) : on_token(t);
    }
}

// `formula` with each qualifier that `rewrite` answers a text for written so,
// and everything else as it stands.
using QualifierRewrite = std::function<std::optional<std::string>(const SheetQualifier& q)>;
std::string rewritten_qualifiers(std::string_view formula, const QualifierRewrite& rewrite);

// The sheet that qualifies a reference written alone from i on
// ("Sheet2!A1", "'O''Brien'!A1:B4"; a '=' before it is the caller's): its
// name, quotes taken off, and where its cells start; an empty name and i
// itself where none qualifies it. Nothing for a quoted name that qualifies
// nothing, for an empty one, and for a span or another workbook's sheet.
struct Qualifier {
    std::string sheet;
    size_t cells;
};
std::optional<Qualifier> qualifier_at(std::string_view text, size_t i);
// The same for a text that is one reference, with or without its '='.
inline std::optional<Qualifier> qualifier_of(std::string_view text) {
    return qualifier_at(text, !text.empty() && text[0] == '=' ? 1 : 0);
}

// The cells of an R1C1 reference of absolute rows and columns that fills
// `text` from i on ("R2C3", "r2c3:R4C5"), as a data range writes one;
// nothing for anything else (r1c1_references.cpp).
std::optional<CellArea> absolute_r1c1_area(const std::string& text, size_t i);

// A text that is one reference to a block of cells, read alike by every
// behaviour that takes one (a chart's series and data range, a sparkline
// group, a pivot table's source): its sheet as a formula qualifies it, and
// its cells in A1, with '$' marks or none (whole rows or columns span the
// sheet), or in R1C1 of absolute cells (reference_cells.cpp).
struct CellsText {
    std::string qualifier;  // what stands before the cells as written: a leading '=', the sheet and its '!'
    std::string sheet;      // the sheet's name, quotes taken off; empty where none qualifies the cells
    CellArea cells;
    bool r1c1 = false;
    bool absolute = false;  // written with '$' marks
};
// Whether the area spans every row or every column of the sheet.
bool whole_lines(const CellArea& area);
// Nothing for a text that is no such reference: a list of areas, a sheet
// span, another workbook's unquoted name, a name or a value.
std::optional<CellsText> cells_text(const std::string& text);
// `part` of the cells as `read` wrote them: after its qualifier, in its
// notation, with its '$' marks where `marks`.
std::string written_cells(const CellsText& read, const CellArea& part, bool marks);

// The end of the run of what continues a token from i on.
size_t end_of_word(std::string_view formula, size_t i);

// The index after the first ']' from the '[' at i on (a workbook's name in
// brackets), the text's size when there is none.
size_t end_of_brackets(std::string_view formula, size_t i);

// The one walk over formula text: hands each token to `step`, which answers
// where the walk goes on (the token's end to go on after it, npos to stop).
template <class Step>
void walk_tokens(std::string_view formula, Step&& step, Continues continues = continues_token) {
    for (size_t i = 0; i < formula.size();) i = step(token_at(formula, i, continues));
}

// Copies `formula`, text literals as they are, and hands each place where a
// reference may start to `reference_at(j, on_sheet, out)`: it appends the
// reference it finds at j and answers where the text goes on, or npos when
// there is none. `on_sheet` tells whether the reference points at `sheet`
// (by its qualifier, or unqualified when `unqualified_on_sheet`). A
// reference to another workbook's sheet is copied as it is where
// `other_books_stay` (an edit of this workbook's cells moves none of
// them); what the walk cannot follow (other workbooks otherwise, tables,
// sheet spans) is refused as `done`.
using ReferenceAt = std::function<size_t(size_t at, bool on_sheet, std::string& out)>;
std::string walk_references(const std::string& formula, const std::string& sheet, bool unqualified_on_sheet,
                            const char* done, bool other_books_stay, const ReferenceAt& reference_at);

}  // namespace engine::reference_text
