/*
 * Tests a defined name for length, first character, the other characters and likeness to a cell
 * reference, and refuses it at the first rule it breaks. The reference test also stands alone for
 * other callers and answers without refusing. Very long names have their own pair of calls, which
 * work on the lent text before a std::string is made of it.
 */
#include "name_rules.h"

#include <string_view>

#include "cell_names.h"
#include "errors.h"
#include "utf8_text.h"

namespace engine {
namespace {

constexpr size_t kLongestName = size_t(limits::kNameLength.most);

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
// Any character beyond ASCII counts as a letter, as in the names of any script.
bool beyond_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Gives the position of the first character that fails the test, or the text's size, so a span
// from 0 is also a count.
size_t span(std::string_view text, size_t at, bool (*is)(char)) {
    while (at < text.size() && is(text[at])) ++at;
    return at;
}

// "B3" with a column and row on the sheet.
bool a1_reference(std::string_view name) {
    const size_t letters = span(name, 0, letter);
    if (letters == 0 || letters > 3 || span(name, letters, digit) != name.size() || letters == name.size()) return false;
    // The shape alone does not settle it: the conversion refuses a cell off the sheet, and that
    // refusal becomes a plain no, leaving the name free to use.
    try {
        cell_name_to_index(name);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

// "R", "C", "R2", "C3", "RC", "R2C3", in either case.
bool r1c1_reference(std::string_view name) {
    // Both parts and their digits are optional, but together they must use up the text. "R2C3"
    // moves `at` to 2 and then 4, its size; "Rate" stops at 1 and is no reference. The numbers are
    // not held to the sheet's bounds.
    size_t at = 0;
    if (at < name.size() && (name[at] == 'R' || name[at] == 'r')) at = span(name, at + 1, digit);
    if (at < name.size() && (name[at] == 'C' || name[at] == 'c')) at = span(name, at + 1, digit);
    return at > 0 && at == name.size();
}

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
    fail(exception_types::kVevad, "Invalid name '" + name + "': " + why + ".");
}

[[noreturn]] void refuse_length(const std::string& quoted) {
    refuse(quoted, "a name has at most " + std::to_string(kLongestName) + " characters");
}

}  // namespace

bool reads_as_cell_reference(std::string_view text) { return a1_reference(text) || r1c1_reference(text); }

void validate_defined_name(const std::string& name) {
    if (name.empty()) refuse(name, "a name is not empty");
    if (text_units(name).size() > kLongestName) refuse_length(name);
    const char first = name.front();
    if (!letter(first) && first != '_' && first != '\\' && !beyond_ascii(first))
        refuse(name, "a name starts with a letter, '_' or '\\'");
    // Going byte by byte is enough for UTF-8, where every byte of a character beyond ASCII is 0x80
    // or above.
    for (char c : name)
        if (!letter(c) && !digit(c) && !beyond_ascii(c) && c != '_' && c != '.' && c != '\\' && c != '?')
            refuse(name, std::string("a name holds no '") + c + "'");
    if (reads_as_cell_reference(name)) refuse(name, "a name is no cell reference");
}

bool far_past_name_length(const LentText& name) {
    constexpr int64_t kMostUnits = 2 * int64_t(kLongestName);
    return utf16_length(name, kMostUnits) > kMostUnits;
}

void refuse_long_defined_name(const LentText& name) { refuse_length(quoted_head(name, int64_t(kLongestName))); }

}  // namespace engine
