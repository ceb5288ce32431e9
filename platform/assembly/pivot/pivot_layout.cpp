// The stand-in keeps a pivot table's fields, items and settings but does
// not lay the table out on its sheet: the members that answer from the
// layout (the table's ranges, the cell of a display name, the detail sheet
// of a data cell) are refused rather than answered with empty places.
#include "../core/logged.h"
#include "pivot_state.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotTable;

template <class Signature>
struct Refused;

template <class R, class... Args>
struct Refused<R(ClrHandle, Args...)> {
    static R work(ClrObject*, Args...) {
        raise_exception(engine::exception_types::kNotSupported, "The stand-in does not lay out pivot tables on the sheet.");
        return R();
    }
};

template <class Key>
Behaviour refused() {
    return logged<Key, Refused<typename Key::type>::work>();
}

const std::vector<Behaviour> kEntries = {
    refused<PivotTable::get_ColumnRange>(),
    refused<PivotTable::get_RowRange>(),
    refused<PivotTable::get_DataBodyRange>(),
    refused<PivotTable::get_TableRange1>(),
    refused<PivotTable::get_TableRange2>(),
    refused<PivotTable::GetCellByDisplayName_000>(),
    refused<PivotTable::ShowDetail_000>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
