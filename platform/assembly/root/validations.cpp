// A sheet's validation rules: a rule holds the cell areas it covers, so
// that the rule of a cell can be found, and a collection's areas are taken
// out cell by cell or area by area.
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "../core/logged.h"
#include "../generic/elements.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;
using namespace standin::rules;

namespace {

// Answers the calls on a sheet's validation rules, with each rule's cell areas kept outside the
// rule object, in the shared rule_state() under the rule's id. Functions named rules_ take the
// whole collection, those named rule_ a single rule. Reads and changes of the areas made here
// directly hold rule_state().mutex; the others go through the shared area helpers, such as
// on_areas. The registrar at the end puts the functions in place and hands the family of
// validation rules to follow_cells.
ClrHandle sheet_validations(ClrHandle self) { return per_sheet<api::Worksheet::get_Validations>(self); }

// The new rule is given no area here, so rule_in_cell passes over it until one is added.
int32_t rules_add(ClrHandle self) {
    return append_new(self, api::Validation::name, nothing_more);
}
int32_t rules_add_area(ClrHandle self, const VariantArg* area) {
    std::optional<engine::CellArea> given = sheet_area_of(area);
    // The area is read before anything is appended, so an argument that gives none leaves no empty
    // rule in the collection.
    if (!given) return 0;
    return append_new(self, api::Validation::name, [&](ClrObject* rule) {
        // The areas are filed under the new rule's id while append_new runs, under the same lock
        // rule_in_cell takes to read them.
        std::lock_guard<std::mutex> lock(rule_state().mutex);
        rule_state().areas[rule->id].push_back(*given);
    });
}
void rules_remove_a_cell(ClrHandle self, int32_t row, int32_t column) {
    remove_inside_elements(self, one_cell(row, column));
}
void rules_remove_area(ClrHandle self, const VariantArg* area) {
    if (!require_object(self)) return;
    std::optional<engine::CellArea> given = area_of(area);
    if (given) remove_inside_elements(self, *given);
}
// The first rule whose areas hold the cell, or null.
ClrHandle rule_in_cell(ClrHandle self, int32_t row, int32_t column) {
    ClrObject* collection = require_object(self);
    if (!collection) return nullptr;
    auto list = element_list_of(collection);
    if (!list) {
        raise_exception(engine::exception_types::kNotSupported, "The stand-in finds rules only in a collection it holds.");
        return nullptr;
    }
    engine::CellArea cell = one_cell(row, column);
    // List order decides between overlapping rules: if the first covers rows 0 to 1 and columns 0
    // to 1, and the second rows 1 to 2 and columns 1 to 2, cell (1, 1) gives the first and the
    // second is not looked at.
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle rule = list->handle_at(i);
        ClrObject* object = object_of(rule);
        bool holds = false;
        if (object) {
            // The lock is taken anew for each rule and let go before its handle is returned or
            // freed. A rule with no recorded areas gets an empty entry from the lookup and so
            // holds no cell.
            std::lock_guard<std::mutex> lock(rule_state().mutex);
            for (const engine::CellArea& a : rule_state().areas[object->id]) holds = holds || a.contains(cell);
        }
        if (holds) return rule;
        // A handle that is not returned is given back here, or each rule passed over would leak
        // one; the matching handle goes to the caller unfreed.
        if (rule) free_handle(rule);
    }
    return nullptr;
}

void rule_add_area_0(ClrHandle self, const VariantArg* area) {
    add_area(self, area);
}
void rule_add_area_1(ClrHandle self, const VariantArg* area, bool, bool) {
    add_area(self, area);
}
void rule_add_areas(ClrHandle self, const VariantArg* areas, bool, bool) {
    std::vector<engine::CellArea> read;
    // Every area is validated before the first is stored, so one bad area in the array means none
    // of them is added.
    if (!areas_of(areas, read) || !done([&] { std::for_each(read.begin(), read.end(), engine::validate_area); })) return;
    on_areas(self, 0, [&](std::vector<engine::CellArea>& held) {
        held.insert(held.end(), read.begin(), read.end());
        return 0;
    });
}
// Takes out an area the rule holds as it was added; cutting a smaller one out of
// an area is more than the stand-in does.
void remove_exact(ClrHandle self, const std::vector<engine::CellArea>& gone) {
    on_areas(self, 0, [&](std::vector<engine::CellArea>& held) {
        for (const engine::CellArea& a : gone) {
            // Only the first equal area goes, so an area added twice has to be removed twice.
            // Equality is exact: with rows 0 to 3 held, asking for rows 0 to 1 is refused.
            auto at = std::find(held.begin(), held.end(), a);
            if (at == held.end())
                engine::fail(engine::exception_types::kNotSupported, "The stand-in removes only an area the rule holds as it was added.");
            held.erase(at);
        }
        return 0;
    });
}
void rule_remove_area(ClrHandle self, const VariantArg* area) {
    if (!require_object(self)) return;
    std::optional<engine::CellArea> given = area_of(area);
    if (given) remove_exact(self, {*given});
}
void rule_remove_areas(ClrHandle self, const VariantArg* areas) {
    std::vector<engine::CellArea> read;
    if (areas_of(areas, read)) remove_exact(self, read);
}
// Unlike rule_remove_area, this does not go through remove_exact, so the cell need not equal an
// area as it was added.
void rule_remove_a_cell(ClrHandle self, int32_t row, int32_t column) {
    remove_areas_inside(self, one_cell(row, column));
}
ClrHandle rule_areas(ClrHandle self) {
    // The areas are copied out inside the callback and the array is built from the copy. The
    // optional tells a rule that could not be read (null) from one that holds no areas (an empty
    // array).
    std::optional<std::vector<engine::CellArea>> held =
        on_areas(self, std::optional<std::vector<engine::CellArea>>{},
                 [](std::vector<engine::CellArea>& areas) { return std::optional<std::vector<engine::CellArea>>(areas); });
    if (!held) return nullptr;
    auto data = std::make_shared<ArrayData>();
    data->element = generic_element(api::elements::CellArea);
    for (const engine::CellArea& a : *held) {
        data->items.emplace_back();
        data->items.back().handle = new_handle(new CellAreaObject(a));
    }
    return new_array_handle(std::move(data));
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Validations>(sheet_validations),
    logged<api::ValidationCollection::Add_000, rules_add>(),
    logged<api::ValidationCollection::Add_001, rules_add_area>(),
    logged<api::ValidationCollection::GetValidationInCell_000, rule_in_cell>(),
    logged<api::ValidationCollection::RemoveACell_000, rules_remove_a_cell>(),
    logged<api::ValidationCollection::RemoveArea_000, rules_remove_area>(),
    logged<api::Validation::AddArea_000, rule_add_area_0>(),
    logged<api::Validation::AddArea_001, rule_add_area_1>(),
    logged<api::Validation::AddAreas_000, rule_add_areas>(),
    logged<api::Validation::RemoveArea_000, rule_remove_area>(),
    logged<api::Validation::RemoveAreas_000, rule_remove_areas>(),
    logged<api::Validation::RemoveACell_000, rule_remove_a_cell>(),
    logged<api::Validation::get_Areas, rule_areas>(),
};

// Has to stay below kEntries: objects in one source file are initialised in the order they are
// defined, and the constructor reads that table.
struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        follow_cells(kValidationRules);
    }
} g_registrar;

}  // namespace

// Stands outside the unnamed namespace since its qualified name defines a constant that an
// included header declares.
const AreaFamily standin::rules::kValidationRules{api::Worksheet::get_Validations::member, api::ValidationCollection::name,
                                                  "a validation rule", held_areas, hold_areas};
