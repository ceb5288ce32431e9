// The stand-in keeps a pivot table's fields, items and settings but does
// not lay the table out on its sheet: the members that answer from the
// layout (the table's ranges, the cell of a display name, the detail sheet
// of a data cell) are refused rather than answered with empty places.
#include "pivot_state.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotTable;

template <class Key, class Signature = typename Key::type>
struct Refused;

template <class Key, class R, class... Args>
struct Refused<Key, R(ClrHandle, Args...)> {
    static R call(ClrHandle self, Args... args) {
        if (announce(PivotTable::delegate, Key::member, self, args...)) return R();
        if (require_object(self))
            raise_exception("System.NotSupportedException", "The stand-in does not lay out pivot tables on the sheet.");
        return R();
    }
};

const Behaviour kEntries[] = {
    override<PivotTable::get_ColumnRange>(Refused<PivotTable::get_ColumnRange>::call),
    override<PivotTable::get_RowRange>(Refused<PivotTable::get_RowRange>::call),
    override<PivotTable::get_DataBodyRange>(Refused<PivotTable::get_DataBodyRange>::call),
    override<PivotTable::get_TableRange1>(Refused<PivotTable::get_TableRange1>::call),
    override<PivotTable::get_TableRange2>(Refused<PivotTable::get_TableRange2>::call),
    override<PivotTable::GetCellByDisplayName_000>(Refused<PivotTable::GetCellByDisplayName_000>::call),
    override<PivotTable::ShowDetail_000>(Refused<PivotTable::ShowDetail_000>::call),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
