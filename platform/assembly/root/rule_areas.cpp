// The store of what conditional formats, validation rules, error-check
// options and edit ranges keep beside their properties, which goes and is
// copied with them, and the members that read and change the cell areas
// they hold.
#include "rule_areas.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../core/logged.h"
#include "../generic/elements.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace standin::rules {

RuleState& rule_state() {
    static auto* s = new RuleState;
    return *s;
}

namespace {
template <class T>
std::vector<T> held(const std::map<uint64_t, std::vector<T>>& store, uint64_t id) {
    std::lock_guard<std::mutex> lock(rule_state().mutex);
    auto found = store.find(id);
    return found == store.end() ? std::vector<T>{} : found->second;
}
}  // namespace

std::vector<engine::CellArea> held_areas(uint64_t id) { return held(rule_state().areas, id); }

std::vector<uint64_t> format_rules(uint64_t format) { return held(rule_state().conditions, format); }

void hold_areas(uint64_t id, const std::vector<engine::CellArea>& areas) {
    std::lock_guard<std::mutex> lock(rule_state().mutex);
    rule_state().areas[id] = areas;
}

std::optional<uint64_t> identity(ClrHandle self) {
    ClrObject* object = require_object(self);
    if (!object) return std::nullopt;
    return object->id;
}

int32_t append_new(ClrHandle self, const std::string& type_name, const std::function<void(ClrObject*)>& fill) {
    ClrObject* collection = require_object(self);
    if (!collection) return -1;
    ClrHandle made = construct(type_name);
    int32_t at = answer(-1, [&] {
        auto list = element_list_of(collection);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        fill(object_of(made));
        int32_t end = list->count();
        if (!list->insert(end, made)) throw PythonErrorPending{};
        return end;
    });
    free_handle(made);
    return at;
}
void nothing_more(ClrObject*) {}

int32_t add_area(ClrHandle self, const VariantArg* area) {
    std::optional<engine::CellArea> given = sheet_area_of(area);
    if (!given) return 0;
    return on_areas(self, 0, [&](std::vector<engine::CellArea>& areas) {
        areas.push_back(*given);
        return static_cast<int32_t>(areas.size()) - 1;
    });
}
ClrHandle area_at(ClrHandle self, int32_t index) {
    std::optional<engine::CellArea> found = on_areas(self, std::optional<engine::CellArea>{},
                                                     [&](std::vector<engine::CellArea>& areas) {
                                                         if (index < 0 || size_t(index) >= areas.size())
                                                             engine::fail_out_of_range("index");
                                                         return std::optional<engine::CellArea>(areas[size_t(index)]);
                                                     });
    return found ? new_handle(new CellAreaObject(*found)) : nullptr;
}
int32_t area_count(ClrHandle self) {
    return on_areas(self, 0, [](std::vector<engine::CellArea>& areas) { return static_cast<int32_t>(areas.size()); });
}
void remove_area_at(ClrHandle self, int32_t index) {
    on_areas(self, 0, [&](std::vector<engine::CellArea>& areas) {
        if (index < 0 || size_t(index) >= areas.size()) engine::fail_out_of_range("index");
        areas.erase(areas.begin() + index);
        return 0;
    });
}
namespace {

// An area only partly inside `region` would have to be cut, which the
// stand-in does not do: it refuses before anything changes.
void refuse_cuts(const std::vector<engine::CellArea>& areas, const engine::CellArea& region) {
    for (const engine::CellArea& a : areas)
        if (a.intersects(region) && !region.contains(a))
            engine::fail(engine::exception_types::kNotSupported, "The stand-in removes only areas that lie wholly inside the given one.");
}
// Removes the areas that lie inside `region`: whether there were any.
bool drop_inside(std::vector<engine::CellArea>& areas, const engine::CellArea& region) {
    size_t before = areas.size();
    areas.erase(std::remove_if(areas.begin(), areas.end(), [&](const engine::CellArea& a) { return region.contains(a); }),
                areas.end());
    return areas.size() != before;
}
}  // namespace

bool remove_areas_inside(ClrHandle self, const engine::CellArea& region) {
    return on_areas(self, false, [&](std::vector<engine::CellArea>& areas) {
        refuse_cuts(areas, region);
        return drop_inside(areas, region);
    });
}
// The same over every element of a collection of formats or rules.
void remove_inside_elements(ClrHandle self, const engine::CellArea& region) {
    ClrObject* collection = require_object(self);
    if (!collection) return;
    answer_void([&] {
        auto list = element_list_of(collection);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in removes areas only in a collection it holds.");
        std::vector<uint64_t> ids;
        for (int32_t i = 0; i < list->count(); ++i) {
            ClrHandle element = list->handle_at(i);
            if (ClrObject* object = object_of(element)) ids.push_back(object->id);
            if (element) free_handle(element);
        }
        std::lock_guard<std::mutex> lock(rule_state().mutex);
        for (uint64_t id : ids) refuse_cuts(rule_state().areas[id], region);
        for (uint64_t id : ids) drop_inside(rule_state().areas[id], region);
    });
}
engine::CellArea one_cell(int32_t row, int32_t column) { return engine::CellArea::create(row, column, row, column); }

// The boxed areas of a CellArea[] argument; false with the exception raised
// or the reader's error pending.
bool areas_of(const VariantArg* value, std::vector<engine::CellArea>& out) {
    std::vector<Slot> slots;
    bool is_null = false;
    if (!read_array_argument(*generic_element(api::elements::CellArea), value, slots, is_null)) return false;
    if (is_null) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'areas')");
        return false;
    }
    for (const Slot& slot : slots) {
        auto* box = dynamic_cast<CellAreaObject*>(object_of(slot.handle));
        if (!box) {
            raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'areas')");
            return false;
        }
        out.push_back(box->area);
    }
    return true;
}

}  // namespace standin::rules

namespace {

using namespace standin::rules;

// What a format, a rule, an option or an edit range kept goes with it.
void forget(uint64_t id) {
    RuleState& s = rule_state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.conditions.erase(id);
    s.areas.erase(id);
}

// A copied format, rule, validation, option or edit range keeps its own
// areas, and a format copies of its rules, tied to it.
void copy_kept(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) {
    RuleState& s = rule_state();
    std::vector<uint64_t> rules;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (auto it = s.areas.find(from); it != s.areas.end()) s.areas[to] = it->second;
        if (auto it = s.conditions.find(from); it != s.conditions.end()) rules = it->second;
        else return;
    }
    for (uint64_t& rule : rules) tie_identity(rule = copy(rule), to);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.conditions[to] = std::move(rules);
}

struct Registrar {
    Registrar() {
        add_release_hook(&forget);
        add_copy_hook(&copy_kept);
    }
} g_registrar;

}  // namespace
