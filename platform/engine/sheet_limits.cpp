/*
 * Turns a limit and a measured value into either silence or an exception whose text is built from
 * the limit's own wording and bounds. Plain numbers are tested directly, while texts are measured
 * in UTF-16 units first, and both text checks end in one shared refusal.
 */
#include "sheet_limits.h"

#include "errors.h"

namespace engine {

std::string outside_limit(const Limit& limit, int64_t value, const char* parameter) {
    std::string text = std::string("The ") + limit.what + " " + std::to_string(value) + " is outside " +
                       std::to_string(limit.least) + " to " + std::to_string(limit.most) + ".";
    // A null `parameter` leaves the sentence without its suffix.
    if (parameter) text += std::string(" (Parameter '") + parameter + "')";
    return text;
}

void check_limit(const Limit& limit, int64_t value, const char* parameter) {
    if (!limit.holds(value)) fail(exception_types::kArgumentOutOfRange, outside_limit(limit, value, parameter));
}

// A lead byte of four stands for a surrogate pair.
int64_t utf16_length(std::string_view text) {
    int64_t units = 0;
    // Continuation bytes add nothing, so a three-byte character counts 1 and a four-byte one 2:
    // eight bytes holding one character each of one, three and four bytes give 4.
    for (unsigned char byte : text) units += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
    return units;
}

namespace {
[[noreturn]] void refuse_text_length(const Limit& limit, int64_t units, const std::string& holder, const char* noun) {
    fail(exception_types::kVevad, holder + " holds a " + noun + " of at most " + std::to_string(limit.most) +
                                      " characters; the " + noun + " has " + std::to_string(units) + ".");
}
}  // namespace

void check_text_length(const Limit& limit, const std::string& text, const std::string& holder, const char* noun) {
    if (text.size() <= size_t(limit.most)) return;
    // More bytes than the limit proves nothing yet: under a most of 255, 200 two-byte characters
    // are 400 bytes but 200 units, and pass.
    const int64_t units = utf16_length(text);
    if (units > limit.most) refuse_text_length(limit, units, holder, noun);
}

void check_text_length(const Limit& limit, const LentText& text, const std::string& holder, const char* noun) {
    if (utf16_length(text, limit.most) > limit.most) refuse_text_length(limit, utf16_length(text), holder, noun);
}

}  // namespace engine
