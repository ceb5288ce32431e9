// Comma- and tab-separated text, and text split by any other one-byte
// delimiter.
//
// With the normal quoting, written text reads back as the same values, also
// where the reader has to guess the delimiter: a text value is quoted when it
// holds a comma, a tab, the delimiter, a quote, a line break or edge spaces,
// starts with U+FEFF, is empty, or would otherwise read back as a number,
// boolean, date-time or error; quoted fields always read back as text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cell_names.h"
#include "text_source.h"
#include "vevad.h"

namespace engine {

// How written fields are quoted; the values of TxtValueQuoteType.
namespace quoting {
inline constexpr int32_t kNormal = 0;   // when the text would not read back as itself
inline constexpr int32_t kAlways = 1;   // every field that holds a value
inline constexpr int32_t kMinimum = 2;  // only where the text would split or end the field
inline constexpr int32_t kNever = 3;
}  // namespace quoting

// Which cells a written text holds, and how its lines end.
struct DelimitedLayout {
    std::optional<CellArea> area;       // only the cells of this area
    bool trim_leading = false;          // from the first row and column that hold data, not from A1
    bool trim_tailing = false;          // each line ends with its last value
    bool blank_row_separators = true;   // a row without values still has its separators
};

// The engine keeps formulas but calculates none: a formula cell in the area
// that was never given a value has nothing to write, and an empty field in
// its place would pass for a blank cell. A NotSupportedException names the
// first such cell of the sheet `sheet_name`.
void refuse_uncalculated(const Vevad& vevad, const CellArea& area, const std::string& sheet_name);

// The text a field writes for a value that is no text, the value of the cell
// (row, column): what the cell shows (shown_values.h). Unset, the value's
// own text.
using ShownField = std::function<std::string(int32_t row, int32_t column, const CellValue& value)>;

// The rectangle from A1 (or the area's first cell) to the last data cell
// (inside the area), one line per row, "\r\n" after each; refused for a
// formula cell in it that holds no value (refuse_uncalculated). A number is
// written as `shown_field` gives it, quoted only where its text would split the
// field (or where every field is quoted): the text a format makes of it
// reads back as what it shows.
std::string write_delimited(const Vevad& vevad, const std::string& sheet_name, char delimiter,
                            int32_t quote_rule = quoting::kNormal, const DelimitedLayout& layout = {},
                            const ShownField& shown_field = nullptr);

// Rows of fields, read from the source as far as it goes. Lines may end
// with "\r\n", "\n" or "\r"; the text is taken as it is (a file's
// byte-order mark is its decoder's to drop). With convert_values, fields,
// quoted or not, become numbers (int, then double), TRUE/FALSE and error
// literals where they read as such (convert_text); with convert_dates,
// dates and times, in the date system of the grid the block goes into. An
// unclosed quote is a FormatException. A text that leaves the sheet from
// `place` is refused as check_block refuses the block read up to the row
// or field that leaves it, once that row or field begins; `place` is the
// cell its first field goes to.
ValueBlock read_delimited(TextSource& text, char delimiter, bool convert_values, bool convert_dates,
                          bool date1904 = false, CellPosition place = {0, 0});

// '\t' when the first record holds more tabs than commas outside quoted
// fields, else ','; a quoted field may span lines.
char sniff_delimiter(std::string_view text);

// The single character a splitter text names.
char splitter_character(const std::string& splitter);

}  // namespace engine
