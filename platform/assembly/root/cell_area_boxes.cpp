// CellArea boxes: a value type, so every box holds its own four fields and
// what .NET hands out or takes in is a copy.
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kArea = api::CellArea::delegate;

ClrHandle box(const engine::CellArea& area) { return new_handle(new CellAreaObject(area)); }

ClrHandle ctor() {
    if (call_watched() && enter(kArea, api::CellArea::ctor_000::member)) return nullptr;
    return box(engine::CellArea{});
}
// Like .NET, the factory takes any four numbers; members that use the area
// check it.
ClrHandle create_000(int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    if (call_watched() && enter(kArea, api::CellArea::CreateCellArea_000::member, {show_int(sr), show_int(sc), show_int(er), show_int(ec)})) return nullptr;
    return box(engine::CellArea::create(sr, sc, er, ec));
}
ClrHandle create_001(const PyStringArg* start, const PyStringArg* end) {
    if (call_watched() && enter(kArea, api::CellArea::CreateCellArea_001::member, {show(start), show(end)})) return nullptr;
    std::string first, last;
    if (!require_text(start, "startCellName", first) || !require_text(end, "endCellName", last)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return box(engine::area_from_names(first, last)); });
}

// Orders by start row, start column, end row, end column.
int32_t compare_to(ClrHandle self, const VariantArg* other) {
    if (call_watched() && enter(kArea, api::CellArea::CompareTo_000::member, {show_handle(self), show(other)})) return 0;
    CellAreaObject* object = target<CellAreaObject>(self);
    if (!object) return 0;
    auto* that = other && (other->kind == 1 || other->kind == 2) ? dynamic_cast<CellAreaObject*>(object_of(other->value)) : nullptr;
    if (!that) {
        raise_exception("System.ArgumentException", "Object must be of type CellArea.");
        return 0;
    }
    const engine::CellArea& a = object->area;
    const engine::CellArea& b = that->area;
    const int32_t left[] = {a.start_row, a.start_column, a.end_row, a.end_column};
    const int32_t right[] = {b.start_row, b.start_column, b.end_row, b.end_column};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}

template <int32_t engine::CellArea::*Field>
int32_t get_field(ClrHandle self, const char* member) {
    if (call_watched() && enter(kArea, member, {show_handle(self)})) return 0;
    CellAreaObject* object = target<CellAreaObject>(self);
    return object ? object->area.*Field : 0;
}
template <int32_t engine::CellArea::*Field>
void set_field(ClrHandle self, const char* member, int32_t value) {
    if (call_watched() && enter(kArea, member, {show_handle(self), show_int(value)})) return;
    if (CellAreaObject* object = target<CellAreaObject>(self)) object->area.*Field = value;
}
using A = engine::CellArea;
int32_t get_start_row(ClrHandle s) { return get_field<&A::start_row>(s, api::CellArea::get_StartRow::member); }
int32_t get_end_row(ClrHandle s) { return get_field<&A::end_row>(s, api::CellArea::get_EndRow::member); }
int32_t get_start_column(ClrHandle s) { return get_field<&A::start_column>(s, api::CellArea::get_StartColumn::member); }
int32_t get_end_column(ClrHandle s) { return get_field<&A::end_column>(s, api::CellArea::get_EndColumn::member); }
void set_start_row(ClrHandle s, int32_t v) { set_field<&A::start_row>(s, api::CellArea::set_StartRow::member, v); }
void set_end_row(ClrHandle s, int32_t v) { set_field<&A::end_row>(s, api::CellArea::set_EndRow::member, v); }
void set_start_column(ClrHandle s, int32_t v) { set_field<&A::start_column>(s, api::CellArea::set_StartColumn::member, v); }
void set_end_column(ClrHandle s, int32_t v) { set_field<&A::end_column>(s, api::CellArea::set_EndColumn::member, v); }

const Behaviour kEntries[] = {
    override<api::CellArea::ctor_000>(ctor),           override<api::CellArea::CreateCellArea_000>(create_000),
    override<api::CellArea::CreateCellArea_001>(create_001), override<api::CellArea::CompareTo_000>(compare_to),
    override<api::CellArea::get_StartRow>(get_start_row),       override<api::CellArea::set_StartRow>(set_start_row),
    override<api::CellArea::get_EndRow>(get_end_row),           override<api::CellArea::set_EndRow>(set_end_row),
    override<api::CellArea::get_StartColumn>(get_start_column), override<api::CellArea::set_StartColumn>(set_start_column),
    override<api::CellArea::get_EndColumn>(get_end_column),     override<api::CellArea::set_EndColumn>(set_end_column),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
