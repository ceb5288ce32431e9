// Conditional formats, validation rules and error-check options of a sheet.
// The sheet keeps one collection of each; `Add` on a collection puts a new
// element at its end and answers its position. A conditional format holds
// its rules (read through the indexer, which ends at the first position out
// of range) and its cell areas; a validation rule and an error-check option
// hold their cell areas, so that the rule of a cell can be found; removing
// an area or a cell takes out the areas that lie inside it, and the areas
// of formats and rules move with inserted and deleted lines. An icon
// set's icons and a colour scale's or icon set's thresholds are added with
// what they are made from. Built-in icons answer a small payload naming the
// set and the icon, which an icon also draws as; a data bar draws as a
// white PNG of the cell's size.
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../../engine/line_moves.h"
#include "../../engine/picture_files.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "sheet_collections.h"
#include "kept_references.h"
#include "cell_copies.h"
#include "cell_views.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kCondition = api::FormatCondition::name;
constexpr int32_t kVariantString = 3;

struct State {
    std::mutex mutex;
    std::map<uint64_t, std::vector<uint64_t>> conditions;       // of a conditional format, by its identity
    std::map<uint64_t, std::vector<engine::CellArea>> areas;    // of a format, a rule or an option
    std::map<uint64_t, std::map<int32_t, bool>> checks;         // switched check kinds of an option
};
State& state() {
    static auto* s = new State;
    return *s;
}

// What a format, a rule or an option kept goes with it.
void forget(uint64_t id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.conditions.erase(id);
    s.areas.erase(id);
    s.checks.erase(id);
}

// A copied format, rule, validation or option keeps its own areas and
// checks, and a format copies of its rules, tied to it.
void copy_kept(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) {
    // A rule's or a validation's formulas name the copy where they name the
    // source sheet.
    for (const char* formula : {kept<api::FormatCondition::get_Formula1>, kept<api::FormatCondition::get_Formula2>})
        retarget_copied_reference(to, formula);
    State& s = state();
    std::vector<uint64_t> rules;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (auto it = s.areas.find(from); it != s.areas.end()) s.areas[to] = it->second;
        if (auto it = s.checks.find(from); it != s.checks.end()) s.checks[to] = it->second;
        if (auto it = s.conditions.find(from); it != s.conditions.end()) rules = it->second;
        else return;
    }
    for (uint64_t& rule : rules) tie_identity(rule = copy(rule), to);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.conditions[to] = std::move(rules);
}

[[noreturn]] void out_of_range(const char* parameter) {
    engine::fail(engine::exception_types::kArgumentOutOfRange,
                 std::string("Index was out of range. Must be non-negative and less than the size of the collection. (Parameter '") +
                     parameter + "')");
}

// The identity of the object a member was called on, or nullopt with the
// .NET exception raised.
std::optional<uint64_t> identity(ClrHandle self) {
    ClrObject* object = require_object(self);
    if (!object) return std::nullopt;
    return object->id;
}

// Makes an object of `type_name`, lets `fill` give it what it is made from
// and appends it to the collection: its position, or -1 with the .NET
// exception raised.
template <class Fill>
int32_t append_new(ClrHandle self, const std::string& type_name, Fill&& fill) {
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

// ---- cell areas of a format, a rule or an option -------------------------------------------
template <class R, class F>
R on_areas(ClrHandle self, R fallback, F&& f) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return fallback;
    return answer(fallback, [&] {
        std::lock_guard<std::mutex> lock(state().mutex);
        return f(state().areas[*id]);
    });
}

int32_t add_area(ClrHandle self, const VariantArg* area) {
    std::optional<engine::CellArea> given = area_of(area);
    if (!given) return 0;
    return on_areas(self, 0, [&](std::vector<engine::CellArea>& areas) {
        areas.push_back(*given);
        return static_cast<int32_t>(areas.size()) - 1;
    });
}
ClrHandle area_at(ClrHandle self, int32_t index) {
    std::optional<engine::CellArea> found = on_areas(self, std::optional<engine::CellArea>{},
                                                     [&](std::vector<engine::CellArea>& areas) {
                                                         if (index < 0 || size_t(index) >= areas.size()) out_of_range("index");
                                                         return std::optional<engine::CellArea>(areas[size_t(index)]);
                                                     });
    return found ? new_handle(new CellAreaObject(*found)) : nullptr;
}
int32_t area_count(ClrHandle self) {
    return on_areas(self, 0, [](std::vector<engine::CellArea>& areas) { return static_cast<int32_t>(areas.size()); });
}
void remove_area_at(ClrHandle self, int32_t index) {
    on_areas(self, 0, [&](std::vector<engine::CellArea>& areas) {
        if (index < 0 || size_t(index) >= areas.size()) out_of_range("index");
        areas.erase(areas.begin() + index);
        return 0;
    });
}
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
        std::lock_guard<std::mutex> lock(state().mutex);
        for (uint64_t id : ids) refuse_cuts(state().areas[id], region);
        for (uint64_t id : ids) drop_inside(state().areas[id], region);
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

