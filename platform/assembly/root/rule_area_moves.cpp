// The one road by which what a sheet keeps over areas of its cells follows
// the grid (followed_areas.h): areas move, grow and shrink with lines and
// moved cells, and a shift or move that would split one is refused. Besides,
// the formulas of conditional formats and validation rules move with the
// cells they name, and copying cells that hold rules, or onto cells that
// do, is refused.
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/line_moves.h"
#include "../../engine/listeners.h"
#include "../core/list_members.h"
#include "../generic/lists.h"
#include "../generic/reference_texts.h"
#include "cell_copies.h"
#include "kept_references.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"

using namespace standin;
using namespace standin::rules;

namespace {

// The families on the road, each registered once by its own file.
engine::Listeners<const AreaFamily*> g_families;

// The areas of the family's elements on a sheet move with their cells,
// grow with lines inserted inside them and shrink with deleted ones; an
// area whose cells all go is taken out, and an element whose areas all went
// leaves its collection. `mover` gives an area's new place, nothing when it
// goes.
template <class Mover>
void move_areas(const engine::Vevad& grid, const AreaFamily& family, Mover&& mover) {
    const uint64_t id = kept_sheet_collection(grid, family.member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, family.type) : nullptr;
    if (!list) return;
    const std::vector<uint64_t> elements = identities(*list);
    std::vector<int32_t> emptied;
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::vector<engine::CellArea> held = elements[i] ? family.areas(elements[i]) : std::vector<engine::CellArea>{};
        if (held.empty()) continue;
        std::vector<engine::CellArea> moved;
        for (const engine::CellArea& a : held)
            if (std::optional<engine::CellArea> to = mover(a)) moved.push_back(*to);
        if (moved != held) family.place(elements[i], moved);
        if (moved.empty()) emptied.push_back(static_cast<int32_t>(i));
    }
    for (auto i = emptied.rbegin(); i != emptied.rend(); ++i) list->erase(*i);
}

template <class Mover>
void move_followed_areas(const engine::Vevad& grid, Mover&& mover) {
    for (const AreaFamily* family : g_families) move_areas(grid, *family, mover);
}

void areas_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    move_followed_areas(grid, [&](const engine::CellArea& a) { return engine::moved_area(a, edit); });
}

// Cut and paste: the areas inside the moved cells go with them, those the
// moved cells cover go.
void areas_follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    const engine::CellArea to = from.offset(row - from.start_row, column - from.start_column);
    move_followed_areas(grid, [&](const engine::CellArea& a) -> std::optional<engine::CellArea> {
        if (from.contains(a)) return a.offset(row - from.start_row, column - from.start_column);
        if (to.contains(a)) return std::nullopt;
        return a;
    });
}

std::vector<uint64_t> sheet_element_ids(const engine::Vevad& grid, const char* member, const char* type) {
    const uint64_t id = kept_sheet_collection(grid, member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, type) : nullptr;
    return list ? identities(*list) : std::vector<uint64_t>{};
}

// Every area of the family's elements on the grid, in turn, until `stop`
// says so.
template <class F>
bool any_area(const engine::Vevad& grid, const AreaFamily& family, F&& stop) {
    for (uint64_t element : sheet_element_ids(grid, family.member, family.type))
        if (element)
            for (const engine::CellArea& a : family.areas(element))
                if (stop(a)) return true;
    return false;
}

// The first family on the road whose areas on the grid `stop` picks, or
// null.
template <class F>
const AreaFamily* family_stopped(const engine::Vevad& grid, F&& stop) {
    for (const AreaFamily* family : g_families)
        if (any_area(grid, *family, stop)) return family;
    return nullptr;
}

// An area that the move would cut apart, or only partly cover, would have
// to split: the move is refused.
void check_move(const engine::Vevad& grid, const engine::CellArea& from, const engine::CellArea& to) {
    engine::CellArea cut{};
    const AreaFamily* family = family_stopped(grid, [&](const engine::CellArea& a) {
        cut = a;
        return !from.contains(a) && (a.intersects(from) || (a.intersects(to) && !to.contains(a)));
    });
    if (family)
        engine::fail(engine::exception_types::kNotSupported,
                     "Moving " + engine::area_name(from) + " would split the area " + engine::area_name(cut) + " of " +
                         family->called + "; the stand-in does not split the areas it keeps over cells.");
}

