/*
 * Turns the byte where reading stopped into an exception whose message quotes the offending text
 * and gives its place. `refuse_malformed` picks the wording from RapidJSON's error code, while the
 * row reader calls the other refusals for faults it finds itself. The messages quote from
 * `json.text`, the reader's copy, but positions go through `given_position`, so they count in the
 * script's own string. Nothing here returns to its caller except the small scanning helpers.
 */
#include "json_refusals.h"

#include <cstdio>
#include <string_view>

#include "../../engine/errors.h"
#include "../../engine/sheet_limits.h"

namespace standin {

namespace {

// A byte of the form 10xxxxxx belongs to a UTF-8 character begun earlier, so a quotation cut just
// before one would split that character.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The place in the UTF-16 units of the given text before the byte `at`.
std::string at_position(const JsonText& json, size_t at) { return " at position " + std::to_string(json.given_position(at)); }

[[noreturn]] void refuse(const std::string& message) { engine::fail(engine::exception_types::kFormat, message); }

bool ends_value(char c) {
    return c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool in_word(char c) { return !ends_value(c) && c != '[' && c != '{' && c != '"'; }

// Names the text that stands at `start`, up to where a value would end, in
// whole characters.
[[noreturn]] void refuse_word(const JsonText& json, size_t start, const char* what) {
    const std::string& text = json.text;
    if (start >= text.size()) refuse("The JSON text ends before a value" + at_position(json, start) + ".");
    // The quotation stops after 32 bytes, so a 40-digit number shows its first 32 digits; it runs
    // a little further only to finish a character. At the ']' of "[1,]" it stays empty, which the
    // next check words as a missing value.
    size_t end = start;
    while (end < text.size() && !ends_value(text[end]) && (end - start < 32 || continues_character(text[end]))) ++end;
    if (end == start) refuse("The JSON text has no value" + at_position(json, start) + ".");
    refuse("The JSON text has '" + text.substr(start, end - start) + "'" + at_position(json, start) + ", which is " +
           what + ".");
}

// A number or word run straight into what follows it ("00012", "truex")
// is one bad word, named from its start, not a missing comma after its
// first part.
bool runs_on(const std::string& text, size_t at) {
    return at > 0 && at < text.size() && in_word(text[at - 1]) && in_word(text[at]);
}

// In "[1 2]" the reader stops at the 2, after a space, and the missing ']' is named at position 3.
// In "[truex]" it stops at the x, inside a word, so 'truex' is named from position 1 instead.
[[noreturn]] void refuse_missing(const JsonText& json, size_t at, char wanted) {
    const std::string& text = json.text;
    if (runs_on(text, at)) refuse_word(json, word_start(text, at), "no JSON value");
    refuse("The JSON text has no '" + std::string(1, wanted) + "'" + at_position(json, at) + ".");
}

// A backslash and what follows it, up to a \u escape's four digits.
[[noreturn]] void refuse_escape(const JsonText& json, size_t at) {
    const std::string& text = json.text;
    if (at >= text.size() || text[at] != '\\') refuse_control(json, at);
    const size_t wanted = at + 1 < text.size() && text[at + 1] == 'u' ? 6 : 2;
    size_t end = at + 1;
    while (end < text.size() && (end - at < wanted || continues_character(text[end]))) ++end;
    refuse("The JSON text has the escape '" + text.substr(at, end - at) + "'" + at_position(json, at) +
           ", which JSON does not read.");
}

}  // namespace

// Steps back from the end of "12.5" in "[12.5]", byte 5, to byte 1. An `at` past the text comes
// back unchanged, since no byte before it could be read.
size_t word_start(const std::string& text, size_t at) {
    while (at > 0 && at <= text.size() && in_word(text[at - 1])) --at;
    return at;
}

void refuse_malformed(const JsonText& json, rapidjson::ParseErrorCode code, size_t at) {
    const std::string& text = json.text;
    using namespace rapidjson;
    // The cases need no break because each call is [[noreturn]]; one that returned would fall into
    // the next case.
    switch (code) {
        case kParseErrorDocumentEmpty:
        case kParseErrorValueInvalid:
        case kParseErrorNumberMissFraction:
        case kParseErrorNumberMissExponent: refuse_word(json, word_start(text, at), "no JSON value");
        case kParseErrorNumberTooBig: refuse_beyond(json, word_start(text, at));
        case kParseErrorDocumentRootNotSingular:
            refuse("The JSON text goes on after its value" + at_position(json, at) + ".");
        case kParseErrorArrayMissCommaOrSquareBracket: refuse_missing(json, at, ']');
        case kParseErrorObjectMissCommaOrCurlyBracket: refuse_missing(json, at, '}');
        case kParseErrorObjectMissColon: refuse_missing(json, at, ':');
        case kParseErrorObjectMissName:
        case kParseErrorStringMissQuotationMark: refuse_missing(json, at, '"');
        case kParseErrorStringEscapeInvalid:
        case kParseErrorStringUnicodeEscapeInvalidHex:
        case kParseErrorStringUnicodeSurrogateInvalid: refuse_escape(json, at);
        default: refuse("The JSON text is no JSON" + at_position(json, at) + ".");
    }
}

void refuse_too_deep(const JsonText& json, size_t at) {
    // This is an argument error, where the other refusals here are format errors.
    engine::fail(engine::exception_types::kArgument,
                 "The JSON text nests arrays and objects deeper than its nesting limit of " +
                     std::to_string(engine::limits::kJsonNesting.most) + " levels," + at_position(json, at) +
                     ". (Parameter 'json')");
}

// `at` must already be the number's first byte, as `refuse_word` only scans forward.
void refuse_beyond(const JsonText& json, size_t at) { refuse_word(json, at, "a number beyond what a cell holds"); }

void refuse_inexact(const JsonText& json, size_t at) {
    refuse_word(json, at, "a whole number past 64 bits that a cell holds only rounded");
}

void refuse_control(const JsonText& json, size_t at) {
    const std::string& text = json.text;
    char unit[8];
    // The cast keeps a byte of 0x80 or more from widening to a negative number and printing as
    // eight digits.
    std::snprintf(unit, sizeof unit, "%04X", at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    refuse("The JSON text has the control character U+" + std::string(unit) + at_position(json, at) +
           ", which JSON writes only as an escape.");
}

}  // namespace standin
