#include "text_replace.h"

#include "errors.h"
#include "letter_case.h"

namespace engine {
namespace {

// ASCII letters only, so that a key found in the folded text stands at the
// same bytes in the text itself.
std::string folded(std::string_view text) { return lower_ascii(text); }

}  // namespace

TextReplacer::TextReplacer(const std::string& key, std::string replacement, const ReplaceRule& rule)
    : key_(key), folded_key_(folded(key)), replacement_(std::move(replacement)), rule_(rule) {
    if (key.empty()) fail(exception_types::kArgument, "The text to replace is empty");
    if (!rule.regex) return;
    auto flags = std::regex::ECMAScript;
    if (!rule.case_sensitive) flags |= std::regex::icase;
    try {
        pattern_.emplace(key, flags);
    } catch (const std::regex_error& e) {
        fail(exception_types::kArgument, "'" + key + "' is not a regular expression: " + e.what());
    }
}

std::optional<std::string> TextReplacer::operator()(const std::string& text) const {
    if (pattern_) {
        if (rule_.whole_cell) {
            if (!std::regex_match(text, *pattern_)) return std::nullopt;
            return std::regex_replace(text, *pattern_, replacement_, std::regex_constants::format_first_only);
        }
        if (!std::regex_search(text, *pattern_)) return std::nullopt;
        return std::regex_replace(text, *pattern_, replacement_);
    }
    const std::string& key = rule_.case_sensitive ? key_ : folded_key_;
    const std::string seen = rule_.case_sensitive ? text : folded(text);
    if (rule_.whole_cell) {
        if (seen != key) return std::nullopt;
        return replacement_;
    }
    if (seen.find(key) == std::string::npos) return std::nullopt;
    std::string out;
    size_t from = 0;
    for (size_t at; (at = seen.find(key, from)) != std::string::npos; from = at + key.size())
        out.append(text, from, at - from).append(replacement_);
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace engine
