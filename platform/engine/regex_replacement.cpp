#include "regex_replacement.h"

#include <algorithm>
#include <limits>
#include <map>

#include "errors.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// A run of one token shorter than this is read again at each match, as the
// rest of the text is; a longer one is kept, in fewer bytes than it holds.
constexpr size_t kLongRun = 64;

// As length_sum (capped_text.h), for a token's units times its count.
int64_t length_product(int64_t times, int64_t units) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    return units != 0 && times > kMost / units ? kMost : times * units;
}

// The text of a group of the last match; nothing where it took no part.
std::u16string_view group_text(const CompiledPattern& match, size_t group, std::u16string_view input) {
    const auto [start, end] = match.span(group);
    return start == std::u16string::npos ? std::u16string_view() : input.substr(start, end - start);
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

// Read once whole: a number past Int32.MaxValue is refused here, and what
// each match's replacement adds up to is kept as the units of its plain
// text and how often each token stands.
RegexReplacement::RegexReplacement(const LentText& text, size_t groups, const GroupNames& names)
    : text_(text), names_(names), groups_(groups) {
    std::map<std::pair<Kind, size_t>, int64_t> counts;
    std::optional<Run> run;
    const auto end_run = [&] {
        if (run && run->token.to - run->token.from >= kLongRun) runs_.push_back(*run);
        run.reset();
    };
    for (size_t at = 0; at < text_.size;) {
        const Item item = read(at);
        at = item.to;
        if (item.kind == Kind::kText || item.kind == Kind::kDollar) {
            text_units_ += item.kind == Kind::kDollar ? 1 : utf16_length(text_.part(item.from, item.to));
            end_run();
            continue;
        }
        ++counts[{item.kind, item.group}];
        if (run && run->token.same_token(item)) {
            run->token.to = item.to;
            ++run->count;
        } else {
            end_run();
            run = Run{item, 1};
        }
    }
    end_run();
    for (const auto& [token, times] : counts) tally_.push_back({Item{token.first, token.second, 0, 0}, times});
}

// What a token stands for in the last match.
std::u16string_view RegexReplacement::token_text(const Item& token, const CompiledPattern& match,
                                                 std::u16string_view input) const {
    const auto [start, end] = match.span(0);
    switch (token.kind) {
        case Kind::kGroup: return group_text(match, token.group, input);
        case Kind::kBefore: return input.substr(0, start);
        case Kind::kAfter: return input.substr(end);
        default: return input;
    }
}

// The units this match's replacement has, from the tally alone.
int64_t RegexReplacement::units_at(const CompiledPattern& match, std::u16string_view input) const {
    int64_t units = text_units_;
    for (const auto& [token, times] : tally_)
        units = length_sum(units, length_product(times, int64_t(token_text(token, match, input).size())));
    return units;
}

void RegexReplacement::append_item(CappedUnits& out, const Item& item, int64_t times, const CompiledPattern& match,
                                   std::u16string_view input) const {
    const LentText part = text_.part(item.from, item.to);
    if (item.kind == Kind::kText) return out.append(part, utf16_length(part));
    if (item.kind == Kind::kDollar) return out.append(u"$");
    const std::u16string_view text = token_text(item, match, input);
    if (!text.empty())
        for (int64_t i = 0; i < times; ++i) out.append(text);
}

// A replacement that would pass the cap is only counted, whatever it holds;
// one within it is read from its text, each long run of a token at once,
// and no further than the last unit it adds. The items read spend the
// search's steps: tokens that add nothing at a match (`$1$2` of groups that
// took no part, over and over, before one that adds) are read at every
// match, which the budget ends as it ends a runaway search.
void RegexReplacement::append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const {
    constexpr uint64_t kItemsSpentAtOnce = 4096;
    const int64_t units = units_at(match, input);
    if (!out.fits(units)) return out.count(units);
    const int64_t end = out.length() + units;
    auto run = runs_.begin();
    uint64_t read_items = 0;
    for (size_t at = 0; at < text_.size && out.length() < end; ++read_items) {
        if (read_items == kItemsSpentAtOnce) {
            match.spend(read_items);
            read_items = 0;
        }
        if (run != runs_.end() && run->token.from == at) {
            append_item(out, run->token, run->count, match, input);
            at = run->token.to;
            ++run;
            continue;
        }
        const Item item = read(at);
        append_item(out, item, 1, match, input);
        at = item.to;
    }
    match.spend(read_items);
}

}  // namespace engine