// ---- the sheet's collections --------------------------------------------------------------
ClrHandle sheet_validations(ClrHandle self) { return per_sheet<api::Worksheet::get_Validations>(self); }
ClrHandle sheet_error_checks(ClrHandle self) { return per_sheet<api::Worksheet::get_ErrorCheckOptions>(self); }
ClrHandle sheet_formats(ClrHandle self) { return per_sheet<api::Worksheet::get_ConditionalFormattings>(self); }

// ---- conditional formats -------------------------------------------------------------------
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
    std::lock_guard<std::mutex> lock(state().mutex);
    auto& rules = state().conditions[*id];
    rules.push_back(rule.id);
    return static_cast<int32_t>(rules.size()) - 1;
}
int32_t add_condition_0(ClrHandle self, int32_t type, int32_t op, const PyStringArg* f1, const PyStringArg* f2) {
    return new_condition(self, type, op, f1, f2);
}
int32_t add_condition_1(ClrHandle self, int32_t type) {
    return new_condition(self, type, std::nullopt, nullptr, nullptr);
}
void remove_condition(ClrHandle self, int32_t index) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return;
    answer_void([&] {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto& rules = state().conditions[*id];
        if (index < 0 || size_t(index) >= rules.size()) out_of_range("index");
        rules.erase(rules.begin() + index);
    });
}
int32_t condition_count(ClrHandle self) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return 0;
    std::lock_guard<std::mutex> lock(state().mutex);
    return static_cast<int32_t>(state().conditions[*id].size());
}
// The module hands negative positions on unchanged: they are out of range here.
int32_t condition_item(ClrObject* format, int32_t index, ClrHandle* element) {
    using Item = api::FormatConditionCollection::btp_SqGetItem;
    int32_t steered = 0;
    if (take_answer<Item>(steered)) return steered;
    uint64_t rule;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto& rules = state().conditions[format->id];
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
    std::optional<engine::CellArea> given = area_of(area);
    if (!given) return nullptr;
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

// ---- icons and thresholds ----------------------------------------------------------------------
// How many icons each built-in set has, by IconSetType value; NONE and
// CUSTOM_SET have no built-in icons.
constexpr int32_t kIconsInSet[] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 3, 5, 3, 0, 0, 3, 3};

// The image of icon `index` of a built-in set, or null with the .NET
// exception raised.
ClrPyObject built_in_icon(int32_t type, int32_t index) {
    int32_t sets = static_cast<int32_t>(sizeof kIconsInSet / sizeof kIconsInSet[0]);
    if (type < 0 || type >= sets || kIconsInSet[type] == 0) {
        raise_exception(engine::exception_types::kArgument, "The icon set has no built-in icons.");
        return nullptr;
    }
    if (index < 0 || index >= kIconsInSet[type]) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, "The icon index is outside the icon set. (Parameter 'index')");
        return nullptr;
    }
    const uint8_t payload[] = {'I', 'C', 'O', 'N', static_cast<uint8_t>(type), static_cast<uint8_t>(index)};
    return python().bytes_builder(payload, static_cast<int32_t>(sizeof payload));
}
// An icon draws as the built-in icon its type and index name, whatever the
// cell.
ClrPyObject own_icon(ClrHandle self) {
    ClrObject* icon = require_object(self);
    if (!icon) return nullptr;
    return built_in_icon(static_cast<int32_t>(get_int(icon, kept<api::ConditionalFormattingIcon::get_Type>)),
                         static_cast<int32_t>(get_int(icon, kept<api::ConditionalFormattingIcon::get_Index>)));
}
ClrPyObject icon_image(ClrHandle self) {
    return own_icon(self);
}
ClrPyObject icon_image_in_cell(ClrHandle self, ClrHandle) {
    return own_icon(self);
}

