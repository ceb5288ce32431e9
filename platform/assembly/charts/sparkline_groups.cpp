// A sheet's sparkline groups and the sparklines of a group, held for real.
// A group made over a data range and a location range gets one sparkline
// per location cell, each over one row of the data (one column when the
// data is vertical); resetting a group's ranges makes its sparklines anew,
// and clearing an area takes out the sparklines, or the whole groups, that
// stand in it. A sparkline is not drawn: it knows no sheet whose cell would
// give its picture's size.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../core/list_members.h"
#include "../core/refusals.h"
#include "../../engine/line_moves.h"
#include "../../engine/reference_text.h"
#include "../root/kept_references.h"
#include "../root/line_occupants.h"
#include "../root/referenced_cells.h"
#include "../root/table_references.h"
#include "cells_in_use.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"
#include "series_ranges.h"
#include "sheet_sparklines.h"

using namespace standin;

namespace {

using api::Charts::Sparkline;
using api::Charts::SparklineCollection;
using api::Charts::SparklineGroup;
using api::Charts::SparklineGroupCollection;

// What one sparkline is drawn from and where it stands.
struct Line {
    std::string data_range;
    int32_t row;
    int32_t column;
};

// ---- the sheet of a group collection -------------------------------------------------
// Noted as a sheet hands its collection out: whole lines of a data range
// that names no sheet are that sheet's.
struct GroupSheets {
    std::mutex mutex;
    std::map<const engine::Worksheet*, std::pair<std::weak_ptr<engine::Worksheet>, uint64_t>> by_sheet;
};
GroupSheets& group_sheets() {
    static auto* g = new GroupSheets;  // sheets may go in exit-time destructors
    return *g;
}
void forget_group_sheet(const void* place) {
    std::lock_guard<std::mutex> lock(group_sheets().mutex);
    group_sheets().by_sheet.erase(static_cast<const engine::Worksheet*>(place));
}
size_t sheets_with_groups() {
    std::lock_guard<std::mutex> lock(group_sheets().mutex);
    return group_sheets().by_sheet.size();
}

// The generated getter logs the call.
ClrHandle sheet_groups(ClrHandle self) {
    ClrHandle made = generated<api::Worksheet::get_SparklineGroups>()(self);
    const auto* sheet = dynamic_cast<SheetObject*>(peek_object(self));
    const ClrObject* groups = made ? peek_object(made) : nullptr;
    if (sheet && groups) {
        note_reference_keeper(*sheet->sheet);
        std::lock_guard<std::mutex> lock(group_sheets().mutex);
        group_sheets().by_sheet[sheet->sheet.get()] = {sheet->sheet, groups->id};
    }
    return made;
}

// Each live sheet that handed out its group collection, with the collection.
std::vector<std::pair<engine::WorksheetPtr, uint64_t>> sheets_and_groups() {
    std::vector<std::pair<engine::WorksheetPtr, uint64_t>> live;
    std::lock_guard<std::mutex> lock(group_sheets().mutex);
    for (const auto& [key, entry] : group_sheets().by_sheet)
        if (engine::WorksheetPtr sheet = entry.first.lock()) live.emplace_back(sheet, entry.second);
    return live;
}

// The sheet whose collection this is, or whose collection holds this group;
// null for none.
engine::WorksheetPtr sheet_of_groups(uint64_t id) {
    const std::vector<std::pair<engine::WorksheetPtr, uint64_t>> live = sheets_and_groups();
    for (const auto& [sheet, groups] : live)
        if (groups == id) return sheet;
    for (const auto& [sheet, groups] : live)
        if (std::unique_ptr<ElementList> list = element_list_of(groups, SparklineGroupCollection::name)) {
            const std::vector<uint64_t> ids = identities(*list);
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return sheet;
        }
    return nullptr;
}

// The sheet whose groups hold this collection of sparklines; null for none.
engine::WorksheetPtr sheet_of_lines(uint64_t lines) {
    if (!lines) return nullptr;
    for (const auto& [sheet, groups] : sheets_and_groups())
        for (uint64_t group : identities(groups, SparklineGroupCollection::name))
            if (group && stored_child(group, kept<SparklineGroup::get_Sparklines>) == lines) return sheet;
    return nullptr;
}

// One sparkline's data range, given to it or to its collection's add, is
// read as a group's is, on the sheet that holds it, and kept as given.
void check_line_range(const std::string& text, const engine::WorksheetPtr& own) {
    engine::refuse_unread_formula(text, member_name<Sparkline::set_DataRange>());
    cells_to_read("data range", text, own ? own->workbook() : nullptr, own);
}

// The sparklines of a data range ("A1:C3", "Sheet2!$A$1:$C$3") over the
// cells of a location range of one row or one column: line i of the data
// (a row, or a column when the data is vertical) pairs with location cell
// i. Of whole rows or columns, only those with cells in use get one (`own`:
// the sheet of the group, whose cells a range without a sheet names). Whole
// lines along the other way ("A:C" by rows) are first clipped to the cells
// in use, as a chart clips them, and their lines in use pair with the
// location cells in order. The data is read as a chart's is, and each
// sparkline's part is written in A1 without '$' marks, so that it moves
// with the cells as a formula's references do.
std::vector<Line> lines_of(const PyStringArg* data_range, bool vertical, const engine::CellArea& location,
                           const engine::WorksheetPtr& own) {
    std::string text;
    if (!require_text(data_range, "dataRange", text)) throw PythonErrorPending{};
    engine::refuse_unread_formula(text, member_name<Sparkline::set_DataRange>());
    const ReferencedCells cells = cells_to_read("data range", text, own ? own->workbook() : nullptr, own);
    engine::reference_text::CellsText written = cells.read;
    written.r1c1 = false;
    if (written.sheet.empty()) written.qualifier.clear();
    const engine::CellArea& data = written.cells;
    engine::validate_area(location);
    if (location.row_count() != 1 && location.column_count() != 1)
        engine::fail(engine::exception_types::kArgument, "The location range must be one row or one column.");
    auto line_count = [&](const engine::CellArea& a) { return vertical ? a.column_count() : a.row_count(); };
    auto first_line = [&](const engine::CellArea& a) { return vertical ? a.start_column : a.start_row; };
    const int32_t places = location.row_count() * location.column_count();
    const bool paired = line_count(data) == places;
    std::optional<engine::CellArea> in_use;
    const bool whole = engine::reference_text::whole_lines(data);
    if (paired || whole) in_use = cells_in_use(data, cells.sheet.get(), text);
    const int32_t count = paired ? places : in_use ? line_count(*in_use) : whole ? 0 : line_count(data);
    if (count != places)
        engine::fail(engine::exception_types::kArgument, "The data range " + text + " gives " + std::to_string(count) +
                                                             " sparklines for " + std::to_string(places) + " location cells.");
    std::vector<Line> out;
    if (!in_use) return out;
    // The location cell of the first line in use: its place among the data's
    // lines where they pair one to one, the first cell where they were clipped.
    const int32_t skipped = paired ? first_line(*in_use) - first_line(data) : 0;
    const bool across = location.row_count() == 1;
    for (int32_t i = 0; i < line_count(*in_use); ++i) {
        engine::CellArea part = *in_use;
        if (vertical) part.start_column = part.end_column = in_use->start_column + i;
        else part.start_row = part.end_row = in_use->start_row + i;
        const int32_t cell = skipped + i;
        out.push_back({engine::reference_text::written_cells(written, part, false), location.start_row + (across ? 0 : cell),
                       location.start_column + (across ? cell : 0)});
    }
    return out;
}

void fill_line(ClrObject& sparkline, const std::string& data_range, int32_t row, int32_t column) {
    std::u16string units = to_utf16(data_range);
    PyStringArg text{static_cast<int32_t>(units.size()), 2, units.data()};
    set_string(&sparkline, kept<Sparkline::set_DataRange>, &text);
    set_int(&sparkline, kept<Sparkline::get_Row>, row);
    set_int(&sparkline, kept<Sparkline::get_Column>, column);
}

// The group's one collection of sparklines, whichever property reads it.
ClrHandle lines_handle(const ClrObject& group) { return get_child(&group, kept<SparklineGroup::get_Sparklines>, SparklineCollection::name); }

// Replaces the group's sparklines with `lines`.
void put_lines(const ClrObject& group, const std::vector<Line>& lines) {
    ClrHandle handle = lines_handle(group);
    std::unique_ptr<ElementList> list = element_list_of(handle);
    free_handle(handle);
    if (!list) throw PythonErrorPending{};
    while (list->count() > 0)
        if (!list->erase(list->count() - 1)) throw PythonErrorPending{};
    for (const Line& line : lines)
        append_constructed(*list, Sparkline::name, [&](ClrObject* made) { fill_line(*made, line.data_range, line.row, line.column); });
}

std::optional<engine::CellArea> required_area(const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    if (!area) throw PythonErrorPending{};
    return area;
}

// ---- the group collection ---------------------------------------------------------------
int32_t add_empty(ClrHandle self, int32_t type) {
    return append_new_element(self, SparklineGroup::name, [&](ClrObject& group) { set_int(&group, kept<SparklineGroup::set_Type>, type); });
}
int32_t add_over(ClrHandle self, int32_t type, const PyStringArg* data_range, bool vertical, const VariantArg* location) {
    return answer(0, [&] {
        // Everything that can refuse is checked before the group is made.
        const ClrObject* groups = peek_object(self);
        std::vector<Line> lines = lines_of(data_range, vertical, *required_area(location),
                                           groups ? sheet_of_groups(groups->id) : nullptr);
        return append_new_element(self, SparklineGroup::name, [&](ClrObject& group) {
            set_int(&group, kept<SparklineGroup::set_Type>, type);
            put_lines(group, lines);
        });
    });
}

// Each group's sparklines whose cell lies in the area.
template <class F>
void in_area(ElementList& groups, const VariantArg* value, F&& found) {
    const engine::CellArea area = *required_area(value);
    for (int32_t g = groups.count() - 1; g >= 0; --g) {
        ClrHandle group = groups.handle_at(g);
        if (!group) continue;  // a null put into the list
        ClrHandle lines = lines_handle(*object_of(group));
        free_handle(group);
        std::unique_ptr<ElementList> list = element_list_of(lines);
        free_handle(lines);
        if (!list) throw PythonErrorPending{};
        std::vector<int32_t> inside;
        for (int32_t i = 0; i < list->count(); ++i) {
            ClrHandle line = list->handle_at(i);
            const ClrObject* o = object_of(line);
            if (o && area.contains(int32_t(get_int(o, kept<Sparkline::get_Row>)), int32_t(get_int(o, kept<Sparkline::get_Column>)))) inside.push_back(i);
            if (line) free_handle(line);
        }
        if (!inside.empty() && !found(groups, g, *list, inside)) throw PythonErrorPending{};
    }
}
void clear_lines(ElementList& groups, const VariantArg* area) {
    in_area(groups, area, [](ElementList&, int32_t, ElementList& lines, const std::vector<int32_t>& inside) {
        for (auto at = inside.rbegin(); at != inside.rend(); ++at)
            if (!lines.erase(*at)) return false;
        return true;
    });
}
void clear_groups(ElementList& groups, const VariantArg* area) {
    in_area(groups, area, [](ElementList& groups, int32_t g, ElementList&, const std::vector<int32_t>&) { return groups.erase(g); });
}

// ---- one group and its sparklines ------------------------------------------------------------
ClrHandle group_lines(ClrObject* group) { return lines_handle(*group); }

void reset_ranges(ClrObject* group, const PyStringArg* data_range, bool vertical, const VariantArg* location) {
    answer_void([&] { put_lines(*group, lines_of(data_range, vertical, *required_area(location), sheet_of_groups(group->id))); });
}

int32_t add_line(ClrHandle self, const PyStringArg* data_range, int32_t row, int32_t column) {
    std::string text;
    if (!require_text(data_range, "dataRange", text)) return 0;
    return answer(0, [&] {
        const ClrObject* lines = peek_object(self);
        check_line_range(text, lines ? sheet_of_lines(lines->id) : nullptr);
        engine::validate_area({row, column, row, column});
        return append_new_element(self, Sparkline::name, [&](ClrObject& line) { fill_line(line, text, row, column); });
    });
}

void set_line_range(ClrObject* line, const PyStringArg* value) {
    answer_void([&] {
        if (std::optional<std::string> text = text_of(value)) check_line_range(*text, sheet_of_lines(holder_of(line->id)));
        set_string(line, kept<Sparkline::set_DataRange>, value);
    });
}

constexpr char kNotDrawn[] = "The stand-in does not draw a sparkline as a picture.";
// ---- following the cells ---------------------------------------------------------------------
// Where a sparkline stands after the edit: nothing when its cell goes.
std::optional<engine::CellPosition> moved_place(engine::CellPosition cell, const engine::ReferenceEdit& edit) {
    if (edit.kind == engine::ReferenceEdit::Kind::Lines) return engine::moved_cell(cell, edit.lines);
    const engine::AreaMove& m = edit.move;
    if (edit.kind == engine::ReferenceEdit::Kind::Move && m.from.contains(cell.row, cell.column))
        return engine::CellPosition{cell.row + m.row - m.from.start_row, cell.column + m.column - m.from.start_column};
    return cell;
}

// A sheet's sparklines read their data through references and stand at
// cells: both move with the cells, and the data follows a renamed sheet,
// whenever the formulas of cells do.
void lines_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    for (const engine::Worksheet* keeper : keepers_beside(edited)) {
        const uint64_t sheet = kept_sheet_identity(keeper->vevad());
        const uint64_t groups_id = sheet ? stored_child(sheet, kept<api::Worksheet::get_SparklineGroups>) : 0;
        std::unique_ptr<ElementList> groups = groups_id ? element_list_of(groups_id, SparklineGroupCollection::name) : nullptr;
        if (!groups) continue;
        for (uint64_t group : identities(*groups)) {
            const uint64_t lines_id = group ? stored_child(group, kept<SparklineGroup::get_Sparklines>) : 0;
            std::unique_ptr<ElementList> lines = lines_id ? element_list_of(lines_id, SparklineCollection::name) : nullptr;
            if (!lines) continue;
            const std::vector<uint64_t> ids = identities(*lines);
            for (size_t i = ids.size(); i-- > 0;) {
                if (!ids[i]) continue;
                edit_kept_text(ids[i], kept<Sparkline::set_DataRange>, edit, edited, *keeper, KeptText::block);
                if (keeper != &edited) continue;
                const engine::CellPosition cell{int32_t(stored_int(ids[i], kept<Sparkline::get_Row>)),
                                                int32_t(stored_int(ids[i], kept<Sparkline::get_Column>))};
                std::optional<engine::CellPosition> to = moved_place(cell, edit);
                if (!to) {
                    lines->erase(static_cast<int32_t>(i));
                    continue;
                }
                store_int(ids[i], kept<Sparkline::get_Row>, to->row);
                store_int(ids[i], kept<Sparkline::get_Column>, to->column);
            }
        }
    }
}

