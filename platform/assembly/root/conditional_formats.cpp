// A sheet's conditional formats: each holds its rules, which take their
// priorities in the order they are added on their sheet and are read
// through the indexer (which ends at the first position out of range), and
// its cell areas, which live in the store every rule's areas share.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/elements.h"
#include "../generic/lists.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "table_references.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;
using namespace standin::rules;

namespace {

constexpr const char* kCondition = api::FormatCondition::name;

ClrHandle sheet_formats(ClrHandle self) { return per_sheet<api::Worksheet::get_ConditionalFormattings>(self); }

// Rules take their priorities in the order they are added on their sheet:
// a format keeps the sheet list it was added to, which counts the rules.
constexpr PrivateSlot kFormatList("format list");
constexpr PrivateSlot kRulesAdded("rules added");

int32_t formats_add(ClrHandle self) {
    std::optional<uint64_t> list = identity(self);
    if (!list) return 0;
    return append_new(self, api::FormatConditionCollection::name,
                      [&](ClrObject* format) { store_int(format->id, kFormatList, static_cast<int64_t>(*list)); });
}

// The next priority of the sheet (or of a format on none) of the format `id`.
int32_t next_priority(uint64_t id) {
    int64_t list = stored_int(id, kFormatList);
    uint64_t counter = list ? static_cast<uint64_t>(list) : id;
    int64_t added = stored_int(counter, kRulesAdded) + 1;
    store_int(counter, kRulesAdded, added);
    return static_cast<int32_t>(added);
}

void formats_remove_area(ClrHandle self, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    answer_void([&] { remove_inside_elements(self, engine::CellArea::of_size(row, column, rows, columns)); });
}

// A new rule at the end of the format's rules: its position.
int32_t new_condition(ClrHandle self, int32_t type, std::optional<int32_t> op, const PyStringArg* f1, const PyStringArg* f2) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return 0;
    ClrObject rule(kCondition);
    tie_identity(rule.id, *id);
    set_int(&rule, kept<api::FormatCondition::get_Type>, type);
    set_int(&rule, kept<api::FormatCondition::get_Priority>, next_priority(*id));
    if (op) {
        set_int(&rule, kept<api::FormatCondition::get_Operator>, *op);
        set_string(&rule, kept<api::FormatCondition::get_Formula1>, f1);
        set_string(&rule, kept<api::FormatCondition::get_Formula2>, f2);
    }
    std::lock_guard<std::mutex> lock(rule_state().mutex);
    auto& rules = rule_state().conditions[*id];
    rules.push_back(rule.id);
    return static_cast<int32_t>(rules.size()) - 1;
}
// Both formulas are read before the rule is made: one that the engine
// cannot follow adds nothing.
void check_formulas(const PyStringArg* f1, const PyStringArg* f2) {
    check_reference_text(f1, member_name<api::FormatCondition::set_Formula1>());
    check_reference_text(f2, member_name<api::FormatCondition::set_Formula2>());
}
int32_t add_condition_0(ClrHandle self, int32_t type, int32_t op, const PyStringArg* f1, const PyStringArg* f2) {
    return answer(0, [&] {
        check_formulas(f1, f2);
        return new_condition(self, type, op, f1, f2);
    });
}
int32_t add_condition_1(ClrHandle self, int32_t type) {
    return new_condition(self, type, std::nullopt, nullptr, nullptr);
}
void remove_condition(ClrHandle self, int32_t index) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return;
    answer_void([&] {
        std::lock_guard<std::mutex> lock(rule_state().mutex);
        auto& rules = rule_state().conditions[*id];
        if (index < 0 || size_t(index) >= rules.size()) engine::fail_out_of_range("index");
        rules.erase(rules.begin() + index);
    });
}
int32_t condition_count(ClrHandle self) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return 0;
    std::lock_guard<std::mutex> lock(rule_state().mutex);
    return static_cast<int32_t>(rule_state().conditions[*id].size());
}
// The module hands negative positions on unchanged: they are out of range here.
int32_t condition_item(ClrObject* format, int32_t index, ClrHandle* element) {
    using Item = api::FormatConditionCollection::btp_SqGetItem;
    int32_t steered = 0;
    if (take_answer<Item>(steered)) return steered;
    uint64_t rule;
    {
        std::lock_guard<std::mutex> lock(rule_state().mutex);
        auto& rules = rule_state().conditions[format->id];
        if (index < 0 || size_t(index) >= rules.size()) return 2;
        rule = rules[size_t(index)];
    }
    *element = handle_to(rule, kCondition);
    return 0;
}
int32_t format_add_area(ClrHandle self, const VariantArg* area) {
    return add_area(self, area);
}
ClrHandle format_cell_area(ClrHandle self, int32_t index) {
    return area_at(self, index);
}
int32_t format_range_count(ClrHandle self) {
    return area_count(self);
}
void format_remove_area_at(ClrHandle self, int32_t index) {
    remove_area_at(self, index);
}
bool format_remove_region(ClrHandle self, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return answer(false, [&] { return remove_areas_inside(self, engine::CellArea::of_size(row, column, rows, columns)); });
}
// An area and a rule at once: the positions of both, as an int[].
ClrHandle format_add(ClrHandle self, const VariantArg* area, int32_t type, int32_t op, const PyStringArg* f1, const PyStringArg* f2) {
    if (!require_object(self)) return nullptr;
    std::optional<engine::CellArea> given = sheet_area_of(area);
    if (!given || !answer(false, [&] {
            check_formulas(f1, f2);
            return true;
        }))
        return nullptr;
    int32_t area_index = on_areas(self, 0, [&](std::vector<engine::CellArea>& areas) {
        areas.push_back(*given);
        return static_cast<int32_t>(areas.size()) - 1;
    });
    int32_t rule_index = new_condition(self, type, op, f1, f2);
    ClrHandle array = new_typed_array(*generic_element(api::elements::Int32), 2);
    auto& slots = static_cast<TypedArray*>(object_of(array))->data->items;
    slots[0].integer = area_index;
    slots[1].integer = rule_index;
    return array;
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_ConditionalFormattings>(sheet_formats),
    logged<api::ConditionalFormattingCollection::Add_000, formats_add>(),
    logged<api::ConditionalFormattingCollection::RemoveArea_000, formats_remove_area>(),
    logged<api::FormatConditionCollection::AddCondition_000, add_condition_0>(),
    logged<api::FormatConditionCollection::AddCondition_001, add_condition_1>(),
    logged<api::FormatCondition::set_Formula1, set_reference_text<api::FormatCondition::set_Formula1>>(),
    logged<api::FormatCondition::set_Formula2, set_reference_text<api::FormatCondition::set_Formula2>>(),
    logged<api::FormatConditionCollection::RemoveCondition_000, remove_condition>(),
    logged<api::FormatConditionCollection::get_Count, condition_count>(),
    logged<api::FormatConditionCollection::btp_SqGetItem, condition_item, 1>(),
    logged<api::FormatConditionCollection::AddArea_000, format_add_area>(),
    logged<api::FormatConditionCollection::GetCellArea_000, format_cell_area>(),
    logged<api::FormatConditionCollection::get_RangeCount, format_range_count>(),
    logged<api::FormatConditionCollection::RemoveArea_000, format_remove_area_at>(),
    logged<api::FormatConditionCollection::RemoveArea_001, format_remove_region>(),
    logged<api::FormatConditionCollection::Add_000, format_add>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        follow_cells(kConditionalFormats);
    }
} g_registrar;

}  // namespace

const AreaFamily standin::rules::kConditionalFormats{api::Worksheet::get_ConditionalFormattings::member,
                                                    api::ConditionalFormattingCollection::name, "a conditional format",
                                                    held_areas, hold_areas};
