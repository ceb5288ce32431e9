#include "regex_replacement.h"

#include <algorithm>
#include <limits>

#include "errors.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// What the text read again past its kept parts spends at once: a text of a
// billion units is refused once it has spent the budget, not read whole.
constexpr uint64_t kSpentAtOnce = uint64_t(1) << 16;

// As length_sum (capped_text.h), for a token's units times its count.
int64_t length_product(int64_t times, int64_t units) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    return units != 0 && times > kMost / units ? kMost : times * units;
}

}  // namespace

// The number whose digits start at `at`, read up to the first other
// character; `at` is left after it.
size_t RegexReplacement::read_number(size_t& at) const {
    constexpr size_t kMost = std::numeric_limits<int32_t>::max();
    size_t number = 0;
    for (; at < text_.size && is_digit(text_[at]); ++at) {
        number = number * 10 + size_t(text_[at] - '0');
        if (number > kMost)
            fail(exception_types::kArgument, "Invalid pattern '" + quoted_head(text_, limits::kCellTextLength.most) +
                                                 "': Capture group numbers must be less than or equal to Int32.MaxValue.");
    }
    return number;
}

// A name is a run of word units closed by the brace: a brace farther on
// closes none, so a replacement of many `${` and one distant `}` is read
// once, not once for each (a `$` ends every run). The group's number,
// where a group has that name: a run longer than a pattern names none.
std::optional<size_t> RegexReplacement::named(size_t& next) const {
    const size_t most = size_t(limits::kPatternLength.most);
    size_t end = next;
    while (end < text_.size && end - next <= most && text_[end] <= 0xFFFF && is_word_unit(char16_t(text_[end]))) ++end;
    if (end == text_.size || end - next > most || text_[end] != '}') return std::nullopt;
    std::u16string name;
    append_utf16(name, text_.part(next, end));
    const auto found = names_.find(utf16_to_utf8(name));
    if (found == names_.end()) return std::nullopt;
    next = end + 1;
    return found->second;
}

// What stands at `at`: plain text runs to the next `$`; a `$` and what
// follows it are a token where they name a group or the input's text, and
// otherwise the `$` is itself and what follows it is read on.
RegexReplacement::Item RegexReplacement::read(size_t at) const {
    const size_t size = text_.size;
    if (text_[at] != '$' || at + 1 == size) return {Kind::kText, 0, at, std::max(find(text_, '$', at), at + 1)};
    if (text_[at + 1] == '$') return {Kind::kDollar, 0, at, at + 2};
    // `${` opens a number or a name only where something follows the brace.
    const bool braced = text_[at + 1] == '{' && at + 2 < size;
    size_t next = at + (braced ? 2 : 1);
    if (is_digit(text_[next])) {
        const size_t group = read_number(next);
        const bool closed = !braced || (next < size && text_[next++] == '}');
        if (closed && group <= groups_) return {Kind::kGroup, group, at, next};
    } else if (braced) {
        if (const std::optional<size_t> group = named(next)) return {Kind::kGroup, *group, at, next};
    } else {
        switch (text_[next]) {
            case '&': return {Kind::kGroup, 0, at, at + 2};
            case '`': return {Kind::kBefore, 0, at, at + 2};
            case '\'': return {Kind::kAfter, 0, at, at + 2};
            case '+': return {Kind::kGroup, groups_, at, at + 2};
            case '_': return {Kind::kInput, 0, at, at + 2};
            default: break;
        }
    }
    return {Kind::kText, 0, at, at + 1};
}

// Read once whole: a number past Int32.MaxValue is refused here, and each
// name and number is resolved to its group as it is read. Plain text past
// Int32.MaxValue units is not kept whatever the cap, so that a part's
// place in it fits its 32 bits.
RegexReplacement::RegexReplacement(const LentText& text, size_t groups, const GroupNames& names, int64_t longest_text)
    : text_(text), names_(names), groups_(groups),
      longest_text_(std::min<int64_t>(longest_text, std::numeric_limits<int32_t>::max())), slots_(groups + 4, kNone),
      rest_(text.size) {
    for (size_t at = 0; at < text_.size;) {
        const Item item = read(at);
        const size_t times = item.token.kind == Kind::kText ? 1 : 1 + repeats(item);
        keep(item, int64_t(times));
        at = item.from + times * (item.to - item.from);
    }
    texts_.resize(tokens_.size());
}

// How often a token's units stand again right after it, each the same
// token, so that a long run of one token is read at the pace of its bytes:
// the run goes on as far as each unit is the one a token's length before
// it, compared in spans that double and then halve. A number read whole
// (`$1`) is another before a digit: `$1$1` and then `0` is `$1` and `$10`.
size_t RegexReplacement::repeats(const Item& item) const {
    const size_t length = item.to - item.from;
    size_t at = item.to;
    // Most tokens stand once: the unit that would end a second tells.
    if (at + length > text_.size || text_[at + length - 1] != text_[at - 1]) return 0;
    bool growing = true;
    for (size_t span = length; span >= length;) {
        if (at + span <= text_.size && same_units(text_, at - length, at, span)) {
            at += span;
            span *= growing ? 2 : 1;
        } else {
            growing = false;
            span /= 2;
        }
    }
    size_t times = (at - item.to) / length;
    if (times > 0 && is_digit(text_[item.to - 1]) && at < text_.size && is_digit(text_[at])) --times;
    return times;
}

