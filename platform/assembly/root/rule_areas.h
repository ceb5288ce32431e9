// What conditional formats, validation rules, error-check options and edit
// ranges keep beside their properties: the cell areas each holds and the
// rules of a format, in one store, so that a cell's rule can be found and
// the areas move with the grid whichever kind of element holds them
// (rule_areas.cpp).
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
#include "followed_areas.h"

namespace standin::rules {

struct RuleState {
    std::mutex mutex;
    std::map<uint64_t, std::vector<uint64_t>> conditions;       // of a conditional format, by its identity
    std::map<uint64_t, std::vector<engine::CellArea>> areas;    // of a format, a rule, an option or an edit range
};
RuleState& rule_state();

// The kinds of rule a sheet keeps over areas that follow its cells, each
// defined and put on that road by its own file; a copy of cells refuses
// them both (refuse_copying_rules).
extern const AreaFamily kConditionalFormats;
extern const AreaFamily kValidationRules;

// What a format, rule or option holds now, copied under the store's lock:
// its areas, and a conditional format's rules; none for an object that
// holds none.
std::vector<engine::CellArea> held_areas(uint64_t id);
std::vector<uint64_t> format_rules(uint64_t format);
// The areas a format or rule holds from now on: what the road its areas
// follow hands back.
void hold_areas(uint64_t id, const std::vector<engine::CellArea>& areas);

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
