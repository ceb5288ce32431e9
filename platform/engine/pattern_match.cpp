#include "pattern_match.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

#include "errors.h"
#include "letter_case.h"
#include "matcher_tables.h"
#include "pattern_facts.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

PCRE2_SPTR units_of(std::u16string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

std::string matcher_message(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, 256) < 0) return "error " + std::to_string(code);
    std::u16string units;
    for (const PCRE2_UCHAR* c = buffer; *c; ++c) units += char16_t(*c);
    return utf16_to_utf8(units);
}

std::string unit_name(char16_t unit) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(unit));
    return text;
}

// The reader's wrappers (a class with lookaheads, \b, a backreference
// without regard to case) open at most this many groups inside the
// deepest one a pattern may nest.
constexpr uint32_t kWrapperDepth = 4;

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;

// Whether a new pattern counts its steps; off only while a bench measures
// what counting costs.
std::atomic<bool> g_steps_counted{true};

// A pattern in the reader's syntax, compiled as every replace's is. The
// reader's step callouts count the steps of a whole search (on_callout),
// since the matcher's own count starts anew at every place a search starts.
// The matcher makes a repeat possessive where what follows cannot take
// what it gives back, blind to a callout between; where a callout may fail
// (`failing_callouts`), every repeat gives back as .NET's does.
Code compile(std::u16string_view source, int& error, bool failing_callouts = false) {
    pcre2_compile_context* compile = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compile, PCRE2_NEWLINE_LF);
    pcre2_set_parens_nest_limit(compile, uint32_t(limits::kPatternNesting.most) + kWrapperDepth);
    PCRE2_SIZE offset;
    const uint32_t options = PCRE2_UCP | PCRE2_NEVER_UTF | (failing_callouts ? PCRE2_NO_AUTO_POSSESS : 0);
    Code code(pcre2_compile(units_of(source), source.size(), options, &error, &offset, compile));
    pcre2_compile_context_free(compile);
    return code;
}

size_t code_size(std::u16string_view source) {
    int error;
    const Code code = compile(source, error);
    size_t size = 0;
    if (code) pcre2_pattern_info(code.get(), PCRE2_INFO_SIZE, &size);
    return size;
}

// Two units a backreference compares without regard to case: the one fold
// takes them for one another; so must the matcher's caseless comparison,
// which a callout then only narrows. The pairs the fold takes and the
// matcher does not were found by the matcher itself, at build time.
bool matcher_takes(char16_t a, char16_t b) {
    const auto& unfolded = matcher_tables::kUnfoldedPairs;
    const auto below = [](const char16_t (&pair)[2], std::pair<char16_t, char16_t> key) {
        return std::make_pair(pair[0], pair[1]) < key;
    };
    const auto at = std::lower_bound(std::begin(unfolded), std::end(unfolded), std::make_pair(a, b), below);
    return at == std::end(unfolded) || (*at)[0] != a || (*at)[1] != b;
}

}  // namespace

size_t compiled_units(std::u16string_view source) {
    static const size_t empty = code_size(u"");
    const size_t size = code_size(source);
    return size > empty ? (size - empty) / sizeof(PCRE2_UCHAR) : 0;
}

size_t longest_units(std::u16string_view source) {
    int error;
    const std::u16string behind = u"(?<=" + std::u16string(source) + u")";
    const Code code = compile(behind, error);
    uint32_t longest = 0;
    if (!code || pcre2_pattern_info(code.get(), PCRE2_INFO_MAXLOOKBEHIND, &longest) != 0) return std::u16string::npos;
    return longest;
}

bool takes_any_unit(std::u16string_view item, std::u16string_view units) {
    int error;
    const Code code = compile(item, error);
    if (!code) return true;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code.get(), nullptr);
    bool taken = false;
    for (size_t i = 0; i < units.size() && !taken; ++i)
        taken = pcre2_match(code.get(), units_of(units.substr(i, 1)), 1, 0, PCRE2_ANCHORED, data, nullptr) >= 0;
    pcre2_match_data_free(data);
    return taken;
}

std::u16string_view space_units() { return {matcher_tables::kSpaces, std::size(matcher_tables::kSpaces)}; }
std::u16string_view digit_units() { return {matcher_tables::kDigits, std::size(matcher_tables::kDigits)}; }

void check_pattern_length(const LentText& pattern) {
    const int64_t most = limits::kPatternLength.most;
    if (utf16_length(pattern, most) <= most) return;
    fail(exception_types::kArgument, "A pattern holds at most " + std::to_string(most) +
                                         " characters, which the stand-in's patterns read; the pattern has more.");
}

