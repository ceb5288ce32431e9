// Heights of rows or widths of columns, which of them are hidden, and their
// outline: group level, collapsed, and for rows whether the height follows
// the font. Lines that were never set have the standard size and no outline.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "line_sums.h"

namespace engine {

// The room in points a line of a size takes: a row's height is in points, a
// column's width in characters.
double row_points(double points);
double column_points(double characters);
// A column's width in characters and the whole pixels it shows, one rule
// read either way: 12 pixels a character up to the first, 7 a character
// past it (with its padding, the first character's 12). Every whole number
// of pixels is a width that shows it, and a wider column is wider in both.
double column_pixels(double characters);
double column_characters(double pixels);

struct LineInfo {
    double size = -1.0;  // below zero: the standard size
    bool hidden = false;
    uint8_t group_level = 0;
    bool collapsed = false;
    bool height_matched = false;
};

class LineSizes {
public:
    // For messages: `line` is "Row" or "Column", `measure` "height" or
    // "width", `unit` the size's unit ("points", "characters"); `points` the
    // room a line of a size takes.
    using Points = double (*)(double size);
    LineSizes(double standard_size, double max_size, int32_t last_index, const char* line, const char* measure,
              const char* unit, Points points);

    double standard_size() const { return standard_; }
    int32_t last_index() const { return last_; }
    void set_standard_size(double size);
    double size(int32_t index) const;
    void set_size(int32_t index, double size);
    bool hidden(int32_t index) const;
    void set_hidden(int32_t index, bool hidden);
    uint8_t group_level(int32_t index) const;
    void set_group_level(int32_t index, uint8_t level);
    bool collapsed(int32_t index) const;
    void set_collapsed(int32_t index, bool collapsed);
    bool height_matched(int32_t index) const;
    void set_height_matched(int32_t index, bool matched);
    // Outline groups: grouping puts the lines [first, last] one level deeper
    // (at most kMaxGroupLevel), ungrouping one level up or, with `all`, out
    // of every group.
    static constexpr uint8_t kMaxGroupLevel = 7;
    void group(int32_t first, int32_t last);
    void ungroup(int32_t first, int32_t last, bool all);
    uint8_t max_group_level() const;
    // The lines around `index` at its group level or deeper, as (first,
    // last); nothing for a line in no group.
    std::optional<std::pair<int32_t, int32_t>> group_of(int32_t index) const;

    // The room the lines [first, first + count) take, in points: a hidden
    // line none.
    double room(int32_t first, int32_t count) const;

    // Lines [first, last] back to the standard size and no outline.
    void clear_lines(int32_t first, int32_t last);

    // Whether line `index` was given a size, a visibility or an outline of its
    // own; the lines that were, in order.
    bool has_own(int32_t index) const;
    std::vector<int32_t> set_lines() const;

    // Structural edits: lines at and after `at` move by `count` (negative:
    // the lines [at, at - count) are removed).
    void shift(int32_t at, int32_t count);
    // Lines [destination, destination + count) take the settings of the
    // source lines [source, source + count).
    void copy_from(const LineSizes& source, int32_t source_index, int32_t destination, int32_t count);

    // A change tried on the sizes themselves: while a trial is open each
    // edit keeps what it replaced, so that a change the trial does not keep
    // is put back exactly, the sums with it, at the cost of what it edited
    // rather than of every sized line. A trial opened inside another leaves
    // the keeping to the outer one.
    class Trial {
    public:
        explicit Trial(LineSizes& lines);
        ~Trial();
        Trial(const Trial&) = delete;
        Trial& operator=(const Trial&) = delete;
        void keep();

    private:
        LineSizes* lines_;  // null once kept, or for a trial inside another
    };

    // Refuse an index off the sheet or a size out of range, as a set would,
    // for a caller that checks every line before it changes any. Out of line
    // only where they refuse: every set and read pays two compares for them.
    void check_index(int32_t index) const {
        if (index < 0 || index > last_) refuse_index(index);
    }
    void check_size(double size) const {
        if (!(size >= 0.0 && size <= max_)) refuse_size(size);
    }

private:
    [[noreturn]] void refuse_index(int32_t index) const;
    [[noreturn]] void refuse_size(double size) const;
    // What line `index` keeps, or the settings of a line never set.
    LineInfo info(int32_t index) const;
    template <class V>
    void set(int32_t index, V LineInfo::*setting, V value) {
        check_index(index);
        keep_line(index);
        LineInfo& line = lines_[index];
        const LineInfo was = line;
        line.*setting = value;
        // Only its size and visibility give a line its room: an outline
        // setting, or the room it had, leaves the sums as they are.
        if (line.hidden != was.hidden || line.size != was.size) sum_line(index, line);
    }
    // The sums take what line `index` keeps now (`line`, where the caller
    // holds it); all lines, after an edit of many. A line of its own size or
    // hidden takes its own room; any other the standard one, which the sums
    // leave out so that a new standard size needs no new sums.
    void sum_line(int32_t index, const LineInfo& line) {
        const bool own = line.hidden || line.size >= 0;
        sums_.put(index, own ? std::optional<double>(line.hidden ? 0.0 : points_(line.size)) : std::nullopt);
    }
    void sum_line(int32_t index);
    void sum_all();
    // Under a trial: what line `index` keeps (or that it keeps nothing), or
    // every line (`whole`, a map the edit is about to replace), before an
    // edit; and putting all of it back, last edit first.
    void keep_line(int32_t index);
    void keep_whole(std::map<int32_t, LineInfo>&& whole);
    void revert();

    struct Replaced {
        int32_t index;                  // below zero: the next of replaced_maps_
        std::optional<LineInfo> was;
    };
    bool trial_ = false;
    std::optional<double> replaced_standard_;
    std::vector<Replaced> replaced_;
    std::vector<std::map<int32_t, LineInfo>> replaced_maps_;

    std::map<int32_t, LineInfo> lines_;
    LineSums sums_;
    Points points_;
    double standard_;
    double max_;
    int32_t last_;
    const char* line_;
    const char* measure_;
    const char* unit_;
};

}  // namespace engine
