// A new text built piece by piece against the length it may have. Its units
// are kept only while their count stays within the cap; past it the kept
// ones are let go and every later piece is only counted. A text that is
// refused for its length then costs the cap in memory, and in time the cap
// and one step a piece (never the units the refused text would hold),
// while the refusal can still name the whole length.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

template <class Unit>
class CappedUnits {
public:
    using Units = std::basic_string<Unit>;
    using View = std::basic_string_view<Unit>;

    // No cap: every unit kept.
    static constexpr size_t kNoCap = std::numeric_limits<size_t>::max();

    explicit CappedUnits(size_t cap = kNoCap) : cap_(cap) {}

    void append(View piece) {
        length_ = piece.size() > kMost - length_ ? kMost : length_ + piece.size();
        if (length_ <= cap_) {
            units_.append(piece);
        } else if (units_.capacity()) {
            Units().swap(units_);
        }
    }
    void append(const Units& from, size_t at, size_t count) { append(View(from).substr(at, count)); }

    // Whether every unit appended is kept: the length is within the cap.
    bool held() const { return length_ <= cap_; }
    // Every unit appended, kept or not (at most UINT64_MAX).
    uint64_t length() const { return length_; }
    // The units, whole while held(), none once the cap is passed.
    const Units& units() const { return units_; }

private:
    static constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    size_t cap_;
    uint64_t length_ = 0;
    Units units_;
};

}  // namespace engine