// A data bar draws for a cell it is given, as a white PNG of the cell's
// size; without options it takes the defaults.
ClrPyObject bar_image(ClrHandle self, ClrHandle cell, ClrHandle) {
    if (!require_object(self)) return nullptr;
    auto* at = dynamic_cast<CellObject*>(object_of(cell));
    if (!at) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cell')");
        return nullptr;
    }
    return answer(ClrPyObject(nullptr), [&] {
        const engine::Vevad& grid = at->cell.worksheet()->vevad();
        const std::string png = engine::white_png(lines_in_pixels(grid, false, at->cell.column(), 1),
                                                  lines_in_pixels(grid, true, at->cell.row(), 1));
        return python().bytes_builder(reinterpret_cast<const uint8_t*>(png.data()), static_cast<int32_t>(png.size()));
    });
}

int32_t icons_add_built_in(ClrHandle self, int32_t type, int32_t index) {
    return append_new(self, api::ConditionalFormattingIcon::name, [&](ClrObject* icon) {
        set_int(icon, kept<api::ConditionalFormattingIcon::get_Type>, type);
        set_int(icon, kept<api::ConditionalFormattingIcon::get_Index>, index);
    });
}
int32_t icons_add(ClrHandle self, ClrHandle icon) {
    ClrObject* collection = require_object(self);
    if (!collection) return 0;
    return answer(0, [&] {
        if (!object_of(icon)) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cficon')");
        auto list = element_list_of(collection);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        int32_t end = list->count();
        if (!list->insert(end, icon)) throw PythonErrorPending{};
        return end;
    });
}

int32_t values_add(ClrHandle self, int32_t type, const PyStringArg* value) {
    std::optional<std::string> text = text_of(value);
    return append_new(self, api::ConditionalFormattingValue::name, [&](ClrObject* threshold) {
        set_int(threshold, kept<api::ConditionalFormattingValue::get_Type>, type);
        if (!text) return;
        ClrPyObject str = make_py_string(*text);
        if (!str) throw PythonErrorPending{};
        VariantArg held{kVariantString, 0, str};
        set_object(threshold, kept<api::ConditionalFormattingValue::get_Value>, &held);
        python().obj_api->xdec_ref(str);
    });
}

// ---- validation rules ----------------------------------------------------------------------
int32_t rules_add(ClrHandle self) {
    return append_new(self, api::Validation::name, nothing_more);
}
int32_t rules_add_area(ClrHandle self, const VariantArg* area) {
    std::optional<engine::CellArea> given = area_of(area);
    if (!given) return 0;
    return append_new(self, api::Validation::name, [&](ClrObject* rule) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().areas[rule->id].push_back(*given);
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
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle rule = list->handle_at(i);
        ClrObject* object = object_of(rule);
        bool holds = false;
        if (object) {
            std::lock_guard<std::mutex> lock(state().mutex);
            for (const engine::CellArea& a : state().areas[object->id]) holds = holds || a.contains(cell);
        }
        if (holds) return rule;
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
    if (!areas_of(areas, read)) return;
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
void rule_remove_a_cell(ClrHandle self, int32_t row, int32_t column) {
    remove_areas_inside(self, one_cell(row, column));
}
ClrHandle rule_areas(ClrHandle self) {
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

// ---- error-check options --------------------------------------------------------------------
int32_t checks_add(ClrHandle self) {
    return append_new(self, api::ErrorCheckOption::name, nothing_more);
}
// Every kind of check is on until an option switches it off.
bool is_error_check(ClrHandle self, int32_t type) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return false;
    std::lock_guard<std::mutex> lock(state().mutex);
    auto& switched = state().checks[*id];
    auto found = switched.find(type);
    return found == switched.end() || found->second;
}
void set_error_check(ClrHandle self, int32_t type, bool on) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    state().checks[*id][type] = on;
}
int32_t check_range_count(ClrHandle self) {
    return area_count(self);
}
int32_t check_add_range(ClrHandle self, const VariantArg* area) {
    return add_area(self, area);
}
ClrHandle check_range(ClrHandle self, int32_t index) {
    return area_at(self, index);
}
void check_remove_range(ClrHandle self, int32_t index) {
    remove_area_at(self, index);
}

// ---- following the grid ----------------------------------------------------------------------
// The areas of a sheet's conditional formats and validation rules move with
// their cells, grow with lines inserted inside them and shrink with deleted
// ones; an area whose cells all go is taken out, and a format or rule whose
// areas all went leaves its collection. `mover` gives an area's new place,
// nothing when it goes.
template <class Mover>
void move_areas(const engine::Vevad& grid, const char* member, const char* type, Mover&& mover) {
    const uint64_t id = kept_sheet_collection(grid, member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, type) : nullptr;
    if (!list) return;
    const std::vector<uint64_t> elements = identities(*list);
    std::vector<int32_t> emptied;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (size_t i = 0; i < elements.size(); ++i) {
            auto found = elements[i] ? state().areas.find(elements[i]) : state().areas.end();
            if (found == state().areas.end() || found->second.empty()) continue;
            std::vector<engine::CellArea> moved;
            for (const engine::CellArea& a : found->second)
                if (std::optional<engine::CellArea> to = mover(a)) moved.push_back(*to);
            found->second.swap(moved);
            if (found->second.empty()) emptied.push_back(static_cast<int32_t>(i));
        }
    }
    for (auto i = emptied.rbegin(); i != emptied.rend(); ++i) list->erase(*i);
}

