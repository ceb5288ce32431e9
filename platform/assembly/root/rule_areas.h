// What conditional formats, validation rules and error-check options keep
// beside their properties: the cell areas each holds and the rules of a
// format, in one store, so that a cell's rule can be found and the areas
// move with the grid whichever kind of rule holds them (rule_areas.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/cell_area.h"
#include "../../engine/formula_references.h"
#include "../../engine/vevad.h"
#include "../adapter/engine_objects.h"

namespace standin::rules {

struct RuleState {
    std::mutex mutex;
    std::map<uint64_t, std::vector<uint64_t>> conditions;       // of a conditional format, by its identity
    std::map<uint64_t, std::vector<engine::CellArea>> areas;    // of a format, a rule or an option
};
RuleState& rule_state();

// A kind of rule a sheet keeps over areas whose areas follow its cells: the
// sheet's property that holds its collection, the collection's type, and
// what a refusal calls one. Each family's own file defines its record.
struct RuleFamily {
    const char* member;
    const char* type;
    const char* called;
};
extern const RuleFamily kConditionalFormats;
extern const RuleFamily kValidationRules;

// A cell shift whose band's edge runs through an area of the family's rules
// on `grid` is refused (NotSupportedException) before anything changes, as
// a formula's reference past that edge is: the area would have to split,
// and its rule would leave the cells it was given for others. Every family
// registers it as a line edit check of its own (rule_area_moves.cpp).
void refuse_splitting_shift(const engine::Vevad& grid, const engine::LineEdit& edit, const RuleFamily& family);
template <const RuleFamily& family>
void shift_check(const engine::Vevad& grid, const engine::LineEdit& edit) {
    refuse_splitting_shift(grid, edit, family);
}

// What a format, rule or option holds now, copied under the store's lock:
// its areas, and a conditional format's rules; none for an object that
// holds none.
std::vector<engine::CellArea> held_areas(uint64_t id);
std::vector<uint64_t> format_rules(uint64_t format);

// The identity of the object a member was called on, or nullopt with the
// .NET exception raised.
std::optional<uint64_t> identity(ClrHandle self);

// Makes an object of `type_name`, lets `fill` give it what it is made from
// and appends it to the collection: its position, or -1 with the .NET
// exception raised.
int32_t append_new(ClrHandle self, const std::string& type_name, const std::function<void(ClrObject*)>& fill);
void nothing_more(ClrObject*);

// `f` over the areas of the object a member was called on, under the
// store's lock: its answer, or `fallback` with the .NET exception raised.
template <class R, class F>
R on_areas(ClrHandle self, R fallback, F&& f) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return fallback;
    return answer(fallback, [&] {
        std::lock_guard<std::mutex> lock(rule_state().mutex);
        return f(rule_state().areas[*id]);
    });
}

// The members every holder of areas answers alike.
int32_t add_area(ClrHandle self, const VariantArg* area);
ClrHandle area_at(ClrHandle self, int32_t index);
int32_t area_count(ClrHandle self);
void remove_area_at(ClrHandle self, int32_t index);
// Removes the areas that lie inside `region`: whether there were any. An
// area only partly inside is refused before anything changes.
bool remove_areas_inside(ClrHandle self, const engine::CellArea& region);
// The same over every element of a collection of formats or rules.
void remove_inside_elements(ClrHandle self, const engine::CellArea& region);
engine::CellArea one_cell(int32_t row, int32_t column);

// The boxed areas of a CellArea[] argument; false with the exception raised
// or the reader's error pending.
bool areas_of(const VariantArg* value, std::vector<engine::CellArea>& out);

}  // namespace standin::rules