void set_steps_counted(bool counted) { g_steps_counted.store(counted); }

bool is_word_unit(char16_t unit) { return (matcher_tables::kBoundaryUnitBits[unit >> 6] >> (unit & 63)) & 1; }

// What a string callout of the reader's stands before, read once.
struct StringCallout {
    char tag = 0;  // kReferenceTag, kCaselessReferenceTag or kLeastUnitsTag
    uint32_t value = 0;  // the matcher's group, or the least units
};

struct CompiledPattern::Compiled {
    std::string shown;
    PatternSyntax syntax;
    Code code;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    std::pair<char16_t, char16_t> unread_pair;  // what a backreference met that the matcher would not fold
    size_t last_end = 0;                        // where \G stands in the current find
    bool counted = true;                        // whether the search spends steps
    size_t attempt = PCRE2_UNSET;               // where the attempt of the last callout started
    uint64_t steps_left = 0;                    // of the current search's budget
    uint64_t clock_mark = 0;                    // the steps left below which the clock is read next
    std::chrono::steady_clock::time_point deadline;  // of the current search
    bool searched = false;                      // whether a find ran since the reading, which the first search's time covers
    std::chrono::steady_clock::duration read_for{};  // what the reading took of that time
    bool out_of_time = false;                   // whether the last refusal was the clock's
    size_t last_seen = 0;                       // where the search's last callout stood
    std::vector<StringCallout> string_callouts; // by the place in the source of the item after each

    ~Compiled() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }

    // Whether the search is within its time, read every few thousand
    // steps: the bound of a step weighed lighter than the work it stands for.
    bool in_time() {
        constexpr uint64_t kStepsBetweenReads = 4096;
        clock_mark = steps_left > kStepsBetweenReads ? steps_left - kStepsBetweenReads : 0;
        out_of_time = std::chrono::steady_clock::now() > deadline;
        return !out_of_time;
    }

    [[noreturn]] void time_out(const std::string& bound) const { fail_timed_out(shown, bound); }

    [[noreturn]] void refuse(const std::string& construct) const {
        fail(exception_types::kArgument,
             "'" + shown + "' holds " + construct + ", which the stand-in's patterns do not read");
    }
};

