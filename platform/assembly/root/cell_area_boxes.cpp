// CellArea boxes: a value type, so every box holds its own four fields and
// what .NET hands out or takes in is a copy.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

ClrHandle box(const engine::CellArea& area) { return new_handle(new CellAreaObject(area)); }

ClrHandle ctor() { return box(engine::CellArea{}); }
// Like .NET, the factory takes any four numbers; members that use the area
// check it.
ClrHandle create_000(int32_t sr, int32_t sc, int32_t er, int32_t ec) { return box(engine::CellArea::create(sr, sc, er, ec)); }
ClrHandle create_001(const PyStringArg* start, const PyStringArg* end) {
    std::string first, last;
    if (!require_text(start, "startCellName", first) || !require_text(end, "endCellName", last)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return box(engine::area_from_names(first, last)); });
}

// Orders by start row, start column, end row, end column.
int32_t compare_to(CellAreaObject* object, const VariantArg* other) {
    auto* that = other && (other->kind == 1 || other->kind == 2) ? dynamic_cast<CellAreaObject*>(object_of(other->value)) : nullptr;
    if (!that) {
        raise_exception(engine::exception_types::kArgument, "Object must be of type CellArea.");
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
int32_t get_field(CellAreaObject* object) {
    return object->area.*Field;
}
template <int32_t engine::CellArea::*Field>
void set_field(CellAreaObject* object, int32_t value) {
    object->area.*Field = value;
}
using A = engine::CellArea;
using K = api::CellArea;

const std::vector<Behaviour> kEntries = {
    logged<K::ctor_000, ctor>(),
    logged<K::CreateCellArea_000, create_000>(),
    logged<K::CreateCellArea_001, create_001>(),
    logged<K::CompareTo_000, compare_to>(),
    logged<K::get_StartRow, get_field<&A::start_row>>(),
    logged<K::set_StartRow, set_field<&A::start_row>>(),
    logged<K::get_EndRow, get_field<&A::end_row>>(),
    logged<K::set_EndRow, set_field<&A::end_row>>(),
    logged<K::get_StartColumn, get_field<&A::start_column>>(),
    logged<K::set_StartColumn, set_field<&A::start_column>>(),
    logged<K::get_EndColumn, get_field<&A::end_column>>(),
    logged<K::set_EndColumn, set_field<&A::end_column>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