// The data ranges of a sheet's sparklines.
void read_line_ranges(const engine::Worksheet& sheet, const KeptReferenceVisit& visit) {
    for (uint64_t line : sheet_sparklines(sheet)) visit(line, kept<Sparkline::set_DataRange>);
}

// A sparkline is drawn in its cell, which shows it as it would a value.
void sparkline_lines(const engine::Worksheet& sheet, bool rows, std::vector<LineSpan>& spans) {
    for (uint64_t line : sheet_sparklines(sheet)) {
        const int32_t at = int32_t(stored_int(line, rows ? kept<Sparkline::get_Row> : kept<Sparkline::get_Column>));
        spans.push_back({at, at});
    }
}

}  // namespace

std::vector<uint64_t> standin::sheet_sparklines(const engine::Worksheet& sheet) {
    const uint64_t id = kept_sheet_identity(sheet.vevad());
    std::vector<uint64_t> out;
    for (uint64_t group : identities(id ? stored_child(id, kept<api::Worksheet::get_SparklineGroups>) : 0,
                                     SparklineGroupCollection::name))
        for (uint64_t line : identities(group ? stored_child(group, kept<SparklineGroup::get_Sparklines>) : 0,
                                        SparklineCollection::name))
            if (line) out.push_back(line);
    return out;
}