namespace {

// Each callout is a step, and so is each unit the matcher passed over
// since the last, `weight` steps each where a class of many members passed
// them, and each unit the item after it compares: a repeat of one item
// scans the text between two callouts, past it where it matches (a*), or
// up to where it fails, in place (a{30000}, charged its least units), and
// a backreference compares its group's units. The search ends, as the
// matcher's own limit ends a match, once they pass the budget or the
// search passes its time.
bool spend_steps(CompiledPattern::Compiled& compiled, const pcre2_callout_block& block, uint64_t compared,
                 uint64_t weight = 1) {
    if (!compiled.counted) return true;
    // An attempt's first callout counts the units from where it started.
    if (block.start_match != compiled.attempt) compiled.attempt = compiled.last_seen = block.start_match;
    const size_t at = block.current_position;
    const size_t passed = at > compiled.last_seen ? at - compiled.last_seen : compiled.last_seen - at;
    compiled.last_seen = at;
    const uint64_t steps = 1 + uint64_t(passed) * weight + compared;
    if (steps > compiled.steps_left) return false;
    compiled.steps_left -= steps;
    return compiled.steps_left >= compiled.clock_mark || compiled.in_time();
}

int note_string_callout(pcre2_callout_enumerate_block* block, void* data) {
    auto& compiled = *static_cast<CompiledPattern::Compiled*>(data);
    if (block->callout_string == nullptr) return 0;
    // A repeat the matcher writes out once for each count meets it again.
    StringCallout callout{char(block->callout_string[0]), 0};
    for (size_t i = 1; i < block->callout_string_length; ++i)
        callout.value = callout.value * 10 + uint32_t(block->callout_string[i] - u'0');
    compiled.string_callouts[block->pattern_position] = callout;
    return 0;
}

// The units a backreference to the group compares where it stands: none
// where its group took no part or the text left is too short.
size_t compared_units(const pcre2_callout_block& block, uint32_t group) {
    if (group >= block.capture_top || block.offset_vector[2 * group] == PCRE2_UNSET) return 0;
    const size_t length = block.offset_vector[2 * group + 1] - block.offset_vector[2 * group];
    return block.current_position + length <= block.subject_length ? length : 0;
}

// Before a backreference without regard to case: it matches only where
// the one fold takes the text for its group's, else the matcher
// backtracks.
int folded_reference(CompiledPattern::Compiled& compiled, const pcre2_callout_block& block, uint32_t group) {
    if (group >= block.capture_top || block.offset_vector[2 * group] == PCRE2_UNSET) return 1;
    const size_t start = block.offset_vector[2 * group], length = block.offset_vector[2 * group + 1] - start;
    const size_t at = block.current_position;
    if (at + length > block.subject_length) return 1;
    for (size_t i = 0; i < length; ++i) {
        const char16_t a = char16_t(block.subject[start + i]), b = char16_t(block.subject[at + i]);
        if (a == b) continue;
        if (simple_upper(a) != simple_upper(b)) return 1;
        if (!matcher_takes(a, b)) {
            compiled.unread_pair = {a, b};
            return PCRE2_ERROR_CALLOUT;
        }
    }
    return 0;
}

// A step; at \G, which stands only where the last match ended, one too;
// before a backreference the units it compares, twice without regard to
// case, where this callout compares them first.
int on_callout(pcre2_callout_block* block, void* data) {
    auto& compiled = *static_cast<CompiledPattern::Compiled*>(data);
    if (block->callout_string == nullptr) {
        if (!spend_steps(compiled, *block, 0)) return PCRE2_ERROR_MATCHLIMIT;
        return block->callout_number != kLastEndCallout || block->current_position == compiled.last_end ? 0 : 1;
    }
    const StringCallout& callout = compiled.string_callouts[block->pattern_position];
    if (callout.tag == kLeastUnitsTag) return spend_steps(compiled, *block, callout.value) ? 0 : PCRE2_ERROR_MATCHLIMIT;
    if (callout.tag == kWeightedStepTag) return spend_steps(compiled, *block, 0, callout.value) ? 0 : PCRE2_ERROR_MATCHLIMIT;
    const bool folded = callout.tag == kCaselessReferenceTag;
    const uint64_t compared = compared_units(*block, callout.value);
    if (!spend_steps(compiled, *block, folded ? 2 * compared : compared)) return PCRE2_ERROR_MATCHLIMIT;
    return folded ? folded_reference(compiled, *block, callout.value) : 0;
}

// The pattern read and compiled with `steps`: in place, or, where that
// passes the matcher's compiled size or the lookbehinds it measures, with
// each long piece written once, which is shorter than any of its uses and
// has its lookbehinds measured once. What neither compiles is refused.
void read_and_compile(CompiledPattern::Compiled& c, const std::u16string& pattern, bool ignore_case, Steps steps,
                      PatternFacts& facts) {
    // what an earlier reading wrote and compiled gone before this one reads
    c.code.reset();
    c.syntax = PatternSyntax();
    c.syntax = read_pattern(pattern, ignore_case, c.shown, facts, Pieces::kInPlace, steps);
    int error;
    c.code = compile(c.syntax.source, error, c.syntax.failing_callouts);
    if (!c.code && (error == PCRE2_ERROR_PATTERN_TOO_LARGE || error == PCRE2_ERROR_LOOKBEHIND_TOO_COMPLICATED)) {
        c.syntax = PatternSyntax();
        c.syntax = read_pattern(pattern, ignore_case, c.shown, facts, Pieces::kShared, steps);
        c.code = compile(c.syntax.source, error, c.syntax.failing_callouts);
    }
    if (c.code) return;
    if (error == PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH) c.refuse("a lookbehind of no fixed length");
    // The matcher writes a group out once for each count of its repeat,
    // and a class every partner of its letters.
    if (error == PCRE2_ERROR_PATTERN_TOO_LARGE)
        c.refuse("more than the matcher compiles (a group repeated thousands of times, or classes without regard "
                 "to case whose letters have partners far apart)");
    fail(exception_types::kArgument, "'" + c.shown + "' is not a regular expression: " + matcher_message(error));
}

// An instrumented build runs the same steps this many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowerBuild = 5;
#else
constexpr int kSlowerBuild = 1;
#endif

std::chrono::steady_clock::time_point search_deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(limits::kPatternTime.most * kSlowerBuild);
}
std::chrono::steady_clock::time_point reading_deadline(std::chrono::steady_clock::time_point from) {
    return from + std::chrono::milliseconds(limits::kPatternReading.most * kSlowerBuild);
}

}  // namespace

