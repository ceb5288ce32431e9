// The collections of tables, table styles, slicers, timelines and ODS cell
// fields hold real elements: their add members put a new element in and
// answer its position, and the searches and copies answer from what the
// collection holds. A table made over a cell area gets one column per
// column of the area, named as a new table's columns are.
#include <string>
#include <vector>

#include "../../engine/cell_names.h"
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto_ods.h"
#include "keys/zorvex_velto_slicers.h"
#include "keys/zorvex_velto_tables.h"
#include "keys/zorvex_velto_timelines.h"

using namespace standin;

namespace {

constexpr const char* kListObjects = api::Tables::ListObjectCollection::delegate;
constexpr const char* kTableStyles = api::Tables::TableStyleCollection::delegate;
constexpr const char* kStyleElements = api::Tables::TableStyleElementCollection::delegate;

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
    if (announce(kListObjects, api::Tables::ListObjectCollection::Add_000::member, self, sr, sc, er, ec, headers)) return 0;
    return add_table(self, sr, sc, er, ec, headers);
}
int32_t tables_add_001(ClrHandle self, const PyStringArg* start, const PyStringArg* end, bool headers) {
    if (announce(kListObjects, api::Tables::ListObjectCollection::Add_001::member, self, start, end, headers)) return 0;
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
    return add_style(api::Tables::TableStyleCollection::AddTableStyle_000::member, self, name);
}
int32_t styles_add_pivot(ClrHandle self, const PyStringArg* name) {
    return add_style(api::Tables::TableStyleCollection::AddPivotTableStyle_000::member, self, name);
}
int32_t elements_add(ClrHandle self, int32_t type) {
    if (announce(kStyleElements, api::Tables::TableStyleElementCollection::Add_000::member, self, type)) return 0;
    return append_new_element(self, "Zorvex.Velto.Tables.TableStyleElement",
                              [&](ClrObject& element) { set_int(&element, "Type", type); });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::Tables::ListObjectCollection::Add_000>(tables_add_000),
            override<api::Tables::ListObjectCollection::Add_001>(tables_add_001),
            override<api::Tables::TableStyleCollection::AddTableStyle_000>(styles_add_table),
            override<api::Tables::TableStyleCollection::AddPivotTableStyle_000>(styles_add_pivot),
            override<api::Tables::TableStyleElementCollection::Add_000>(elements_add),
        };
        Lists<api::Tables::ListObjectCollection>::add_to(entries);
        Lists<api::Tables::ListColumnCollection>::add_to(entries);
        Lists<api::Tables::TableStyleCollection>::add_to(entries);
        Lists<api::Tables::TableStyleElementCollection>::add_to(entries);
        Lists<api::Timelines::TimelineCollection>::add_to(entries);
        Lists<api::Slicers::SlicerCollection>::add_to(entries);
        Lists<api::Slicers::SlicerCacheItemCollection>::add_to(entries);
        Lists<api::Ods::OdsCellFieldCollection>::add_to(entries);
        static std::vector<Behaviour> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
