// A replace's pattern compiled once, in UTF-16 units, for every cell it is
// matched in. Matching runs on the heap under the engine's limits on the
// steps and the time of a whole search, and the backtracking depth, memory
// and stack of one match (sheet_limits.h): a search that passes one is
// refused as .NET's time-out is, a RegexMatchTimeoutException naming the
// pattern, so that no text or pattern can crash or stall a replace.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "lent_text.h"
#include "regex_syntax.h"

namespace engine {

class CompiledPattern {
public:
    // An ArgumentException for a pattern .NET would refuse, or one the
    // stand-in does not read (regex_syntax.h).
    CompiledPattern(const std::u16string& pattern, bool ignore_case, const std::string& shown);
    ~CompiledPattern();
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    const PatternSyntax& syntax() const;
    // Every find until the next new search shares one budget of steps
    // (sheet_limits.h), counted from every place the matcher starts, as
    // .NET's time-out covers one Replace over one input: one search is
    // everything a replace does in one text.
    void new_search() const;
    // What a replace does at each match beside the matcher (reading its
    // replacement again) spends the same budget: a time-out once the two
    // together pass it, or once the search passes its time, which each
    // call reads, so that no search and its replacements outlast it.
    void spend(uint64_t steps) const;
    // The first match at or after `from`, or (`whole`) one that spans the
    // whole subject; false where there is none. \G stands at `last_end`,
    // where the last match ended (0 before the first). The match stays
    // readable by span() until the next find.
    bool find(std::u16string_view subject, size_t from, size_t last_end, bool whole) const;
    // Where the group of .NET's number lies in the last match: its start
    // and end, a start of npos where the group took no part.
    std::pair<size_t, size_t> span(size_t group) const;

    struct Compiled;  // the matcher's own, which its callout reads too

private:
    std::unique_ptr<Compiled> compiled_;
};

// What a piece in the reader's syntax adds to the matcher's compiled form
// of a pattern, in units; 0 where it does not compile alone.
size_t compiled_units(std::u16string_view source);

// The most units a pattern in the reader's syntax takes, where each of its
// alternatives takes a fixed count; npos otherwise.
size_t longest_units(std::u16string_view source);

// Whether an item in the reader's syntax takes any of the units alone.
bool takes_any_unit(std::u16string_view item, std::u16string_view units);

// The units of \s and of \d, in ascending order, as the matcher takes them
// (asked of it at build time).
std::u16string_view space_units();
std::u16string_view digit_units();

// An ArgumentException for a pattern past the length limit (sheet_limits.h),
// counted in UTF-16 units where the caller keeps it, before it is copied
// or read past the limit.
void check_pattern_length(const LentText& pattern);

// Whether the patterns compiled from now on count their steps (on by
// default): off, a search runs without a budget, so that a bench can
// measure what the budget costs the same matcher.
void set_steps_counted(bool counted);

// A unit of .NET's \w, or one of the joiners its \b counts with them: what
// a group's name is made of, and an escape may not stand before. The
// matcher was asked which they are at build time.
bool is_word_unit(char16_t unit);

}  // namespace engine