// The two kinds of rule a sheet keeps over areas.
constexpr std::pair<const char*, const char*> kRuleLists[] = {
    {api::Worksheet::get_ConditionalFormattings::member, api::ConditionalFormattingCollection::name},
    {api::Worksheet::get_Validations::member, api::ValidationCollection::name},
};

template <class Mover>
void move_rule_areas(const engine::Vevad& grid, Mover&& mover) {
    for (const auto& [member, type] : kRuleLists) move_areas(grid, member, type, mover);
}

void areas_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    move_rule_areas(grid, [&](const engine::CellArea& a) { return engine::moved_area(a, edit); });
}

// Cut and paste: the areas inside the moved cells go with them, those the
// moved cells cover go.
void areas_follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    const engine::CellArea to = from.offset(row - from.start_row, column - from.start_column);
    move_rule_areas(grid, [&](const engine::CellArea& a) -> std::optional<engine::CellArea> {
        if (from.contains(a)) return a.offset(row - from.start_row, column - from.start_column);
        if (to.contains(a)) return std::nullopt;
        return a;
    });
}

// Every area of the grid's rules, in turn, until `stop` says so.
template <class F>
bool any_rule_area(const engine::Vevad& grid, F&& stop) {
    for (const auto& [member, type] : kRuleLists) {
        const uint64_t id = kept_sheet_collection(grid, member);
        std::unique_ptr<ElementList> list = id ? element_list_of(id, type) : nullptr;
        if (!list) continue;
        const std::vector<uint64_t> elements = identities(*list);
        std::lock_guard<std::mutex> lock(state().mutex);
        for (uint64_t element : elements) {
            auto found = element ? state().areas.find(element) : state().areas.end();
            if (found != state().areas.end())
                for (const engine::CellArea& a : found->second)
                    if (stop(a)) return true;
        }
    }
    return false;
}

// A rule's area that the move would cut apart, or only partly cover, would
// have to split: the move is refused.
void check_move(const engine::Vevad& grid, const engine::CellArea& from, const engine::CellArea& to) {
    engine::CellArea cut{};
    const bool cuts = any_rule_area(grid, [&](const engine::CellArea& a) {
        cut = a;
        return !from.contains(a) && (a.intersects(from) || (a.intersects(to) && !to.contains(a)));
    });
    if (cuts)
        engine::fail(engine::exception_types::kNotSupported,
                     "Moving " + engine::area_name(from) + " would split the area " + engine::area_name(cut) +
                         " of a conditional format or validation rule; the stand-in does not split rules' areas.");
}

// The formulas of the rules, kept as they were given, move with the cells
// they name (and follow a renamed sheet) whenever the formulas of cells do.
template <class Formula1, class Formula2>
void move_formulas(uint64_t rule, const engine::ReferenceEdit& edit, const engine::Worksheet& edited,
                   const engine::Worksheet& keeper) {
    edit_kept_text(rule, kept<Formula1>, edit, edited, keeper);
    edit_kept_text(rule, kept<Formula2>, edit, edited, keeper);
}

