#include "text_replace.h"

#include "capped_text.h"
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
    pattern_ = std::make_unique<CompiledPattern>(text_units(key), !rule.case_sensitive, key);
    const PatternSyntax& syntax = pattern_->syntax();
    format_.emplace(replacement_, syntax.groups.size() - 1, syntax.names);
}

// Each match in turn, the text between them kept as it is. After a match
// of no units the next is sought one unit on, as .NET seeks it.
std::optional<std::string> TextReplacer::replaced_matches(const std::string& kept, int64_t most_units) const {
    const std::u16string text = text_units(kept);
    const std::u16string_view units(text);
    CappedUnits out(most_units);
    if (rule_.whole_cell) {
        if (!pattern_->find(units, 0, true)) return std::nullopt;
        format_->append(out, *pattern_, units);
        out.check();
        return utf16_to_utf8(out.units());
    }
    size_t done = 0;
    bool matched = false;
    for (size_t from = 0; from <= units.size() && pattern_->find(units, from, false); matched = true) {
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
    return pattern_ ? replaced_matches(text, most_units) : replaced_key(text);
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
