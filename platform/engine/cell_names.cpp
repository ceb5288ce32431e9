/*
 * Converts cell, row and column names to zero-based indices and back. Parsing splits a name into
 * letters and digits, turns each part into a number that saturates just past the sheet's edge, and
 * only then checks the range, so input of great length ends in an ordinary refusal. In the other
 * direction the indices are checked before they are formatted.
 */
#include "cell_names.h"

#include "ascii_case.h"
#include "errors.h"

namespace engine {
namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

[[noreturn]] void bad_name(const char* kind, std::string_view name, const std::string& why) {
    fail(exception_types::kArgument, std::string("Invalid ") + kind + " name " + quoted(name) + ": " + why);
}

// Letters to a zero-based column; values past the sheet stay past it
// (saturated) so that long runs of letters cannot overflow.
int64_t letters_to_column(std::string_view letters) {
    // Letters count as digits from 1 to 26 with no zero: "AB" is 1 * 26 + 2 = 28, and the final
    // subtraction makes that index 27.
    int64_t value = 0;
    for (char c : letters) {
        // Setting bit 0x20 folds capitals to small letters. This holds for ASCII letters only, so
        // callers must have checked the characters.
        const int64_t digit = (c | 0x20) - 'a' + 1;
        value = value * 26 + digit;
        // The running value counts from 1, so kMaxColumn + 1 is still the last column and passes.
        // Anything larger returns an index one past the end, which checked_column refuses.
        if (value > kMaxColumn + 1) return kMaxColumn + 1;
    }
    return value - 1;
}

int64_t digits_to_number(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // The result stays one-based, unlike that of letters_to_column, so the last row is kMaxRow
        // + 1 and the saturated value is one more than that.
        if (value > int64_t(kMaxRow) + 1) return int64_t(kMaxRow) + 2;
    }
    return value;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

int32_t checked_column(const char* kind, std::string_view name, std::string_view letters) {
    const int64_t column = letters_to_column(letters);
    if (column > kMaxColumn)
        bad_name(kind, name, "column " + upper(letters) + " is beyond the last column XFD");
    return int32_t(column);
}

int32_t checked_row(const char* kind, std::string_view name, std::string_view digits) {
    const int64_t number = digits_to_number(digits);
    // Leading zeros are accepted, so "B03" gives row index 2, while "B0" and "B00" are refused
    // here.
    if (number == 0) bad_name(kind, name, "rows are numbered from 1");
    if (number > int64_t(kMaxRow) + 1)
        bad_name(kind, name, "row " + std::string(digits) + " is beyond the last row 1048576");
    return int32_t(number - 1);
}

}  // namespace

void check_row_index(int32_t row, const char* what) {
    if (row < 0 || row > kMaxRow)
        fail(exception_types::kArgumentOutOfRange,
             std::string(what) + " " + std::to_string(row) + " is outside 0 to " + std::to_string(kMaxRow));
}

void check_column_index(int32_t column, const char* what) {
    if (column < 0 || column > kMaxColumn)
        fail(exception_types::kArgumentOutOfRange,
             std::string(what) + " " + std::to_string(column) + " is outside 0 to " + std::to_string(kMaxColumn));
}

void check_cell_name_length(const LentText& cell_name) {
    const int64_t most = limits::kCellNameLength.most;
    if (utf16_length(cell_name, most) > most)
        fail(exception_types::kArgument, "Invalid cell name '" + quoted_head(cell_name, most) +
                                             "': a cell name has at most " + std::to_string(most) + " characters");
}

CellPosition cell_name_to_index(std::string_view cell_name) {
    if (cell_name.empty()) bad_name("cell", cell_name, "the name is empty");
    size_t pos = 0;
    while (pos < cell_name.size() && is_letter(cell_name[pos])) ++pos;
    // Absolute markers are not read: "$B$3" is refused here because it does not begin with a
    // letter.
    if (pos == 0) bad_name("cell", cell_name, "it must start with a column name (A to XFD)");
    const std::string_view letters = cell_name.substr(0, pos);
    const size_t digits_start = pos;
    while (pos < cell_name.size() && is_digit(cell_name[pos])) ++pos;
    // Without digits the name either stops after its letters, as "B" does, or goes on with another
    // character, as "B-3" does; each gets its own message.
    if (pos == digits_start) {
        if (pos == cell_name.size()) bad_name("cell", cell_name, "it has no row number");
        bad_name("cell", cell_name, std::string("unexpected '") + cell_name[pos] + "' after the column name");
    }
    if (pos != cell_name.size())
        bad_name("cell", cell_name, std::string("unexpected '") + cell_name[pos] + "' after the row number");
    const std::string_view digits = cell_name.substr(digits_start);
    // The column is checked first, so a name out of range in both parts is refused for its column.
    const int32_t column = checked_column("cell", cell_name, letters);
    const int32_t row = checked_row("cell", cell_name, digits);
    return CellPosition{row, column};
}

std::string cell_index_to_name(int32_t row, int32_t column) {
    check_row_index(row);
    check_column_index(column);
    return column_index_to_name(column) + std::to_string(row + 1);
}

int32_t column_name_to_index(std::string_view column_name) {
    if (column_name.empty()) bad_name("column", column_name, "the name is empty");
    for (char c : column_name)
        if (!is_letter(c)) bad_name("column", column_name, std::string("'") + c + "' is no letter");
    return checked_column("column", column_name, column_name);
}

std::string column_index_to_name(int32_t column) {
    check_column_index(column);
    std::string name;
    // Taking 1 off before each division makes up for the missing zero digit. Column 27 starts with
    // n = 28: 27 % 26 gives "B", n becomes 1 and gives "A" in front, then n is 0 and the name is
    // "AB".
    for (int64_t n = int64_t(column) + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

int32_t row_name_to_index(std::string_view row_name) {
    if (row_name.empty()) bad_name("row", row_name, "the name is empty");
    for (char c : row_name)
        if (!is_digit(c)) bad_name("row", row_name, std::string("'") + c + "' is no digit");
    return checked_row("row", row_name, row_name);
}

std::string row_index_to_name(int32_t row) {
    check_row_index(row);
    return std::to_string(row + 1);
}

}  // namespace engine
