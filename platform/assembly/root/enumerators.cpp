// The enumerations of a grid's cells and rows: of the whole grid, of a
// range, of one row and of the row collection. Each walks the cells that
// hold something, in the grid's row-major order, as they stand when the
// enumeration starts.
#include <algorithm>

#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {


// The places of the cells in `area` that hold something.
std::vector<engine::CellKey> places_in(const engine::Vevad& grid, const engine::CellArea& area) {
    std::vector<engine::CellKey> places;
    const engine::CellMap& cells = grid.cells();
    for (auto it = cells.lower_bound({area.start_row, area.start_column}); it != cells.end() && it->first.first <= area.end_row; ++it)
        if (area.contains(it->first.first, it->first.second)) places.push_back(it->first);
    return places;
}

struct CellElements {
    int32_t size() const { return static_cast<int32_t>(places.size()); }
    ClrHandle operator()(int32_t i) const {
        return new_handle(new CellObject(book, engine::Cell(sheet, places[size_t(i)].first, places[size_t(i)].second)));
    }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<engine::CellKey> places;
};

struct RowElements {
    int32_t size() const { return static_cast<int32_t>(indexes.size()); }
    ClrHandle operator()(int32_t i) const { return new_handle(new RowObject(book, sheet, indexes[size_t(i)])); }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<int32_t> indexes;
};

template <class Elements>
std::shared_ptr<const ElementSource> source_of(Elements elements, bool reversed = false) {
    if (reversed) {
        if constexpr (std::is_same_v<Elements, CellElements>) std::reverse(elements.places.begin(), elements.places.end());
        else std::reverse(elements.indexes.begin(), elements.indexes.end());
    }
    return std::make_shared<ElementsSource<Elements>>(std::move(elements));
}

CellElements cells_of_row(const RowObject& r) {
    const engine::CellArea line{r.row.index(), 0, r.row.index(), engine::kMaxColumn};
    return {r.book, r.sheet, places_in(r.sheet->vevad(), line)};
}
RowElements used_rows(const BookPtr& book, const engine::WorksheetPtr& sheet) { return {book, sheet, sheet->vevad().used_rows()}; }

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
        return source_of(CellElements{r->book, r->range.worksheet(), places_in(r->range.worksheet()->vevad(), r->range.area())});
    });
}
// `sync` asks .NET to guard the walk against other threads; the stand-in's
// enumerations walk a copy taken at the start, so it changes nothing.
void row_enumerator(RowObject* r, bool reversed, bool, CollectionOutRecord* out) {
    enumerate(out, [&] { return source_of(cells_of_row(*r), reversed); });
}
void rows_enumerator(RowsObject* r, bool reversed, bool, CollectionOutRecord* out) {
    enumerate(out, [&] { return source_of(used_rows(r->book, r->sheet), reversed); });
}
void grid_row_enumerator(VevadObject* g, CollectionOutRecord* out) {
    enumerate(out, [&] { return source_of(used_rows(g->book, g->sheet)); });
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

// What iterating the objects themselves walks.
std::shared_ptr<const ElementSource> standin::VevadObject::enumerate() const {
    return source_of(CellElements{book, sheet, places_in(grid(), {0, 0, engine::kMaxRow, engine::kMaxColumn})});
}
std::shared_ptr<const ElementSource> standin::RowsObject::enumerate() const { return source_of(used_rows(book, sheet)); }
std::shared_ptr<const ElementSource> standin::RowObject::enumerate() const { return source_of(cells_of_row(*this)); }
