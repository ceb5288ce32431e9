// How a replacement finds the text it replaces in a cell.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "regex_replacement.h"

namespace engine {

struct ReplaceRule {
    bool case_sensitive = true;  // ASCII letters; other characters always match exactly
    bool whole_cell = false;     // only a cell whose whole text is the key
    bool regex = false;          // the key is a .NET regular expression (regex_syntax.h, regex_replacement.h)
};

// A key made ready once for every cell; an ArgumentException for an empty
// key or a regular expression that does not compile.
class TextReplacer {
public:
    TextReplacer(const std::string& key, std::string replacement, const ReplaceRule& rule);
    // The text with the key replaced, nothing where the key does not match.
    // A new text of more than `most_units` UTF-16 units is not built past
    // them: a TextPastCap (capped_text.h) tells its length.
    std::optional<std::string> operator()(const std::string& text,
                                          int64_t most_units = std::numeric_limits<int64_t>::max()) const;

private:
    std::optional<std::string> replaced_matches(const std::string& text, int64_t most_units) const;
    std::optional<std::string> replaced_key(const std::string& text) const;
    std::string key_, folded_key_, replacement_;
    ReplaceRule rule_;
    std::unique_ptr<CompiledPattern> pattern_;
    std::optional<RegexReplacement> format_;
};

}  // namespace engine
