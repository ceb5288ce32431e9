// The pivot tables of a sheet: making and taking them out, and their
// sources. A pivot table made from a range of the sheet takes its base
// fields from the range's first row and each field's items from the
// distinct values below it; one made from another pivot table takes that
// one's fields, calculated ones included. A table keeps the
// source it was built from as its data source until another is given; the
// data source and the page fields of a consolidation keep the strings they
// were given, read from a Python list or sequence through the element
// readers.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "../core/list_members.h"
#include "../core/logged.h"
#include "../../engine/cell_names.h"
#include "../../engine/reference_text.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "pivot_fields.h"
#include "pivot_state.h"
#include "../root/sheet_collections.h"
#include "../root/kept_references.h"
#include "../root/referenced_cells.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

// ---- where the tables come from -----------------------------------------------------
ClrHandle sheet_pivot_tables(ClrHandle self) {
    ClrHandle made = per_sheet<api::Worksheet::get_PivotTables>(self);
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    ClrObject* collection = object_of(made);
    if (sheet && collection) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().sheets[collection->id] = {sheet->book, sheet->sheet};
    }
    return made;
}

// A cell's value as its cell shows it.
std::string cell_text(const engine::CellValue& value) { return engine::read_string(value); }

// One distinct value of a source column: its text, the date word when the
// cell holds a date (what the item's date-time value answers) and the
// number when it holds one.
struct ItemValue {
    std::string text;
    uint64_t date_word = 0;
    std::optional<double> number;
    bool operator==(const ItemValue& other) const { return text == other.text && date_word == other.date_word; }
};

ItemValue item_value(const engine::CellValue& value) {
    auto* date = std::get_if<engine::DateTime>(&value);
    std::optional<double> number;
    if (std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) || std::holds_alternative<double>(value))
        number = engine::read_double(value);
    return {cell_text(value), date ? date->word : 0, number};
}

constexpr int32_t kSheetSource = 1, kConsolidationSource = 4;  // PivotTableSourceType

struct Source {
    std::vector<std::string> names;
    std::vector<std::vector<ItemValue>> items;  // distinct values of each column, in order
    std::vector<std::string> formulas;          // of the calculated fields; empty for the others
    std::vector<Slot> data_source;              // the source as given
    int32_t type = kSheetSource;
};

Slot text_slot(const std::string& text) {
    Slot slot;
    slot.null_text = false;
    slot.text = to_utf16(text);
    return slot;
}

bool read_strings(const VariantArg* value, std::vector<Slot>& out, bool& is_null);

// The names in the first row of a source range ("A1:C9", "=Sheet2!$A$1:$C$9")
// and the values below them.
Source header_of(uint64_t collection, const std::string& text) {
    BookPtr book;
    engine::WorksheetPtr own;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().sheets.find(collection);
        if (found != state().sheets.end()) {
            book = found->second.first.lock();
            own = found->second.second.lock();
        }
    }
    if (!book || !own) engine::fail(engine::exception_types::kNotSupported, "The stand-in builds pivot tables only in a sheet's own collection.");
    const ReferencedCells cells = cells_to_read("source data", text, book.get(), own, "a pivot table's");
    const engine::Worksheet* sheet = cells.sheet.get();
    const engine::CellArea& area = cells.read.cells;
    if (area.row_count() < 2) engine::fail(engine::exception_types::kArgument, "The source data must be a range of at least two rows.");
    Source out;
    for (int32_t c = area.start_column; c <= area.end_column; ++c) {
        out.names.push_back(cell_text(sheet->vevad().value(area.start_row, c)));
        if (out.names.back().empty()) engine::fail(engine::exception_types::kArgument, "The pivot table field name is not valid.");
        std::vector<ItemValue> values;
        for (int32_t r = area.start_row + 1; r <= area.end_row; ++r) {
            ItemValue value = item_value(sheet->vevad().value(r, c));
            if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
        }
        out.items.push_back(std::move(values));
    }
    return out;
}

