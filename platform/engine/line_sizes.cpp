/*
 * Keeps the size, hidden state and grouping of those lines that differ from the standard, and
 * answers for the others with defaults. The entries live in an ordered map, and sums_ is kept in
 * step with it so that room() need not visit each line. While a Trial is open, changes first
 * record what they replace; its destructor puts that back unless keep() was called before.
 */
#include "line_sizes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "errors.h"
#include "letter_case.h"
#include "number_text.h"

namespace engine {

double row_points(double points) { return points; }
// A pixel is 0.75 points, at 96 pixels and 72 points to the inch.
double column_points(double characters) { return column_pixels(characters) * 0.75; }

namespace {
constexpr double kFirstCharacterPixels = 12.0;
constexpr double kPixelsPerCharacter = 7.0;
}  // namespace

// The first character takes 12 pixels and each further one 7, rounded to whole pixels: 10
// characters give 12 + 9 * 7 = 75, and half a character gives 6.
double column_pixels(double characters) {
    const double pixels = characters <= 1.0 ? characters * kFirstCharacterPixels
                                            : kFirstCharacterPixels + (characters - 1.0) * kPixelsPerCharacter;
    return characters <= 0 ? 0.0 : std::floor(pixels + 0.5);
}
// The inverse of column_pixels without its rounding: 75 pixels give 1 + 63 / 7 = 10 characters.
double column_characters(double pixels) {
    return pixels <= kFirstCharacterPixels ? pixels / kFirstCharacterPixels
                                           : 1.0 + (pixels - kFirstCharacterPixels) / kPixelsPerCharacter;
}

LineSizes::LineSizes(double standard_size, double max_size, int32_t last_index, const char* line,
                     const char* measure, const char* unit, Points points)
    : sums_(last_index), points_(points), standard_(standard_size), max_(max_size), last_(last_index), line_(line),
      measure_(measure), unit_(unit) {}

// Brings the sum of one line in step with the map; a line without an entry is taken out of the
// sums.
void LineSizes::sum_line(int32_t index) {
    auto it = lines_.find(index);
    if (it == lines_.end()) return sums_.put(index, std::nullopt);
    sum_line(index, it->second);
}

void LineSizes::sum_all() {
    sums_.clear();
    for (const auto& entry : lines_) sum_line(entry.first);
}

// The points that count lines from first take up. With a standard of 15 points, 10 lines of which
// the sums hold 2 with 50 points together give 15 * 8 + 50 = 170. A negative count gives a
// negative room at the standard size.
double LineSizes::room(int32_t first, int32_t count) const {
    const double standard = points_(standard_);
    if (count <= 0) return standard * count;
    // Added in 64 bits and limited, as first + count can pass the 32-bit range.
    const LineSums::Sum own = sums_.within(first, int32_t(std::min<int64_t>(int64_t(first) + count, INT32_MAX)));
    return standard * (count - own.lines) + own.room;
}

void LineSizes::refuse_index(int32_t index) const {
    fail(exception_types::kArgumentOutOfRange,
         std::string(line_) + " index " + std::to_string(index) + " is outside 0 to " + std::to_string(last_));
}

void LineSizes::refuse_size(double size) const {
    fail(exception_types::kArgumentOutOfRange, "The " + lower_case(line_) + " " + measure_ + " " + format_general(size) +
                                                   " is outside 0 to " + format_general(max_) + " " + unit_);
}

void LineSizes::set_standard_size(double size) {
    check_size(size);
    // Only the first standard replaced in a trial is recorded, since that is the one to return to.
    // The sums need no rebuilding, as room() reads the standard at each call.
    if (trial_ && !replaced_standard_) replaced_standard_ = standard_;
    standard_ = size;
}

LineInfo LineSizes::info(int32_t index) const {
    check_index(index);
    auto it = lines_.find(index);
    return it == lines_.end() ? LineInfo{} : it->second;
}

double LineSizes::size(int32_t index) const {
    double kept = info(index).size;
    // A negative size marks a line that has an entry, for its grouping perhaps, but no size of its
    // own.
    return kept < 0 ? standard_ : kept;
}

void LineSizes::set_size(int32_t index, double size) {
    check_index(index);
    check_size(size);
    set(index, &LineInfo::size, size);
}

bool LineSizes::hidden(int32_t index) const { return info(index).hidden; }
void LineSizes::set_hidden(int32_t index, bool hidden) { set(index, &LineInfo::hidden, hidden); }
uint8_t LineSizes::group_level(int32_t index) const { return info(index).group_level; }
void LineSizes::set_group_level(int32_t index, uint8_t level) { set(index, &LineInfo::group_level, level); }
bool LineSizes::collapsed(int32_t index) const { return info(index).collapsed; }
void LineSizes::set_collapsed(int32_t index, bool collapsed) { set(index, &LineInfo::collapsed, collapsed); }
bool LineSizes::height_matched(int32_t index) const { return info(index).height_matched; }
void LineSizes::set_height_matched(int32_t index, bool matched) { set(index, &LineInfo::height_matched, matched); }

void LineSizes::group(int32_t first, int32_t last) {
    check_index(first);
    check_index(last);
    for (int32_t i = first; i <= last; ++i) {
        // Must come before lines_[i], which creates a missing entry: recorded later, the line
        // would seem to have had one already.
        keep_line(i);
        uint8_t& level = lines_[i].group_level;
        if (level < kMaxGroupLevel) ++level;
    }
}

void LineSizes::ungroup(int32_t first, int32_t last, bool all) {
    check_index(first);
    check_index(last);
    // Lines without an entry are at level 0, so only existing entries are visited. An entry that
    // falls to level 0 stays in the map, and has_own still finds it.
    for (auto it = lines_.lower_bound(first); it != lines_.end() && it->first <= last; ++it) {
        keep_line(it->first);
        uint8_t& level = it->second.group_level;
        level = all || level == 0 ? 0 : uint8_t(level - 1);
    }
}

uint8_t LineSizes::max_group_level() const {
    uint8_t most = 0;
    for (const auto& entry : lines_) most = std::max(most, entry.second.group_level);
    return most;
}

std::optional<std::pair<int32_t, int32_t>> LineSizes::group_of(int32_t index) const {
    const uint8_t level = group_level(index);
    if (level == 0) return std::nullopt;
    // The range is tested first because group_level checks its index.
    auto deep = [&](int32_t i) { return i >= 0 && i <= last_ && group_level(i) >= level; };
    int32_t first = index, last = index;
    while (deep(first - 1)) --first;
    while (deep(last + 1)) ++last;
    return std::make_pair(first, last);
}

void LineSizes::clear_lines(int32_t first, int32_t last) {
    check_index(first);
    check_index(last);
    const auto from = lines_.lower_bound(first), to = lines_.upper_bound(last);
    for (auto it = from; it != to; ++it) {
        // Recorded and taken out of the sums before the erase, while the entries can still be
        // read. Expects first not to be after last.
        keep_line(it->first);
        sums_.put(it->first, std::nullopt);
    }
    lines_.erase(from, to);
}

bool LineSizes::has_own(int32_t index) const {
    check_index(index);
    return lines_.count(index) != 0;
}

std::vector<int32_t> LineSizes::set_lines() const {
    std::vector<int32_t> out;
    for (const auto& entry : lines_) out.push_back(entry.first);
    return out;
}

void LineSizes::shift(int32_t at, int32_t count) {
    std::map<int32_t, LineInfo> moved;
    for (const auto& [index, info] : lines_) {
        int64_t target = index;
        if (count < 0 && index >= at && index < int64_t(at) - count) continue;  // removed
        if (index >= at) target += count;
        if (target >= 0 && target <= last_) moved.emplace(int32_t(target), info);  // past the end: dropped
    }
    // After the swap, moved holds the former map, which a trial keeps whole. Many keys may have
    // changed, so the sums are rebuilt.
    lines_.swap(moved);
    keep_whole(std::move(moved));
    sum_all();
}

void LineSizes::copy_from(const LineSizes& source, int32_t source_index, int32_t destination, int32_t count) {
    // Built in a copy, so source may be this same object: its entries stay unchanged until the
    // swap.
    std::map<int32_t, LineInfo> copied = lines_;
    // Cleared first, so that a source line without an entry leaves its destination without one
    // too.
    copied.erase(copied.lower_bound(destination), copied.lower_bound(int32_t(int64_t(destination) + count)));
    for (auto it = source.lines_.lower_bound(source_index);
         it != source.lines_.end() && it->first < int64_t(source_index) + count; ++it)
        copied[destination + (it->first - source_index)] = it->second;
    lines_.swap(copied);
    keep_whole(std::move(copied));
    sum_all();
}

void LineSizes::keep_line(int32_t index) {
    if (!trial_) return;
    auto it = lines_.find(index);
    // An empty value records that the line had no entry, which tells revert to erase it.
    replaced_.push_back({index, it == lines_.end() ? std::nullopt : std::optional<LineInfo>(it->second)});
}

void LineSizes::keep_whole(std::map<int32_t, LineInfo>&& whole) {
    if (!trial_) return;
    replaced_maps_.push_back(std::move(whole));
    // Index -1 marks a whole map, held on its own stack; both stacks are undone from the back, so
    // each mark meets its map.
    replaced_.push_back({-1, std::nullopt});
}

void LineSizes::revert() {
    // Newest first, as a line may be recorded repeatedly: sizes 15, 20 and 30 in turn record 15
    // and then 20, and undoing must end at 15.
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
        if (it->index < 0) {
            lines_.swap(replaced_maps_.back());
            replaced_maps_.pop_back();
            sum_all();
            continue;
        }
        if (it->was)
            lines_[it->index] = *it->was;
        else
            lines_.erase(it->index);
        sum_line(it->index);
    }
    if (replaced_standard_) standard_ = *replaced_standard_;
}

// A trial opened inside another holds no lines and does nothing, so the outer one decides for all
// changes.
LineSizes::Trial::Trial(LineSizes& lines) : lines_(lines.trial_ ? nullptr : &lines) {
    if (lines_) lines_->trial_ = true;
}

// Also runs when an exception leaves the scope. keep() then only empties the records, the old
// state being back.
LineSizes::Trial::~Trial() {
    if (!lines_) return;
    lines_->revert();
    keep();
}

// What was replaced is let go; the sizes stay as the change left them.
void LineSizes::Trial::keep() {
    if (!lines_) return;
    lines_->trial_ = false;
    lines_->replaced_standard_.reset();
    lines_->replaced_.clear();
    lines_->replaced_maps_.clear();
    // Makes the destructor, or a second keep(), do nothing.
    lines_ = nullptr;
}

}  // namespace engine
