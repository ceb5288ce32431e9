// The enumerations of a grid's cells and rows: of the whole grid, of a
// range, of one row and of the row collection. Each walks the cells that
// hold something, in the grid's row-major order, as they stand when the
// enumeration starts.
#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../adapter/grid_elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// A method's enumerator result.
void hand_out(std::shared_ptr<const ElementSource> source, CollectionOutRecord* out) {
    auto* enumerator = new InteropEnumerator({});
    enumerator->source = std::move(source);
    *out = CollectionOutRecord{0, 0, {new_handle(enumerator), 0}};
}

// Hands out the enumerator `make` gives; nothing when it raised.
template <class F>
void enumerate(CollectionOutRecord* out, F&& make) {
    answer_void([&] { hand_out(make(), out); });
}

void range_enumerator(RangeObject* r, CollectionOutRecord* out) {
    enumerate(out, [&] {
        return cells_source(r->book, r->range.worksheet(), r->range.area());
    });
}
// `sync` asks .NET to guard the walk against other threads; the stand-in's
// enumerations walk a copy taken at the start, so it changes nothing.
void row_enumerator(RowObject* r, bool reversed, bool, CollectionOutRecord* out) {
    enumerate(out, [&] {
        return cells_source(r->book, r->sheet, {r->row.index(), 0, r->row.index(), engine::kMaxColumn}, reversed);
    });
}
void rows_enumerator(RowsObject* r, bool reversed, bool, CollectionOutRecord* out) {
    enumerate(out, [&] { return rows_source(r->book, r->sheet, reversed); });
}
void grid_row_enumerator(VevadObject* g, CollectionOutRecord* out) {
    enumerate(out, [&] { return rows_source(g->book, g->sheet); });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Range::GetEnumerator_000, range_enumerator>(),
    logged<api::Row::GetEnumerator_000, row_enumerator>(),
    logged<api::RowCollection::GetEnumerator_000, rows_enumerator>(),
    logged<api::Vevad::GetRowEnumerator_000, grid_row_enumerator>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