// A new pivot table at the end of the collection, with these base fields:
// its position. The table goes into the collection first, so that its
// fields and items are tied to a table that is kept.
int32_t add_table(ClrHandle self, const PyStringArg* table_name, Source source) {
    auto list = element_list_of(self);
    if (!list) throw PythonErrorPending{};
    ClrHandle made = construct(api::Pivot::PivotTable::name);
    ClrObject* table = object_of(made);
    set_string(table, kept<api::Pivot::PivotTable::set_Name>, table_name);
    const uint64_t id = table->id;
    int32_t at = list->count();
    bool put = list->insert(at, made);
    free_handle(made);
    if (!put) {
        release_identity(id);  // a refused table keeps no name
        throw PythonErrorPending{};
    }
    Table fresh;
    fresh.id = id;
    fresh.data_source = std::move(source.data_source);
    fresh.null_source = false;
    fresh.source_type = source.type;
    source.items.resize(source.names.size());
    source.formulas.resize(source.names.size());
    for (size_t i = 0; i < source.names.size(); ++i) {
        uint64_t field = new_field(fresh, source.names[i], source.formulas[i]);
        for (size_t k = 0; k < source.items[i].size(); ++k) {
            const ItemValue& value = source.items[i][k];
            fresh.item_ids[i].push_back(new_item(field, value.text, k, value.date_word, value.number));
        }
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    for (size_t i = 0; i < fresh.field_ids.size(); ++i) state().fields[fresh.field_ids[i]] = {id, i};
    state().tables[id] = std::move(fresh);
    return at;
}

// The fields of another table, its calculated ones with their formulas,
// and no items: a copy is refreshed to get them.
Source names_of_table(ClrHandle source) {
    ClrObject* other = object_of(source);
    if (!other) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'pivotTable')");
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().tables.find(other->id);
    if (found == state().tables.end()) return {};
    const Table& t = found->second;
    return {t.names, {}, t.formulas, t.data_source, t.source_type};
}

// Consolidation ranges give the fields a consolidation always has.
Source consolidation_fields(const VariantArg* ranges) {
    Source out{{"Row", "Column", "Value", "Page1"}, {}, {}, {}, kConsolidationSource};
    bool is_null = false;
    if (!read_strings(ranges, out.data_source, is_null)) throw PythonErrorPending{};
    return out;
}

// The fields of a source range, which the table keeps as it was given.
Source from_range(ClrHandle self, const PyStringArg* source) {
    std::string text = required(source, "sourceData");
    Source out = header_of(object_of(self)->id, text);
    out.data_source = {text_slot(text)};
    return out;
}

// A failed add answers -1, where the call refused before it answers 0.
template <class F>
int32_t adding(F&& make) {
    return answer(-1, std::forward<F>(make));
}

// The cell a table is laid out from must be a cell of the sheet ("E3",
// "$E$3"): a table placed off the sheet could never be shown.
void check_destination(const PyStringArg* cell, const char* parameter) {
    std::string text = required(cell, parameter);
    text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
    engine::cell_name_to_index(text);
}
void check_destination(int32_t row, int32_t column) {
    engine::check_row_index(row, "The destination row");
    engine::check_column_index(column, "The destination column");
}

// A table made by `make` once its destination is known to be on the sheet.
template <class F>
int32_t at_cell(const PyStringArg* cell, const char* parameter, F&& make) {
    return adding([&] {
        check_destination(cell, parameter);
        return make();
    });
}
template <class F>
int32_t at_place(int32_t row, int32_t column, F&& make) {
    return adding([&] {
        check_destination(row, column);
        return make();
    });
}