namespace {

struct Registrar {
    Registrar() {
        engine::add_reference_edit_observer(lines_follow_edit);
        add_kept_reference_reader(read_line_ranges);
        add_line_occupant({false, sparkline_lines});
        std::vector<Behaviour> entries = {
            override<api::Worksheet::get_SparklineGroups>(sheet_groups),
            refuse<Sparkline::ToImage_000, kNotDrawn>(),
            refuse<Sparkline::ToImage_001, kNotDrawn>(),
            logged<SparklineGroupCollection::Add_000, add_empty>(),
            logged<SparklineGroupCollection::Add_001, add_over>(),
            logged<SparklineGroupCollection::ClearSparklines_000, clear_lines>(),
            logged<SparklineGroupCollection::ClearSparklineGroups_000, clear_groups>(),
            logged<SparklineGroup::get_Sparklines, group_lines>(),
            logged<SparklineGroup::get_SparklineCollection, group_lines>(),
            logged<SparklineGroup::ResetRanges_000, reset_ranges>(),
            logged<SparklineCollection::Add_000, add_line>(),
            logged<Sparkline::set_DataRange, set_line_range>(),
        };
        Lists<SparklineGroupCollection>::add_to(entries);
        Lists<SparklineGroupCollection>::add_capacity_to(entries);
        Lists<SparklineCollection>::add_to(entries);
        Lists<SparklineCollection>::add_capacity_to(entries);
        register_behaviour(entries);
        add_place_keeper({&forget_group_sheet, &sheets_with_groups});
    }
} g_registrar;

}  // namespace
