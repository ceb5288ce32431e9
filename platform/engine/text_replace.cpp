#include "text_replace.h"

#include "errors.h"
#include "letter_case.h"
#include "utf8_text.h"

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
    auto flags = std::wregex::ECMAScript;
    if (!rule.case_sensitive) flags |= std::wregex::icase;
    try {
        pattern_.emplace(regex_units(key), flags);
    } catch (const std::regex_error& e) {
        fail(exception_types::kArgument, "'" + key + "' is not a regular expression: " + e.what());
    }
    format_.emplace(replacement_, pattern_->mark_count());
}

// Each match in turn, the text between them kept as it is.
std::optional<std::string> TextReplacer::replaced_matches(const std::string& kept) const {
    const std::wstring text = regex_units(kept);
    std::wstring out;
    if (rule_.whole_cell) {
        std::wsmatch whole;
        if (!std::regex_match(text, whole, *pattern_)) return std::nullopt;
        format_->append(out, whole, text);
        return kept_text(out);
    }
    size_t done = 0;
    bool matched = false;
    for (std::wsregex_iterator it(text.begin(), text.end(), *pattern_), end; it != end; ++it, matched = true) {
        const std::wsmatch& match = *it;
        out.append(text, done, size_t(match.position(0)) - done);
        format_->append(out, match, text);
        done = size_t(match.position(0) + match.length(0));
    }
    if (!matched) return std::nullopt;
    return kept_text(out.append(text, done, std::wstring::npos));
}

std::optional<std::string> TextReplacer::operator()(const std::string& text) const {
    return pattern_ ? replaced_matches(text) : replaced_key(text);
}

// A half left at a cut may meet the other half of its character, which
// the text then holds as that character (as kept_text does for a match's).
std::optional<std::string> TextReplacer::replaced_key(const std::string& text) const {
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
    return paired_text(out);
}

}  // namespace engine
