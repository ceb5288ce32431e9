// The collections of tables, table styles, slicers, timelines and of the
// pivot tables' filters and formats hold real elements: their add members
// put a new element in and answer its position, the searches and copies
// answer from what the collection holds, and a pivot table's filters of
// one field are cleared together. A table made over a cell area gets one
// column per column of the area, named as a new table's columns are.
#include <string>
#include <vector>

#include "../engine/cell_names.h"
#include "engine_objects.h"
#include "generic_lists.h"
#include "list_members.h"

using namespace standin;

namespace {

#define ZVX_TABLES "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Tables."
#define ZVX_PIVOT "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Pivot."
constexpr char kListObjects[] = ZVX_TABLES "WrpCs_ListObje_B1D7D8E2";
constexpr char kListColumns[] = ZVX_TABLES "WrpCs_ListColu_EA7FD9BD";
constexpr char kTableStyles[] = ZVX_TABLES "WrpCs_TableSty_FFE9226C";
constexpr char kStyleElements[] = ZVX_TABLES "WrpCs_TableSty_61295315";
constexpr char kTimelines[] = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Timelines.WrpCs_Timeline_A8D8FCE0";
constexpr char kSlicers[] = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Slicers.WrpCs_SlicerCo_1866712B";
constexpr char kCacheItems[] = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Slicers.WrpCs_SlicerCa_112FC00D";
constexpr char kPivotFilters[] = ZVX_PIVOT "WrpCs_PivotFil_AB7DC2E9";
constexpr char kPivotFormats[] = ZVX_PIVOT "WrpCs_PivotTab_BE05F747";
constexpr char kAreaFilters[] = ZVX_PIVOT "WrpCs_PivotAre_846D8A93";
constexpr char kFormatConditions[] = ZVX_PIVOT "WrpCs_PivotFor_0B3D8250";
#undef ZVX_TABLES
#undef ZVX_PIVOT

// ---- tables -------------------------------------------------------------------------
int32_t add_table(ClrHandle self, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column,
                  bool has_headers) {
    if (start_row < 0 || start_column < 0 || end_row < start_row || end_column < start_column) {
        raise_exception("System.ArgumentException", "The table's area is no cell area.");
        return 0;
    }
    return append_new_element(self, "Zorvex.Velto.Tables.ListObject", [&](ClrObject& table) {
        const std::pair<const char*, int32_t> place[] = {
            {"StartRow", start_row}, {"StartColumn", start_column}, {"EndRow", end_row}, {"EndColumn", end_column}};
        for (const auto& [name, value] : place) set_int(&table, name, value);
        set_int(&table, "ShowHeaderRow", has_headers);
        ClrHandle columns = get_child(&table, "ListColumns", "Zorvex.Velto.Tables.ListColumnCollection");
        for (int32_t c = start_column; c <= end_column; ++c) {
            std::u16string name = to_utf16("Column" + std::to_string(c - start_column + 1));
            PyStringArg text{static_cast<int32_t>(name.size()), 2, name.data()};
            append_new_element(columns, "Zorvex.Velto.Tables.ListColumn",
                               [&](ClrObject& column) { set_string(&column, "Name", &text); });
        }
        free_handle(columns);
    });
}
int32_t tables_add_000(ClrHandle self, int32_t sr, int32_t sc, int32_t er, int32_t ec, bool headers) {
    if (announce(kListObjects, "call_000_Add", self, sr, sc, er, ec, headers)) return 0;
    return add_table(self, sr, sc, er, ec, headers);
}
int32_t tables_add_001(ClrHandle self, const PyStringArg* start, const PyStringArg* end, bool headers) {
    if (announce(kListObjects, "call_001_Add", self, start, end, headers)) return 0;
    std::string first, last;
    if (!require_text(start, "startCell", first) || !require_text(end, "endCell", last)) return 0;
    return answer(0, [&] {
        engine::CellPosition a = engine::cell_name_to_index(first), b = engine::cell_name_to_index(last);
        return add_table(self, a.row, a.column, b.row, b.column, headers);
    });
}

// ---- styles --------------------------------------------------------------------------
int32_t add_style(const char* member, ClrHandle self, const PyStringArg* name) {
    if (announce(kTableStyles, member, self, name)) return 0;
    std::string text;
    if (!require_text(name, "name", text)) return 0;
    return append_new_element(self, "Zorvex.Velto.Tables.TableStyle",
                              [&](ClrObject& style) { set_string(&style, "Name", name); });
}
int32_t styles_add_table(ClrHandle self, const PyStringArg* name) {
    return add_style("call_000_AddTableStyle", self, name);
}
int32_t styles_add_pivot(ClrHandle self, const PyStringArg* name) {
    return add_style("call_000_AddPivotTableStyle", self, name);
}
int32_t elements_add(ClrHandle self, int32_t type) {
    if (announce(kStyleElements, "call_000_Add", self, type)) return 0;
    return append_new_element(self, "Zorvex.Velto.Tables.TableStyleElement",
                              [&](ClrObject& element) { set_int(&element, "Type", type); });
}

// ---- pivot filters and formats ---------------------------------------------------------
int32_t filters_add(ClrHandle self, int32_t field_index, int32_t type) {
    if (announce(kPivotFilters, "call_000_Add", self, field_index, type)) return 0;
    return append_new_element(self, "Zorvex.Velto.Pivot.PivotFilter", [&](ClrObject& filter) {
        set_int(&filter, "FieldIndex", field_index);
        set_int(&filter, "FilterType", type);
    });
}
void filters_clear(ClrHandle self, int32_t field_index) {
    Lists<kPivotFilters>::over("call_000_ClearFilter", self, [&](ElementList& list) {
        for (int32_t i = list.count() - 1; i >= 0; --i) {
            ClrHandle filter = list.handle_at(i);
            bool of_field = get_int(object_of(filter), "FieldIndex") == field_index;
            free_handle(filter);
            if (of_field && !list.erase(i)) throw PythonErrorPending{};
        }
        return true;
    }, field_index);
}
template <const char* Delegate, const char* Type>
int32_t add_plain(ClrHandle self) {
    if (announce(Delegate, "call_000_Add", self)) return 0;
    return append_new_element(self, Type, [](ClrObject&) {});
}
constexpr char kPivotFormat[] = "Zorvex.Velto.Pivot.PivotTableFormat";
constexpr char kFormatCondition[] = "Zorvex.Velto.Pivot.PivotFormatCondition";

#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries = {
            ZVX_ENTRY(kListObjects, "call_000_Add", tables_add_000),
            ZVX_ENTRY(kListObjects, "call_001_Add", tables_add_001),
            ZVX_ENTRY(kTableStyles, "call_000_AddTableStyle", styles_add_table),
            ZVX_ENTRY(kTableStyles, "call_000_AddPivotTableStyle", styles_add_pivot),
            ZVX_ENTRY(kStyleElements, "call_000_Add", elements_add),
            ZVX_ENTRY(kPivotFilters, "call_000_Add", filters_add),
            ZVX_ENTRY(kPivotFilters, "call_000_ClearFilter", filters_clear),
            ZVX_ENTRY(kPivotFormats, "call_000_Add", (add_plain<kPivotFormats, kPivotFormat>)),
            ZVX_ENTRY(kFormatConditions, "call_000_Add", (add_plain<kFormatConditions, kFormatCondition>)),
        };
        Lists<kListObjects>::add_to(entries);
        Lists<kListColumns>::add_to(entries);
        Lists<kTableStyles>::add_to(entries);
        Lists<kStyleElements>::add_to(entries);
        Lists<kTimelines>::add_to(entries);
        Lists<kSlicers>::add_to(entries);
        Lists<kCacheItems>::add_to(entries);
        Lists<kPivotFilters>::add_to(entries);
        Lists<kPivotFormats>::add_to(entries);
        Lists<kAreaFilters>::add_to(entries);
        Lists<kFormatConditions>::add_to(entries);
        static std::vector<MemberEntry> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;
#undef ZVX_ENTRY

}  // namespace
