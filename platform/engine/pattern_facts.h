// What reading a pattern asks the matcher about the pieces it writes (how
// long a group's body is, what an item takes, what a piece compiles to),
// each worked out once per distinct text and kept for every reading of the
// one pattern (its second reading, its shared form, the interpreter's
// form), so that a thousand backreferences to one long group compile it
// once. The readings run on a clock of their own (sheet_limits.h), which
// every reading reads as it starts, at every item, group and class it
// writes and before each question it asks the matcher: past its time, the
// pattern is refused as a search's time-out is.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

// A search's time-out (RegexMatchTimeoutException) naming the pattern as
// `shown` and the bound it passed.
[[noreturn]] void fail_timed_out(const std::string& shown, const std::string& bound);

class PatternFacts {
public:
    PatternFacts(const std::string& shown, std::chrono::steady_clock::time_point deadline)
        : shown_(shown), deadline_(deadline) {}

    // As pattern_match.h's functions of the same names answer.
    size_t longest_units(std::u16string_view source);
    size_t compiled_units(const std::u16string& source);
    bool takes_any_unit(std::u16string_view item, std::u16string_view units);

    // A time-out once the readings have passed their time.
    void check_time() const;

private:
    const std::string& shown_;
    std::chrono::steady_clock::time_point deadline_;
    std::unordered_map<std::u16string, size_t> longest_, compiled_;
    std::map<std::pair<std::u16string, std::u16string>, bool, std::less<>> taken_;
};

}  // namespace engine
