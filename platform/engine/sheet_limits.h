// What a spreadsheet allows, in one table: the size of the sheet and of its
// lines, the manual page breaks, the zoom, the capacity of a list, the
// length of names and of the texts a user hands in, and the bounds the
// stand-in sets itself on what one call may build or read. Every setter and
// add that takes such a value checks it against this table, so that a
// limit is written once and every road keeps the same one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lent_text.h"

namespace engine {

struct Limit {
    const char* what;  // as a refusal names it: "The zoom 9 is outside 10 to 400."
    int64_t least;
    int64_t most;

    constexpr bool holds(int64_t value) const { return value >= least && value <= most; }
};

namespace limits {
inline constexpr Limit kRow{"row index", 0, 1048575};        // rows 1 to 1048576
inline constexpr Limit kColumn{"column index", 0, 16383};    // columns A to XFD
inline constexpr Limit kPageBreaks{"number of manual page breaks in one direction", 0, 1026};
inline constexpr Limit kZoom{"zoom", 10, 400};               // per cent, the sheet's and the printed page's
inline constexpr Limit kCapacity{"capacity", 0, INT32_MAX};  // of any list, never below its count either
inline constexpr Limit kRowHeight{"row height in points", 0, 409};
inline constexpr Limit kColumnWidth{"column width in characters", 0, 255};
inline constexpr Limit kSheetNameLength{"length of a sheet name", 1, 31};
inline constexpr Limit kNameLength{"length of a defined name", 1, 255};
// In UTF-16 units; held only while the workbook's settings check it.
inline constexpr Limit kCellTextLength{"length of a cell's text", 0, 32767};
inline constexpr Limit kFormulaLength{"length of a cell's formula", 0, 8192};
// Held always, in UTF-16 units: a defined name's formula to what a cell's
// takes, each section of a header or footer, and a number format code.
inline constexpr Limit kNameFormulaLength{"length of a defined name's formula", 0, kFormulaLength.most};
inline constexpr Limit kHeaderFooterLength{"length of a header's or footer's text", 0, 255};
inline constexpr Limit kFormatCodeLength{"length of a number format code", 0, 255};
// Held where a text names cells, in UTF-16 units: a cell's name, with room
// for leading zeros in its row, and an area's, two names about a colon. A
// longer one names no cell, so it is refused unread.
inline constexpr Limit kCellNameLength{"length of a cell's name", 1, 255};
inline constexpr Limit kAreaAddressLength{"length of an area's address", 1, 2 * kCellNameLength.most + 1};
// A file's path: no system opens one of more bytes, and a unit is a byte
// at the least.
inline constexpr Limit kPathLength{"length of a file's path", 1, 4096};
// The stand-in's own bounds: a call that would build more cells than this
// at once, or read JSON nested deeper, is refused before it allocates or
// recurses, so that hostile input cannot exhaust memory or the stack.
inline constexpr Limit kCellsPerCall{"number of cells one call reads or writes", 0, 10000000};
inline constexpr Limit kJsonNesting{"JSON nesting depth", 0, 64};
// A replace's pattern: its length in UTF-16 units, within which no piece
// written out in full keeps it from compiling, the groups it may nest, the
// steps of one search over a text, from every place it starts, and what
// one match of it may take (pattern_match.h) before it is refused as
// .NET's time-out refuses. A step is a callout where the matcher's work
// can repeat, a unit passed over between callouts (a step for every 16
// members of a class that passed it), a step for every 4 alternatives of a
// group where it is entered, or a unit a counted repeat or a backreference
// compares (regex_syntax.h); a step stands for a few items at the most. The steps stand for about half a second of a
// compiled search and two and a half of an interpreted one (a runaway over
// a full cell, measured): room for a search that is slow but ends, such
// as one that walks a long cell from each of its places compiled (the JIT
// starts the next attempt past what a leading repeat took), and no more
// than a script would wait. The steps are backed by the search's own
// clock, as .NET bounds a search by its time: a step that stands for more
// work than it is weighed stretches a search to this time and no further,
// which leaves a replace over a full cell ending within 5 s.
// Reading the pattern (every reading of it, and what they ask the matcher
// about its pieces) runs on a clock of its own, within the first search's:
// a pattern whose reading passes it is refused as a time-out, before any
// cell changes.
inline constexpr Limit kPatternLength{"length of a pattern", 1, 8192};
inline constexpr Limit kPatternNesting{"nesting depth of a pattern's groups", 0, 200};
inline constexpr Limit kPatternSteps{"number of steps of one search by a pattern", 0, 70000000};
inline constexpr Limit kPatternTime{"milliseconds of one search by a pattern", 0, 3000};
inline constexpr Limit kPatternReading{"milliseconds of reading one pattern", 0, 1000};
inline constexpr Limit kPatternDepth{"backtracking depth of one pattern match", 0, 1000000};
inline constexpr Limit kPatternHeap{"memory of one pattern match in KiB", 0, 262144};
inline constexpr Limit kPatternStack{"stack of one compiled pattern's match in bytes", 0, 16777216};
}  // namespace limits

// ArgumentOutOfRangeException unless `value` lies within the limit:
// "The zoom 9 is outside 10 to 400. (Parameter 'value')".
void check_limit(const Limit& limit, int64_t value, const char* parameter = "value");
// The same refusal text, for a caller that raises it another way.
std::string outside_limit(const Limit& limit, int64_t value, const char* parameter = "value");

// The UTF-16 units of a text as the engine keeps it, which a spreadsheet
// counts a length in (a kept lone surrogate is one unit).
int64_t utf16_length(std::string_view text);
// VevadException unless the text's length lies within the limit, in the
// words of a cell's formula refused: "Cell A1 holds a formula of at most
// 8192 characters; the formula has 8193." `holder` begins the sentence and
// `noun` names the text. A text of no more bytes than the limit answers
// without a count, since UTF-8 never has fewer bytes than UTF-16 units.
void check_text_length(const Limit& limit, const std::string& text, const std::string& holder, const char* noun);
// The same for a text where a script keeps it, before anything copies it:
// counted no further than the limit, and a longer one's count taken in place.
void check_text_length(const Limit& limit, const LentText& text, const std::string& holder, const char* noun);

}  // namespace engine
