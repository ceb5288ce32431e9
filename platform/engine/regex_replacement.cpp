#include "regex_replacement.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "errors.h"
#include "utf8_text.h"

namespace engine {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// The number whose digits start at `at`, read up to the first other
// character; `at` is left after it.
size_t RegexReplacement::read_number(size_t& at) const {
    constexpr size_t kMost = std::numeric_limits<int32_t>::max();
    size_t number = 0;
    for (; at < text_.size && is_digit(text_[at]); ++at) {
        number = number * 10 + size_t(text_[at] - '0');
        if (number > kMost)
            fail(exception_types::kArgument, "Invalid pattern '" + utf8_of(text_) +
                                                 "': Capture group numbers must be less than or equal to Int32.MaxValue.");
    }
    return number;
}

// Text right after text is one span of it, so that a long run of plain
// characters is one part, however it is read.
void RegexReplacement::add(Part part) {
    if (part.kind == Kind::kText && !parts_.empty() && parts_.back().kind == Kind::kText && parts_.back().to == part.from)
        parts_.back().to = part.to;
    else
        parts_.push_back(part);
}

// What `$` and the one character after it stand for, where they are a
// group's or the input's text (`$$`, which is one `$`, is read apart).
std::optional<RegexReplacement::Part> RegexReplacement::token(char32_t c) {
    switch (c) {
        case '&': return Part{Kind::kGroup, 0};
        case '`': return Part{Kind::kBefore};
        case '\'': return Part{Kind::kAfter};
        case '+': return Part{Kind::kLastGroup};
        case '_': return Part{Kind::kInput};
        default: return std::nullopt;
    }
}

// A name is a run of word units closed by the brace: a brace farther on
// closes none, so a replacement of many `${` and one distant `}` is read
// once, not once for each (a `$` ends every run).
std::optional<RegexReplacement::Part> RegexReplacement::named(size_t& next, const GroupNames& names) const {
    size_t end = next;
    while (end < text_.size && text_[end] <= 0xFFFF && is_word_unit(char16_t(text_[end]))) ++end;
    if (end == text_.size || text_[end] != '}') return std::nullopt;
    std::u16string name;
    append_utf16(name, text_.part(next, end));
    const auto found = names.find(utf16_to_utf8(name));
    if (found == names.end()) return std::nullopt;
    next = end + 1;
    return Part{Kind::kGroup, found->second};
}

RegexReplacement::RegexReplacement(const LentText& text, size_t groups, const GroupNames& names)
    : text_(text), groups_(groups) {
    const size_t size = text_.size;
    for (size_t at = 0; at < size;) {
        if (text_[at] != '$' || at + 1 == size) {
            const size_t to = std::max(find(text_, '$', at), at + 1);
            add_text(at, to);
            at = to;
            continue;
        }
        if (text_[at + 1] == '$') {
            add_text(at + 1, at + 2);
            at += 2;
            continue;
        }
        // `${` opens a number or a name only where something follows the brace.
        const bool braced = text_[at + 1] == '{' && at + 2 < size;
        size_t next = at + (braced ? 2 : 1);
        if (is_digit(text_[next])) {
            const size_t group = read_number(next);
            const bool closed = !braced || (next < size && text_[next++] == '}');
            if (closed && group <= groups) {
                add({Kind::kGroup, group});
                at = next;
                continue;
            }
        } else if (braced) {
            if (std::optional<Part> part = named(next, names)) {
                add(*part);
                at = next;
                continue;
            }
        } else {
            if (std::optional<Part> part = token(text_[next])) {
                add(*part);
                at += 2;
                continue;
            }
        }
        // Names nothing: the `$` is itself, and what follows it is read on.
        add_text(at, at + 1);
        ++at;
    }
    for (Part& part : parts_)
        if (part.kind == Kind::kText) part.units = utf16_length(text_.part(part.from, part.to));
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
            case Kind::kText: out.append(text_.part(part.from, part.to), part.units); break;
            case Kind::kGroup: out.append(group_text(match, part.group, input)); break;
            case Kind::kBefore: out.append(input.substr(0, start)); break;
            case Kind::kAfter: out.append(input.substr(end)); break;
            case Kind::kLastGroup: out.append(group_text(match, groups_, input)); break;
            case Kind::kInput: out.append(input); break;
        }
}

}  // namespace engine
