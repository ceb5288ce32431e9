// Calculated fields and items. A calculated field becomes a base field of
// its table after the source's columns, with no items of its own, and goes
// to the data area when asked (the form without the flag always asks); a
// calculated item goes after the items of its field. Each keeps its
// formula, which the formula readers of the field and the item answer.
#include <algorithm>

#include "../core/logged.h"
#include "pivot_state.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using S = const PyStringArg*;
using api::Pivot::PivotField;
using api::Pivot::PivotItem;
using api::Pivot::PivotTable;

// The rule a calculated item was added with: the item describes no property of it.
constexpr PrivateSlot kItemFormula("Formula");

void add_field(ClrObject* self, S name, S formula, bool drag_to_data) {
    on_table(self, 0, [&](Table& t) {
        std::string text = required_name(name, "name");
        std::string rule = required_name(formula, "formula");
        if (std::find(t.names.begin(), t.names.end(), text) != t.names.end())
            engine::fail(engine::exception_types::kArgument, "The pivot table already has a field named '" + text + "'.");
        uint64_t field = new_field(t, text, rule);
        size_t base = t.names.size() - 1;
        state().fields[field] = {t.id, base};
        if (drag_to_data) place(t, kDataArea, static_cast<int32_t>(base));
        return 0;
    });
}

void add_field_to_data(ClrObject* self, S name, S formula) { add_field(self, name, formula, true); }

void add_item(ClrObject* self, S name, S formula) {
    on_field(self, 0, [&](Table& t, size_t base) {
        if (t.calculated(base))
            engine::fail(engine::exception_types::kArgument, "The calculated field '" + t.names[base] + "' has no items.");
        std::string text = required_name(name, "name");
        std::string rule = required_name(formula, "formula");
        std::vector<uint64_t>& items = t.item_ids[base];
        std::u16string units = to_utf16(text);
        for (uint64_t item : items)
            if (stored_text(item, kept<PivotItem::get_Name>) == units)
                engine::fail(engine::exception_types::kArgument, "The field '" + t.names[base] + "' already has an item named '" + text + "'.");
        uint64_t item = new_item(t.field_ids[base], text, items.size(), 0);
        store_int(item, kept<PivotItem::get_IsCalculatedItem>, 1);
        store_int(item, kept<PivotItem::set_IsFormula>, 1);
        store_text(item, kItemFormula, to_utf16(rule));
        items.push_back(item);
        return 0;
    });
}

// The formula of a calculated field (None for a column of the source); a
// field of no table the stand-in built has none.
ClrPyObject field_formula(ClrObject* field) {
    std::string formula;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto owner = state().fields.find(field->id);
        if (owner != state().fields.end()) {
            auto table = state().tables.find(owner->second.first);
            if (table != state().tables.end() && table->second.calculated(owner->second.second))
                formula = table->second.formulas[owner->second.second];
        }
    }
    return formula.empty() ? none() : py_text(formula);
}

ClrPyObject item_formula(ClrObject* item) {
    return get_string(item, kItemFormula);
}

const std::vector<Behaviour> kEntries = {
    logged<PivotTable::AddCalculatedField_000, add_field>(),
    logged<PivotTable::AddCalculatedField_001, add_field_to_data>(),
    logged<PivotField::AddCalculatedItem_000, add_item>(),
    logged<PivotField::GetCalculatedFieldFormula_000, field_formula>(),
    logged<PivotField::GetFormula_000, field_formula>(),
    logged<PivotItem::GetFormula_000, item_formula>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