using S = const PyStringArg*;
using V = const VariantArg*;
int32_t add_0(ClrHandle self, S source, S cell, S name) {
    return at_cell(cell, "destCellName", [&] { return add_table(self, name, from_range(self, source)); });
}
int32_t add_1(ClrHandle self, S source, S cell, S name, bool) { return add_0(self, source, cell, name); }
int32_t add_2(ClrHandle self, S source, int32_t row, int32_t column, S name) {
    return at_place(row, column, [&] { return add_table(self, name, from_range(self, source)); });
}
int32_t add_3(ClrHandle self, S source, int32_t row, int32_t column, S name, bool) { return add_2(self, source, row, column, name); }
int32_t add_4(ClrHandle self, S source, int32_t row, int32_t column, S name, bool, bool) {
    return add_2(self, source, row, column, name);
}
int32_t add_5(ClrHandle self, S source, S cell, S name, bool, bool) {
    return at_cell(cell, "cell", [&] { return add_table(self, name, from_range(self, source)); });
}
int32_t add_6(ClrHandle self, ClrHandle table, S cell, S name) {
    return at_cell(cell, "destCellName", [&] { return add_table(self, name, names_of_table(table)); });
}
int32_t add_7(ClrHandle self, ClrHandle table, int32_t row, int32_t column, S name) {
    return at_place(row, column, [&] { return add_table(self, name, names_of_table(table)); });
}
int32_t add_8(ClrHandle self, V ranges, bool, ClrHandle, S cell, S name) {
    return at_cell(cell, "destCellName", [&] { return add_table(self, name, consolidation_fields(ranges)); });
}
int32_t add_9(ClrHandle self, V ranges, bool, ClrHandle, int32_t row, int32_t column, S name) {
    return at_place(row, column, [&] { return add_table(self, name, consolidation_fields(ranges)); });
}

// ---- taking tables out ----------------------------------------------------------------
// A table taken out of its collection is the collection's no more: it goes,
// with its fields, items, filters, formats and conditions, at once or with
// the last handle that still holds it or one of its fields. The stand-in
// lays no table out on the sheet, so whether its data is kept there changes
// no cell.
void take_out_at(ElementList& list, int32_t index) {
    if (index < 0 || index >= list.count()) fail_out_of_range("index");
    if (!list.erase(index)) throw PythonErrorPending{};  // which unties it from the collection
}

int32_t position_of(const ElementList& list, ClrHandle table) {
    ClrObject* wanted = peek_object(table);
    if (!wanted) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'pivotTable')");
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        ClrObject* found = peek_object(element);
        bool same = found && found->id == wanted->id;
        if (element) free_handle(element);
        if (same) return i;
    }
    engine::fail(engine::exception_types::kArgument, "The pivot table is not in this collection.");
}

using api::Pivot::PivotTableCollection;
void remove_table(ElementList& list, ClrHandle table) { take_out_at(list, position_of(list, table)); }
void remove_table_data(ElementList& list, ClrHandle table, bool) { remove_table(list, table); }
void remove_at(ElementList& list, int32_t index, bool) { take_out_at(list, index); }

// ---- strings handed over as arrays ---------------------------------------------------------
bool read_strings(const VariantArg* value, std::vector<Slot>& out, bool& is_null) {
    const GenericElement* strings = generic_element(api::elements::String);
    if (!strings) {
        raise_exception(engine::exception_types::kNotSupported, "The stand-in has no string arrays.");
        return false;
    }
    return read_array_argument(*strings, value, out, is_null);
}

// The table's data source: the source it was built from until another is
// set or the source is changed (the fields stay those it was built with).
void store_source(ClrObject* table, const VariantArg* value) {
    std::vector<Slot> read;
    bool is_null = false;
    if (!read_strings(value, read, is_null)) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    Table& t = state().tables[table->id];
    t.id = table->id;
    t.data_source = std::move(read);
    t.null_source = is_null;
}

ClrHandle source_array(ClrObject* table) {
    std::vector<Slot> source_items;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().tables.find(table->id);
        if (found == state().tables.end() || found->second.null_source) return nullptr;
        source_items = found->second.data_source;
    }
    ClrHandle array = new_typed_array(*generic_element(api::elements::String), 0);
    static_cast<TypedArray*>(object_of(array))->data->items = std::move(source_items);
    return array;
}

// The kind of source the table was built from.
uint8_t source_type(ClrObject* self) {
    return on_table(self, uint8_t{0}, [](Table& t) { return static_cast<uint8_t>(t.source_type); });
}

void add_page_field(ClrObject* pages, const VariantArg* value) {
    std::vector<Slot> read;
    bool is_null = false;
    if (!read_strings(value, read, is_null)) return;
    if (is_null) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'pageItems')");
        return;
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    state().pages[pages->id].push_back(std::move(read));
}