CompiledPattern::CompiledPattern(const std::u16string& pattern, bool ignore_case, const std::string& shown)
    : compiled_(std::make_unique<Compiled>()) {
    Compiled& c = *compiled_;
    c.shown = shown;
    c.counted = g_steps_counted.load();
    // Every reading spends the time of the first search, which it is for.
    const auto read_from = std::chrono::steady_clock::now();
    c.deadline = search_deadline();
    PatternFacts facts(c.shown, std::min(c.deadline, reading_deadline(read_from)));
    read_and_compile(c, pattern, ignore_case, c.counted ? Steps::kCounted : Steps::kUncounted, facts);
    // Where the machine has no JIT the matcher interprets, under the same
    // limits; so does a backreference without regard to case, which the
    // JIT compares by ASCII letters only in units of 16 bits. Its steps are
    // then written for the interpreter.
    const bool jit = !c.syntax.caseless_references && pcre2_jit_compile(c.code.get(), PCRE2_JIT_COMPLETE) == 0;
    if (!jit && c.counted) read_and_compile(c, pattern, ignore_case, Steps::kInterpreted, facts);
    c.string_callouts.assign(c.syntax.source.size() + 1, StringCallout{});
    pcre2_callout_enumerate(c.code.get(), note_string_callout, &c);
    c.context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(c.context, uint32_t(limits::kPatternSteps.most));
    pcre2_set_depth_limit(c.context, uint32_t(limits::kPatternDepth.most));
    pcre2_set_heap_limit(c.context, uint32_t(limits::kPatternHeap.most));
    pcre2_set_callout(c.context, on_callout, &c);
    if (jit) {
        c.stack = pcre2_jit_stack_create(32 * 1024, size_t(limits::kPatternStack.most), nullptr);
        pcre2_jit_stack_assign(c.context, nullptr, c.stack);
    }
    c.data = pcre2_match_data_create_from_pattern(c.code.get(), nullptr);
    c.read_for = std::chrono::steady_clock::now() - read_from;
    new_search();
}

CompiledPattern::~CompiledPattern() = default;

void CompiledPattern::new_search() const {
    Compiled& c = *compiled_;
    c.steps_left = uint64_t(limits::kPatternSteps.most);
    c.last_seen = 0;
    c.attempt = PCRE2_UNSET;
    c.out_of_time = false;
    c.clock_mark = c.steps_left;
    // What the caller does between the reading and the first search (a
    // replacement read into its parts) is no part of it.
    c.deadline = search_deadline() - (c.searched ? std::chrono::steady_clock::duration::zero() : c.read_for);
}

const PatternSyntax& CompiledPattern::syntax() const { return compiled_->syntax; }

bool CompiledPattern::find(std::u16string_view subject, size_t from, size_t last_end, bool whole) const {
    compiled_->last_end = last_end;
    compiled_->searched = true;
    const Compiled& c = *compiled_;
    const uint32_t options = whole ? PCRE2_ANCHORED | PCRE2_ENDANCHORED : 0;
    const int found = pcre2_match(c.code.get(), units_of(subject), subject.size(), from, options, c.data, c.context);
    if (found >= 0) return true;
    switch (found) {
        case PCRE2_ERROR_NOMATCH: return false;
        case PCRE2_ERROR_CALLOUT:
            c.refuse("a backreference that compares " + unit_name(c.unread_pair.first) + " and " +
                     unit_name(c.unread_pair.second) + " without regard to case");
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_JIT_STACKLIMIT:
        case PCRE2_ERROR_NOMEMORY: c.time_out(c.out_of_time ? "the time of one search" : matcher_message(found));
        default: fail(exception_types::kInvalidOperation, "'" + c.shown + "' could not be matched: " + matcher_message(found));
    }
}

void CompiledPattern::spend(uint64_t steps) const {
    Compiled& c = *compiled_;
    if (!c.counted) return;
    // whichever bound it passes first, as a slower build reaches the time first
    const char* bound = "the steps or the time of one search, which reading the replacement at each match spends too";
    if (steps > c.steps_left) c.time_out(bound);
    c.steps_left -= steps;
    if (std::chrono::steady_clock::now() > c.deadline) c.time_out(bound);
}

std::pair<size_t, size_t> CompiledPattern::span(size_t group) const {
    const Compiled& c = *compiled_;
    const PCRE2_SIZE* pairs = pcre2_get_ovector_pointer(c.data);
    const uint32_t at = c.syntax.groups[group];
    if (at >= pcre2_get_ovector_count(c.data) || pairs[2 * at] == PCRE2_UNSET) return {std::u16string::npos, 0};
    if (at == c.syntax.opening_group) return {pairs[0], pairs[2 * at + 1] - c.syntax.opening_unit};
    return {pairs[2 * at], pairs[2 * at + 1]};
}

}  // namespace engine
