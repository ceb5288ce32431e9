// Heights of rows or widths of columns, and which of them are hidden. Lines
// that were never set have the standard size.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

struct LineInfo {
    double size = -1.0;  // below zero: the standard size
    bool hidden = false;
};

class LineSizes {
public:
    // For messages: `line` is "Row" or "Column", `measure` "height" or
    // "width", `unit` the size's unit ("points", "characters").
    LineSizes(double standard_size, double max_size, int32_t last_index, const char* line, const char* measure,
              const char* unit);

    double standard_size() const { return standard_; }
    void set_standard_size(double size);
    double size(int32_t index) const;
    void set_size(int32_t index, double size);
    bool hidden(int32_t index) const;
    void set_hidden(int32_t index, bool hidden);
    // The lines that were given a size or a visibility of their own, in order.
    std::vector<int32_t> set_lines() const;

    // Structural edits: lines at and after `at` move by `count` (negative:
    // the lines [at, at - count) are removed).
    void shift(int32_t at, int32_t count);
    // Lines [destination, destination + count) take the settings of the
    // source lines [source, source + count).
    void copy_from(const LineSizes& source, int32_t source_index, int32_t destination, int32_t count);

private:
    void check_index(int32_t index) const;
    void check_size(double size) const;

    std::map<int32_t, LineInfo> lines_;
    double standard_;
    double max_;
    int32_t last_;
    const char* line_;
    const char* measure_;
    const char* unit_;
};

}  // namespace engine