int32_t page_field_count(ClrObject* pages) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().pages.find(pages->id);
    return found == state().pages.end() ? 0 : static_cast<int32_t>(found->second.size());
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_PivotTables>(sheet_pivot_tables),
    logged<api::Pivot::PivotTableCollection::Add_000, add_0>(),
    logged<api::Pivot::PivotTableCollection::Add_001, add_1>(),
    logged<api::Pivot::PivotTableCollection::Add_002, add_2>(),
    logged<api::Pivot::PivotTableCollection::Add_003, add_3>(),
    logged<api::Pivot::PivotTableCollection::Add_004, add_4>(),
    logged<api::Pivot::PivotTableCollection::Add_005, add_5>(),
    logged<api::Pivot::PivotTableCollection::Add_006, add_6>(),
    logged<api::Pivot::PivotTableCollection::Add_007, add_7>(),
    logged<api::Pivot::PivotTableCollection::Add_008, add_8>(),
    logged<api::Pivot::PivotTableCollection::Add_009, add_9>(),
    logged<PivotTableCollection::RemovePivotTable_000, remove_table>(),
    logged<PivotTableCollection::RemovePivotTableData_000, remove_table_data>(),
    logged<PivotTableCollection::RemoveByIndex_000, take_out_at>(),
    logged<PivotTableCollection::RemoveAt_000, remove_at>(),
    logged<api::Pivot::PivotTable::get_DataSource, source_array>(),
    logged<api::Pivot::PivotTable::set_DataSource, store_source>(),
    logged<api::Pivot::PivotTable::ChangeDataSource_000, store_source>(),
    logged<api::Pivot::PivotTable::GetSource_000, source_array>(),
    logged<api::Pivot::PivotTable::get_SourceType, source_type>(),
    logged<api::Pivot::PivotPageFields::AddPageField_000, add_page_field>(),
    logged<api::Pivot::PivotPageFields::get_PageFieldCount, page_field_count>(),
};

// A pivot table is made from its source's cells and lays out its own: the
// stand-in makes none as a copy, so a sheet that holds one is not copied,
// and a sheet copied over loses its own.
const char* uncopied_tables(const engine::Worksheet& source) {
    return sheet_elements<api::Worksheet::get_PivotTables>(source, api::Pivot::PivotTableCollection::name) ? "the pivot tables" : nullptr;
}
void clear_tables(const engine::Worksheet& target) {
    empty_sheet_elements<api::Worksheet::get_PivotTables>(target, api::Pivot::PivotTableCollection::name);
}

// A table's source ranges, kept as they were given, move with the cells they
// name and follow a renamed sheet, whenever the formulas of cells do; an
// unqualified one names the table's own sheet.
void sources_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    std::vector<std::pair<uint64_t, engine::WorksheetPtr>> collections;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (const auto& [id, where] : state().sheets)
            if (engine::WorksheetPtr sheet = where.second.lock()) collections.emplace_back(id, std::move(sheet));
    }
    if (collections.empty()) return;  // as most workbooks have none, no sheet is listed
    const std::vector<const engine::Worksheet*> beside = sheets_beside(edited);
    for (const auto& [id, sheet] : collections) {
        if (std::find(beside.begin(), beside.end(), sheet.get()) == beside.end()) continue;
        std::unique_ptr<ElementList> list = element_list_of(id, api::Pivot::PivotTableCollection::name);
        if (!list) continue;
        const std::vector<uint64_t> tables = identities(*list);
        std::lock_guard<std::mutex> lock(state().mutex);
        for (uint64_t table : tables) {
            auto found = table ? state().tables.find(table) : state().tables.end();
            if (found == state().tables.end()) continue;
            for (Slot& slot : found->second.data_source) {
                if (slot.null_text) continue;
                if (std::optional<std::string> moved = edited_text(text_of(slot.text), edit, edited, *sheet, KeptText::block))
                    slot.text = to_utf16(*moved);
            }
        }
    }
}

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_sheet_copier({&uncopied_tables, nullptr, &clear_tables});
        engine::add_reference_edit_observer(sources_follow_edit);
    }
} g_registrar;

}  // namespace
