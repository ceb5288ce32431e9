// A text read where its caller keeps it, one, two or four bytes a unit, as
// an interpreter keeps a string: a call that needs only part of a long
// text, or its length, or that builds from it a new text it caps, reads it
// in place instead of copying it whole first. Indexes count the units as
// held; lengths count the UTF-16 units .NET would hold, in which a unit
// above U+FFFF is two and two halves given apart stay two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct LentText {
    const void* data = nullptr;
    size_t size = 0;  // units as held
    int width = 1;    // bytes a unit: 1, 2 or 4

    char32_t operator[](size_t at) const {
        return width == 1   ? static_cast<const uint8_t*>(data)[at]
               : width == 2 ? static_cast<const uint16_t*>(data)[at]
                            : static_cast<const uint32_t*>(data)[at];
    }
    // The units [from, to) as a text of their own.
    LentText part(size_t from, size_t to) const {
        return {static_cast<const char*>(data) + from * size_t(width), to - from, width};
    }
};

// The UTF-16 length, counted no further than `most` + 1: a text past
// `most` costs what `most` does to be told from one within it.
int64_t utf16_length(const LentText& text, int64_t most = INT64_MAX - 1);

void append_utf16(std::u16string& out, const LentText& text);

// Whether the `length` units from `a` are the ones from `b`.
bool same_units(const LentText& text, size_t a, size_t b, size_t length);

// Where the first `c` lies at or after `from`; the text's size where none does.
size_t find(const LentText& text, char c, size_t from);

// As the engine keeps text (utf8_text.h): two halves of a pair given apart
// joined into their character, a lone half kept as itself.
std::string utf8_of(const LentText& text);

// Where the longest head of at most `most` UTF-16 units ends, in units as
// held: a pair, whole or given as its two halves, is in it whole or not at
// all.
size_t head_end(const LentText& text, int64_t most);

// How a refusal quotes a text far past its limit: its first `most` UTF-16
// units, never half a pair, and an ellipsis, so that the refusal costs the
// limit and not the text.
std::string quoted_head(const LentText& text, int64_t most);

}  // namespace engine
