// What a chart's data reference makes of its series: a block of cells gives
// a series per column or per row, each with a point per cell; a list of
// values ("1,2,3") gives one series.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/workbook.h"

namespace standin {

struct SeriesPart {
    std::string values;                 // as the series keeps it
    std::string categories;             // empty: none
    std::optional<std::string> name;    // from a header cell's text
    int64_t count = 0;                  // the values it plots
};

// `vertical`: one series per column, else one per row. With `labels`, a
// first row and a first column whose cells hold text are the series' names
// and categories, read from `sheet` (the reference's own sheet; null: the
// reference has no cells to read, and no labels). Whole rows or columns are
// their cells in use (cells_in_use): none give no series.
std::vector<SeriesPart> series_parts(const std::string& reference, bool vertical, bool labels,
                                     const engine::Worksheet* sheet);

// What a series keeps of a data text given to it, by whatever road (its
// collection's add, its values, x values or bubble sizes, its collection's
// category data), read as add reads it: whole rows or columns stand for
// their cells in use on `sheet` (the reference's own), and a text that
// names no cells and lists no values is refused, as are whole lines of no
// sheet and a block of a sheet the book does not have.
struct SeriesData {
    std::string text;  // as the series keeps it
    int64_t count;     // the values it plots
};
SeriesData series_data(const std::string& reference, const engine::Worksheet* sheet);

// The number of values a series' data reference holds as it reads now: the
// cells of a block (of whole lines, those in use on `sheet`, none without
// one), else the values of a list.
int64_t value_count(const std::string& reference, const engine::Worksheet* sheet);
// Whether the reference is a block of whole rows or columns, which alone
// reads a sheet to be counted.
bool names_whole_lines(const std::string& reference);

// A series has a point per value of its data reference as it reads now:
// told again whenever something other than its setter rewrites it.
void recount_points(uint64_t series);

class ElementList;
// The series of `parts` appended to a series collection's list; the position
// of the first.
int32_t append_series(ElementList& list, const std::vector<SeriesPart>& parts);

}  // namespace standin