// Where a token stands among tokens_, added the first time it is read.
uint32_t RegexReplacement::slot(const Token& token) {
    uint32_t& slot = slots_[token.kind == Kind::kGroup ? token.group : groups_ + size_t(token.kind) - size_t(Kind::kGroup)];
    if (slot == kNone) {
        slot = uint32_t(tokens_.size());
        tokens_.push_back(token);
        counts_.push_back(0);
    }
    return slot;
}

// Counted, and kept as a part where there is room: plain text merges with
// the plain text before it, a token with the same token before it. Past the
// most parts the text is left where it lies from its first item not kept;
// once its plain text is more than any new text holds, it keeps nothing, as
// every match's replacement is then only counted. A token or a `$$` may
// stand `times` in a row.
void RegexReplacement::keep(const Item& item, int64_t times) {
    const Kind kind = item.token.kind;
    const bool plain = kind == Kind::kText || kind == Kind::kDollar;
    const int64_t units = kind == Kind::kText ? utf16_length(text_.part(item.from, item.to)) : times;
    const uint32_t at = plain ? uint32_t(plain_.size()) : slot(item.token);
    if (plain) {
        plain_units_ = length_sum(plain_units_, units);
    } else {
        counts_[at] += times;
    }
    if (plain_units_ > longest_text_ && rest_ != 0) {
        parts_ = {};
        plain_ = {};
        rest_ = 0;
    }
    if (rest_ < text_.size) return;
    const Kind part_kind = plain ? Kind::kText : kind;
    if (!parts_.empty() && parts_.back().kind == part_kind && (plain || parts_.back().at == at)) {
        parts_.back().count += units;
    } else if (parts_.size() == kMostParts) {
        rest_ = item.from;
        return;
    } else {
        parts_.push_back({part_kind, at, units});
    }
    if (kind == Kind::kDollar) plain_.append(size_t(times), u'$');
    if (kind == Kind::kText) append_utf16(plain_, text_.part(item.from, item.to));
}

// What a token stands for in the last match; a group that took no part
// stands for nothing.
std::u16string_view RegexReplacement::token_text(const Token& token, const CompiledPattern& match,
                                                 std::u16string_view input) const {
    if (token.kind == Kind::kInput) return input;
    const auto [start, end] = match.span(token.kind == Kind::kGroup ? token.group : 0);
    if (start == std::u16string::npos) return {};
    switch (token.kind) {
        case Kind::kBefore: return input.substr(0, start);
        case Kind::kAfter: return input.substr(end);
        default: return input.substr(start, end - start);
    }
}

// The units this match's replacement has, from each token's text once;
// the texts stay for the parts to append.
int64_t RegexReplacement::units_at(const CompiledPattern& match, std::u16string_view input) const {
    int64_t units = plain_units_;
    for (size_t i = 0; i < tokens_.size(); ++i) {
        texts_[i] = token_text(tokens_[i], match, input);
        units = length_sum(units, length_product(counts_[i], int64_t(texts_[i].size())));
    }
    return units;
}

void RegexReplacement::append_parts(CappedUnits& out) const {
    const std::u16string_view plain(plain_);
    for (const Part& part : parts_) {
        if (part.kind == Kind::kText) {
            out.append(plain.substr(part.at, size_t(part.count)));
            continue;
        }
        const std::u16string_view text = texts_[part.at];
        if (!text.empty())
            for (int64_t i = 0; i < part.count; ++i) out.append(text);
    }
}

// The text past the kept parts, read again item by item, each a step and a
// step a unit it reads.
void RegexReplacement::append_rest(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const {
    uint64_t steps = 0;
    for (size_t at = rest_; at < text_.size;) {
        const Item item = read(at);
        if (item.token.kind == Kind::kText)
            out.append(text_.part(item.from, item.to), utf16_length(text_.part(item.from, item.to)));
        else if (item.token.kind == Kind::kDollar)
            out.append(u"$");
        else
            out.append(token_text(item.token, match, input));
        steps += 1 + (item.to - item.from);
        at = item.to;
        if (steps >= kSpentAtOnce) {
            match.spend(steps);
            steps = 0;
        }
    }
    match.spend(steps);
}

// A replacement that would pass the cap is only counted, whatever it holds;
// one within it is built from its parts, and from its text past them. The
// search spends a step for each token's text, a step a part and a step a
// unit appended, so that a replacement of many parts that add nothing at a
// match is refused as a time-out, as a runaway search is.
void RegexReplacement::append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const {
    const int64_t units = units_at(match, input);
    if (!out.fits(units)) {
        out.count(units);
        return match.spend(tokens_.size());
    }
    append_parts(out);
    match.spend(tokens_.size() + parts_.size() + uint64_t(units));
    if (rest_ < text_.size) append_rest(out, match, input);
}

}  // namespace engine
