// How a replacement finds the text it replaces in a cell.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "lent_text.h"
#include "regex_replacement.h"
#include "utf8_text.h"

namespace engine {

struct ReplaceRule {
    // Off, a key and the text fold as names compare (letter_case.h), every
    // letter in every script, each UTF-16 unit at its place.
    bool case_sensitive = true;
    bool whole_cell = false;     // only a cell whose whole text is the key
    bool regex = false;          // the key is a .NET regular expression (regex_syntax.h, regex_replacement.h)
    // The most UTF-16 units a cell's text holds: a plain key longer than
    // that finds no cell, and is counted no further before it is copied.
    int64_t longest_text = std::numeric_limits<int64_t>::max();
};

// A key made ready once for every cell; an ArgumentException for an empty
// key or a regular expression that does not compile. A plain key (no
// `regex`) is found among the text's UTF-16 units, as a pattern of the same
// characters is: a lone half of a pair finds that half. Key and replacement
// are read where their caller keeps them, the replacement for as long as
// the replacer is used: a pattern past its limit is refused before it is
// copied, a plain key past the longest text is never copied, and a long
// replacement is never copied whole, only as much of it as fits within a
// new text's cap.
class TextReplacer {
public:
    TextReplacer(const LentText& key, const LentText& replacement, const ReplaceRule& rule);
    // The text with the key replaced, nothing where the key does not match.
    // A new text of more than `most_units` UTF-16 units is not built past
    // them: a TextPastCap (capped_text.h) tells its length.
    std::optional<std::string> operator()(const std::string& text,
                                          int64_t most_units = std::numeric_limits<int64_t>::max()) const;

private:
    std::optional<std::string> replaced_matches(const std::string& text, int64_t most_units) const;
    std::optional<std::string> replaced_key(const std::string& text, int64_t most_units) const;
    bool may_hold_key(const std::string& text) const;
    static std::u16string key_units(const std::string& key, const ReplaceRule& rule);
    static bool holds_half(const std::u16string& units);
    ReplaceRule rule_;
    bool finds_none_;  // a plain key longer than any cell's text
    std::string key_, folded_key_;
    LentText replacement_;
    int64_t replacement_length_;  // in UTF-16 units
    std::unique_ptr<CompiledPattern> pattern_;
    std::optional<RegexReplacement> format_;
    // The plain key as units, folded where case does not matter, made once
    // from the members above, which come first.
    std::u16string key_units_ = key_units(key_, rule_);
    bool key_holds_half_ = holds_half(key_units_);
};

}  // namespace engine
