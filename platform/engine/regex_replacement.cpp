#include "regex_replacement.h"

#include <limits>
#include <utility>

#include "errors.h"
#include "utf8_text.h"

namespace engine {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number whose digits start at `at`, read up to the first other
// character; `at` is left after it.
size_t read_number(const std::string& text, size_t& at) {
    constexpr size_t kMost = std::numeric_limits<int32_t>::max();
    size_t number = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        number = number * 10 + size_t(text[at] - '0');
        if (number > kMost)
            fail(exception_types::kArgument, "Invalid pattern '" + text +
                                                 "': Capture group numbers must be less than or equal to Int32.MaxValue.");
    }
    return number;
}

}  // namespace

void RegexReplacement::add(Part part) {
    if (part.kind == Kind::kText && !parts_.empty() && parts_.back().kind == Kind::kText)
        parts_.back().text += part.text;
    else
        parts_.push_back(std::move(part));
}

// What `$` and the one character after it stand for, where they are a
// token of their own.
std::optional<RegexReplacement::Part> RegexReplacement::token(char c) {
    switch (c) {
        case '$': return Part{Kind::kText, 0, "$"};
        case '&': return Part{Kind::kGroup, 0, {}};
        case '`': return Part{Kind::kBefore};
        case '\'': return Part{Kind::kAfter};
        case '+': return Part{Kind::kLastGroup};
        case '_': return Part{Kind::kInput};
        default: return std::nullopt;
    }
}

std::optional<RegexReplacement::Part> RegexReplacement::named(const std::string& text, size_t& next,
                                                              const GroupNames& names) {
    const size_t close = text.find('}', next);
    if (close == std::string::npos) return std::nullopt;
    const auto named = names.find(std::string_view(text.data() + next, close - next));
    if (named == names.end()) return std::nullopt;
    next = close + 1;
    return Part{Kind::kGroup, named->second, {}};
}

RegexReplacement::RegexReplacement(const std::string& text, size_t groups, const GroupNames& names)
    : groups_(groups) {
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '$' || at + 1 == text.size()) {
            add({Kind::kText, 0, std::string(1, text[at++])});
            continue;
        }
        // `${` opens a number or a name only where something follows the brace.
        const bool braced = text[at + 1] == '{' && at + 2 < text.size();
        size_t next = at + (braced ? 2 : 1);
        if (is_digit(text[next])) {
            const size_t group = read_number(text, next);
            const bool closed = !braced || (next < text.size() && text[next++] == '}');
            if (closed && group <= groups) {
                add({Kind::kGroup, group, {}});
                at = next;
                continue;
            }
        } else if (braced) {
            if (std::optional<Part> part = named(text, next, names)) {
                add(std::move(*part));
                at = next;
                continue;
            }
        } else {
            if (std::optional<Part> part = token(text[next])) {
                add(std::move(*part));
                at += 2;
                continue;
            }
        }
        // Names nothing: the `$` is itself, and what follows it is read on.
        add({Kind::kText, 0, "$"});
        ++at;
    }
    for (Part& part : parts_) part.units = text_units(part.text);
}

namespace {

// The text of a group of the last match; nothing where it took no part.
std::u16string_view group_text(const CompiledPattern& match, size_t group, std::u16string_view input) {
    const auto [start, end] = match.span(group);
    return start == std::u16string::npos ? std::u16string_view() : input.substr(start, end - start);
}

}  // namespace

void RegexReplacement::append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const {
    const auto [start, end] = match.span(0);
    for (const Part& part : parts_) switch (part.kind) {
            case Kind::kText: out.append(part.units); break;
            case Kind::kGroup: out.append(group_text(match, part.group, input)); break;
            case Kind::kBefore: out.append(input.substr(0, start)); break;
            case Kind::kAfter: out.append(input.substr(end)); break;
            case Kind::kLastGroup: out.append(group_text(match, groups_, input)); break;
            case Kind::kInput: out.append(input); break;
        }
}

}  // namespace engine