// A cell shift whose band's edge runs through an area is refused before
// anything changes, as a formula's reference past that edge is: the area
// would have to split, and what holds it would leave the cells it was given
// for others.
void check_shift(const engine::Vevad& grid, const engine::LineEdit& edit) {
    engine::CellArea cut{};
    const AreaFamily* family =
        family_stopped(grid, [&](const engine::CellArea& a) { return engine::cut_by_band(cut = a, edit); });
    if (family)
        engine::fail(engine::exception_types::kNotSupported,
                     "The area " + engine::area_name(cut) + " of " + family->called +
                         " cannot be updated: it reaches past the edge of the cells that move");
}

// Every formula a sheet's rules keep, as they were given: the reference
// texts declared of its validations and of the conditions of its
// conditional formats.
void each_rule_formula(const engine::Worksheet& sheet, const KeptReferenceVisit& visit) {
    const std::vector<ReferenceText> of_validations = reference_texts_of(api::Validation::name);
    const std::vector<ReferenceText> of_conditions = reference_texts_of(api::FormatCondition::name);
    for (uint64_t rule : sheet_element_ids(sheet.vevad(), api::Worksheet::get_Validations::member,
                                        api::ValidationCollection::name))
        for (const ReferenceText& declared : of_validations) visit(rule, declared.property);
    for (uint64_t format : sheet_element_ids(sheet.vevad(), api::Worksheet::get_ConditionalFormattings::member,
                                          api::ConditionalFormattingCollection::name)) {
        std::vector<uint64_t> rules;
        {
            std::lock_guard<std::mutex> lock(rule_state().mutex);
            auto found = rule_state().conditions.find(format);
            if (found != rule_state().conditions.end()) rules = found->second;
        }
        for (uint64_t rule : rules)
            for (const ReferenceText& declared : of_conditions) visit(rule, declared.property);
    }
}

// The rules' formulas move with the cells they name (and follow a renamed
// sheet) whenever the formulas of cells do.
void formulas_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    for (const engine::Worksheet* keeper : keepers_beside(edited))
        each_rule_formula(*keeper, [&](uint64_t rule, const char* formula) {
            edit_kept_text(rule, formula, edit, edited, *keeper);
        });
}

// The cells a copy of `area` lands on from (row, column), as far as the
// sheet reaches: a copy that would go past its edge the grid refuses itself.
std::optional<engine::CellArea> landing(const engine::CellArea& area, int32_t row, int32_t column) {
    if (row < 0 || row > engine::kMaxRow || column < 0 || column > engine::kMaxColumn) return std::nullopt;
    const int64_t end_row = std::min<int64_t>(int64_t(row) + area.end_row - area.start_row, engine::kMaxRow);
    const int64_t end_column = std::min<int64_t>(int64_t(column) + area.end_column - area.start_column, engine::kMaxColumn);
    return engine::CellArea{row, column, int32_t(end_row), int32_t(end_column)};
}

// Only the rules: an edit range or a watch names cells, and a copy onto
// them or from them leaves it where it is.
bool holds_rules(const engine::Vevad& grid, const engine::CellArea& area) {
    const auto meets = [&](const engine::CellArea& a) { return a.intersects(area); };
    return any_area(grid, kConditionalFormats, meets) || any_area(grid, kValidationRules, meets);
}

struct Registrar {
    Registrar() {
        engine::add_line_edit_observer(areas_follow_edit);
        engine::add_area_move_observer(areas_follow_move);
        engine::add_area_move_check(check_move);
        engine::add_line_edit_check(check_shift);
        engine::add_reference_edit_observer(formulas_follow_edit);
        add_kept_reference_reader(each_rule_formula);
    }
} g_registrar;

}  // namespace

void standin::follow_cells(const AreaFamily& family) { g_families.add(&family); }

void standin::refuse_copying_rules(const engine::Vevad& source, const engine::CellArea& area, const engine::Vevad& target,
                                   int32_t row, int32_t column, const char* member) {
    if (holds_rules(source, area))
        engine::fail(engine::exception_types::kNotSupported,
                     std::string(member) + ": the stand-in does not copy conditional formats or validation rules with "
                                           "cells, and " + engine::area_name(area) + " has some.");
    const std::optional<engine::CellArea> to = landing(area, row, column);
    if (to && holds_rules(target, *to))
        engine::fail(engine::exception_types::kNotSupported,
                     std::string(member) + ": the stand-in does not copy cells over conditional formats or validation "
                                           "rules, and " + engine::area_name(*to) + " has some.");
}
