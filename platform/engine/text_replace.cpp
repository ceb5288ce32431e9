#include "text_replace.h"

#include "capped_text.h"
#include "errors.h"
#include "letter_case.h"
#include "pattern_match.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

// The key's bytes in the one fold, which a text's bytes folded alike must
// hold for the text to be searched (may_hold_key).
std::string folded(std::string_view text) { return upper_case(text); }

// A pattern past its limit is refused before anything is made of it; a
// plain key that no cell can hold is left unread.
std::string checked_key(const LentText& key, const ReplaceRule& rule, bool finds_none) {
    if (rule.regex) check_pattern_length(key);
    return finds_none ? std::string() : utf8_of(key);
}

// A plain key longer than any cell's text, counted no further than that.
bool finds_no_cell(const LentText& key, const ReplaceRule& rule) {
    if (rule.regex || rule.longest_text == std::numeric_limits<int64_t>::max()) return false;
    return utf16_length(key, rule.longest_text) > rule.longest_text;
}

}  // namespace

TextReplacer::TextReplacer(const LentText& key, const LentText& replacement, const ReplaceRule& rule)
    : rule_(rule),
      finds_none_(finds_no_cell(key, rule)),
      key_(checked_key(key, rule, finds_none_)),
      folded_key_(folded(key_)),
      replacement_(replacement),
      replacement_length_(utf16_length(replacement)) {
    if (key.size == 0) fail(exception_types::kArgument, "The text to replace is empty");
    if (!rule.regex) return;
    pattern_ = std::make_unique<CompiledPattern>(text_units(key_), !rule.case_sensitive, key_);
    const PatternSyntax& syntax = pattern_->syntax();
    format_.emplace(replacement_, syntax.groups.size() - 1, syntax.names, rule.longest_text);
}

// Each match in turn, the text between them kept as it is, all of them one
// search under one budget of steps. After a match of no units the next is
// sought one unit on, as .NET seeks it, while \G stays where that match
// ended.
std::optional<std::string> TextReplacer::replaced_matches(const std::string& kept, int64_t most_units) const {
    const std::u16string text = text_units(kept);
    const std::u16string_view units(text);
    CappedUnits out(most_units);
    pattern_->new_search();
    if (rule_.whole_cell) {
        if (!pattern_->find(units, 0, 0, true)) return std::nullopt;
        format_->append(out, *pattern_, units);
        out.check();
        return utf16_to_utf8(out.units());
    }
    size_t done = 0;
    bool matched = false;
    for (size_t from = 0; from <= units.size() && pattern_->find(units, from, done, false); matched = true) {
        const auto [start, end] = pattern_->span(0);
        out.append(units.substr(done, start - done));
        format_->append(out, *pattern_, units);
        done = end;
        from = end > start ? end : end + 1;
    }
    if (!matched) return std::nullopt;
    out.append(units.substr(done));
    out.check();
    return utf16_to_utf8(out.units());
}

std::optional<std::string> TextReplacer::operator()(const std::string& text, int64_t most_units) const {
    if (finds_none_) return std::nullopt;
    return pattern_ ? replaced_matches(text, most_units) : replaced_key(text, most_units);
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
    if (rule_.whole_cell) return size_t(utf16_length(text)) == key_units_.size();
    if (key_holds_half_) return true;
    if (rule_.case_sensitive) return text.find(key_) != std::string::npos;
    return upper_case(text).find(folded_key_) != std::string::npos;
}

// Found among the units, folded as the key is, so that a lone half finds
// the half of a pair and a letter of any script its other case. A half left
// at a cut may meet the other half of its character, which the text then
// holds as that character (as kept_text does for a match's).
std::optional<std::string> TextReplacer::replaced_key(const std::string& text, int64_t most_units) const {
    if (!may_hold_key(text)) return std::nullopt;
    const std::u16string units = text_units(text);
    const std::u16string folded_units = rule_.case_sensitive ? std::u16string() : upper_case(units);
    const std::u16string& seen = rule_.case_sensitive ? units : folded_units;
    const std::u16string_view kept(units);
    CappedUnits out(most_units);
    if (rule_.whole_cell) {
        if (seen != key_units_) return std::nullopt;
        out.append(replacement_, replacement_length_);
    } else {
        size_t at = seen.find(key_units_), from = 0;
        if (at == std::u16string::npos) return std::nullopt;
        for (; at != std::u16string::npos; from = at + key_units_.size(), at = seen.find(key_units_, from)) {
            out.append(kept.substr(from, at - from));
            out.append(replacement_, replacement_length_);
        }
        out.append(kept.substr(from));
    }
    out.check();
    return utf16_to_utf8(out.units());
}

}  // namespace engine
