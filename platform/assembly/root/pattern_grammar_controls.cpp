// The control API's view of what a replace's pattern reader takes, read
// from the reader's own tables (engine/pattern_grammar.h), which the
// tests draw their patterns from.
#include <cstdio>
#include <string>
#include <string_view>

#include "../../engine/pattern_grammar.h"

namespace {

// A JSON string of units below 128, as every table's letters are.
std::string quoted(std::u16string_view units) {
    std::string text = "\"";
    for (char16_t unit : units) {
        if (unit >= 0x20 && unit < 0x7f && unit != u'"' && unit != u'\\') {
            text += char(unit);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
        text += escaped;
    }
    return text + "\"";
}
std::string quoted(char16_t unit) { return quoted(std::u16string_view(&unit, 1)); }

template <class Entry, size_t N, class Value>
std::string object(const Entry (&table)[N], Value value) {
    std::string text = "{";
    for (const Entry& entry : table) text += (text.size() > 1 ? ", " : "") + quoted(entry.letter) + ": " + value(entry);
    return text + "}";
}

// The option letter that turns a unit.
std::string option_letter(bool engine::PatternOptions::*option) {
    for (const engine::OptionLetter& letter : engine::kOptionLetters)
        if (letter.option == option) return quoted(letter.letter);
    return "null";
}

std::string grammar() {
    using namespace engine;
    std::string categories = "[";
    for (std::u16string_view name : kCategories) categories += (categories.size() > 1 ? ", " : "") + quoted(name);
    std::string option_letters;
    for (const OptionLetter& letter : kOptionLetters) option_letters += char(letter.letter);
    return "{\"unit_escapes\": " + object(kUnitEscapes, [](const UnitEscape& e) { return std::to_string(e.unit); }) +
           ", \"hex_escapes\": " + object(kHexEscapes, [](const HexEscape& e) { return std::to_string(e.digits); }) +
           ", \"set_escapes\": " + object(kSetEscapes, [](const SetEscape& e) { return e.negated ? "true" : "false"; }) +
           ", \"anchor_escapes\": " + object(kAnchorEscapes, [](const AnchorEscape&) { return "null"; }) +
           ", \"boundary_escapes\": " + quoted(kBoundaryEscapes) +
           ", \"optional_units\": " + object(kOptionalUnits, [](const OptionalUnit& e) { return option_letter(e.option); }) +
           ", \"option_letters\": \"" + option_letters + "\", \"spaced_blanks\": " + quoted(kSpacedBlanks) +
           ", \"categories\": " + categories + "]}";
}

}  // namespace

// {"unit_escapes": {letter: unit}, "hex_escapes": {letter: digits},
// "set_escapes": {letter: negated}, "anchor_escapes": {letter: null},
// "boundary_escapes": letters, "optional_units": {unit: the option letter
// that turns it}, "option_letters": letters, "spaced_blanks": units,
// "categories": [names]}
extern "C" __attribute__((visibility("default"))) const char* standin_pattern_grammar() {
    static const std::string text = grammar();
    return text.c_str();
}
