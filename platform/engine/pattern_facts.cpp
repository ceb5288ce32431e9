/*
 * Each question is answered from its table if it was asked before; otherwise the clock is checked,
 * the matcher is asked and the answer is stored. A matcher call that throws stores nothing.
 */
#include "pattern_facts.h"

#include "errors.h"
#include "pattern_match.h"

namespace engine {

void fail_timed_out(const std::string& shown, const std::string& bound) {
    fail(exception_types::kRegexMatchTimeout,
         "The Regex engine has timed out while trying to match the pattern '" + shown +
             "' to an input string: its backtracking passed the stand-in's bound (" + bound + ").");
}

void PatternFacts::check_time() const {
    if (std::chrono::steady_clock::now() > deadline_) fail_timed_out(shown_, "the time of reading the pattern");
}

size_t PatternFacts::longest_units(std::u16string_view source) {
    std::u16string key(source);
    // A known answer returns before the clock is read, so it is given even past the deadline.
    if (const auto known = longest_.find(key); known != longest_.end()) return known->second;
    check_time();
    // The engine:: prefix is needed: without it the name would find this member, which would call
    // itself.
    const size_t longest = engine::longest_units(source);
    return longest_.emplace(std::move(key), longest).first->second;
}

size_t PatternFacts::compiled_units(const std::u16string& source) {
    if (const auto known = compiled_.find(source); known != compiled_.end()) return known->second;
    check_time();
    return compiled_.emplace(source, engine::compiled_units(source)).first->second;
}

bool PatternFacts::takes_any_unit(std::u16string_view item, std::u16string_view units) {
    // Both texts form the key, since the answer depends on the pair.
    std::pair<std::u16string, std::u16string> key{item, units};
    if (const auto known = taken_.find(key); known != taken_.end()) return known->second;
    check_time();
    return taken_.emplace(std::move(key), engine::takes_any_unit(item, units)).first->second;
}

}  // namespace engine