std::vector<uint64_t> sheet_element_ids(const engine::Vevad& grid, const char* member, const char* type) {
    const uint64_t id = kept_sheet_collection(grid, member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, type) : nullptr;
    return list ? identities(*list) : std::vector<uint64_t>{};
}

void formulas_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    for (const engine::Worksheet* keeper : sheets_beside(edited)) {
        for (uint64_t rule : sheet_element_ids(keeper->vevad(), api::Worksheet::get_Validations::member,
                                            api::ValidationCollection::name))
            move_formulas<api::Validation::get_Formula1, api::Validation::get_Formula2>(rule, edit, edited, *keeper);
        for (uint64_t format : sheet_element_ids(keeper->vevad(), api::Worksheet::get_ConditionalFormattings::member,
                                              api::ConditionalFormattingCollection::name)) {
            std::vector<uint64_t> rules;
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                auto found = state().conditions.find(format);
                if (found != state().conditions.end()) rules = found->second;
            }
            for (uint64_t rule : rules)
                move_formulas<api::FormatCondition::get_Formula1, api::FormatCondition::get_Formula2>(rule, edit, edited,
                                                                                                      *keeper);
        }
    }
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Validations>(sheet_validations),
    override<api::Worksheet::get_ErrorCheckOptions>(sheet_error_checks),
    override<api::Worksheet::get_ConditionalFormattings>(sheet_formats),
    logged<api::ConditionalFormattingCollection::Add_000, formats_add>(),
    logged<api::ConditionalFormattingCollection::RemoveArea_000, formats_remove_area>(),
    logged<api::FormatConditionCollection::AddCondition_000, add_condition_0>(),
    logged<api::FormatConditionCollection::AddCondition_001, add_condition_1>(),
    logged<api::FormatConditionCollection::RemoveCondition_000, remove_condition>(),
    logged<api::FormatConditionCollection::get_Count, condition_count>(),
    logged<api::FormatConditionCollection::btp_SqGetItem, condition_item, 1>(),
    logged<api::FormatConditionCollection::AddArea_000, format_add_area>(),
    logged<api::FormatConditionCollection::GetCellArea_000, format_cell_area>(),
    logged<api::FormatConditionCollection::get_RangeCount, format_range_count>(),
    logged<api::FormatConditionCollection::RemoveArea_000, format_remove_area_at>(),
    logged<api::FormatConditionCollection::RemoveArea_001, format_remove_region>(),
    logged<api::FormatConditionCollection::Add_000, format_add>(),
    logged<api::ConditionalFormattingIcon::GetIconImageData_000, built_in_icon>(),
    logged<api::ConditionalFormattingIcon::get_ImageData, icon_image>(),
    logged<api::ConditionalFormattingIcon::GetImageData_000, icon_image_in_cell>(),
    logged<api::DataBar::ToImage_000, bar_image>(),
    logged<api::ConditionalFormattingIconCollection::Add_000, icons_add_built_in>(),
    logged<api::ConditionalFormattingIconCollection::Add_001, icons_add>(),
    logged<api::ConditionalFormattingValueCollection::Add_000, values_add>(),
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
    logged<api::ErrorCheckOptionCollection::Add_000, checks_add>(),
    logged<api::ErrorCheckOption::IsErrorCheck_000, is_error_check>(),
    logged<api::ErrorCheckOption::SetErrorCheck_000, set_error_check>(),
    logged<api::ErrorCheckOption::GetCountOfRange_000, check_range_count>(),
    logged<api::ErrorCheckOption::AddRange_000, check_add_range>(),
    logged<api::ErrorCheckOption::GetRange_000, check_range>(),
    logged<api::ErrorCheckOption::RemoveRange_000, check_remove_range>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_release_hook(&forget);
        add_copy_hook(&copy_kept);
        engine::add_line_edit_observer(areas_follow_edit);
        engine::add_area_move_observer(areas_follow_move);
        engine::add_area_move_check(check_move);
        engine::add_reference_edit_observer(formulas_follow_edit);
    }
} g_registrar;

}  // namespace

void standin::refuse_copying_rules(const engine::Vevad& grid, const engine::CellArea& area, const char* member) {
    if (any_rule_area(grid, [&](const engine::CellArea& a) { return a.intersects(area); }))
        engine::fail(engine::exception_types::kNotSupported,
                     std::string(member) + ": the stand-in does not copy conditional formats or validation rules with "
                                           "cells, and " + engine::area_name(area) + " has some.");
}
