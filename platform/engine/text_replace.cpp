#include "text_replace.h"

#include "errors.h"
#include "letter_case.h"
#include "utf8_text.h"

namespace engine {
namespace {

// The key's bytes in the one fold, which a text's bytes folded alike must
// hold for the text to be searched (may_hold_key).
std::string folded(std::string_view text) { return upper_case(text); }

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

std::optional<ReplacedText> TextReplacer::operator()(const std::string& text, size_t cap) const {
    if (!pattern_) return replaced_key(text, cap);
    std::optional<std::string> out = replaced_matches(text);
    if (!out) return std::nullopt;
    const uint64_t units = utf16_length(*out);
    return ReplacedText{std::move(*out), units};
}

std::u16string TextReplacer::key_units(const std::string& key, const ReplaceRule& rule) {
    return rule.case_sensitive ? text_units(key) : upper_case(text_units(key));
}

bool TextReplacer::holds_half(const std::u16string& units) {
    for (char16_t unit : units)
        if (is_surrogate(unit)) return true;
    return false;
}

// A cell whose text cannot hold the key, as most cannot, is passed over
// without its units being made: a whole cell of another length, or, where
// the key holds no half of a pair (so that each of its units is a whole
// character, which a text holds as that character's bytes), a text
// without the key's bytes in the same fold.
bool TextReplacer::may_hold_key(const std::string& text) const {
    if (rule_.whole_cell) return utf16_length(text) == key_units_.size();
    if (key_holds_half_) return true;
    if (rule_.case_sensitive) return text.find(key_) != std::string::npos;
    return upper_case(text).find(folded_key_) != std::string::npos;
}

// Found among the units, folded as the key is, so that a lone half finds
// the half of a pair and a letter of any script its other case. A half left
// at a cut may meet the other half of its character, which the text then
// holds as that character (as kept_text does for a match's).
std::optional<ReplacedText> TextReplacer::replaced_key(const std::string& text, size_t cap) const {
    if (!may_hold_key(text)) return std::nullopt;
    const std::u16string units = text_units(text);
    const std::u16string folded_units = rule_.case_sensitive ? std::u16string() : upper_case(units);
    const std::u16string& seen = rule_.case_sensitive ? units : folded_units;
    CappedUnits<char16_t> out(cap);
    if (rule_.whole_cell) {
        if (seen != key_units_) return std::nullopt;
        out.append(replacement_units_);
    } else {
        size_t at = seen.find(key_units_), from = 0;
        if (at == std::u16string::npos) return std::nullopt;
        for (; at != std::u16string::npos; from = at + key_units_.size(), at = seen.find(key_units_, from)) {
            out.append(units, from, at - from);
            out.append(replacement_units_);
        }
        out.append(units, from, std::u16string::npos);
    }
    return ReplacedText{out.held() ? utf16_to_utf8(out.units()) : std::string(), out.length()};
}

}  // namespace engine
