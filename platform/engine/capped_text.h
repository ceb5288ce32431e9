// A new text put together piece by piece up to a cap on its length in
// UTF-16 units: past the cap the pieces are only counted, so that a text
// refused for its length costs what the cap costs, in time and memory,
// and the refusal still tells the length the whole text would have.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "lent_text.h"

namespace engine {

// Where a new text passes its cap: the road that knows the text's place
// refuses it with the length the text would have.
struct TextPastCap {
    int64_t length;
};

// Two lengths added, no further than the largest: a length no text can
// have is past every cap all the same.
inline int64_t length_sum(int64_t a, int64_t b) {
    return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

class CappedUnits {
public:
    explicit CappedUnits(int64_t most) : most_(most) {}
    void append(std::u16string_view units) {
        count(int64_t(units.size()));
        if (!over()) units_.append(units);
    }
    // `units`, the text's UTF-16 length, is counted once by a caller that
    // appends the same text again and again.
    void append(const LentText& text, int64_t units) {
        count(units);
        if (!over()) append_utf16(units_, text);
    }
    // Whether `units` more would stay within the cap.
    bool fits(int64_t units) const { return length_sum(length_, units) <= most_; }
    // `units` more, which a caller that knows they pass the cap only counts.
    void count(int64_t units) { length_ = length_sum(length_, units); }
    bool over() const { return length_ > most_; }
    // TextPastCap once the text has passed its cap.
    void check() const {
        if (over()) throw TextPastCap{length_};
    }
    int64_t length() const { return length_; }
    const std::u16string& units() const { return units_; }

private:
    int64_t most_;
    int64_t length_ = 0;
    std::u16string units_;
};

}  // namespace engine
