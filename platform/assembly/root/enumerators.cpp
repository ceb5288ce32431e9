// The enumerations of a grid's cells and rows: of the whole grid, of a
// range, of one row and of the row collection. Each walks the cells that
// hold something, in the grid's row-major order, as they stand when the
// enumeration starts.
#include <algorithm>

#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kVevad = api::Vevad::delegate;
constexpr const char* kRange = api::Range::delegate;
constexpr const char* kRow = api::Row::delegate;
constexpr const char* kRows = api::RowCollection::delegate;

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

template <class T, class Args, class F>
void enumerate_on(const char* type, const char* member, ClrHandle self, Args&& args, CollectionOutRecord* out, F&& make) {
    if (entered(type, member, self, args)) return;
    T* object = target<T>(self);
    if (!object) return;
    answer_void([&] { hand_out(make(*object), out); });
}

Shown flags(bool reversed, bool sync) { return {show_bool(reversed), show_bool(sync)}; }

void range_enumerator(ClrHandle self, CollectionOutRecord* out) {
    enumerate_on<RangeObject>(kRange, api::Range::GetEnumerator_000::member, self, no_args, out, [](RangeObject& r) {
        return source_of(CellElements{r.book, r.range.worksheet(), places_in(r.range.worksheet()->vevad(), r.range.area())});
    });
}
// `sync` asks .NET to guard the walk against other threads; the stand-in's
// enumerations walk a copy taken at the start, so it changes nothing.
void row_enumerator(ClrHandle self, bool reversed, bool sync, CollectionOutRecord* out) {
    enumerate_on<RowObject>(kRow, api::Row::GetEnumerator_000::member, self, [&] { return flags(reversed, sync); }, out,
                            [&](RowObject& r) { return source_of(cells_of_row(r), reversed); });
}
void rows_enumerator(ClrHandle self, bool reversed, bool sync, CollectionOutRecord* out) {
    enumerate_on<RowsObject>(kRows, api::RowCollection::GetEnumerator_000::member, self, [&] { return flags(reversed, sync); }, out,
                             [&](RowsObject& r) { return source_of(used_rows(r.book, r.sheet), reversed); });
}
void grid_row_enumerator(ClrHandle self, CollectionOutRecord* out) {
    enumerate_on<VevadObject>(kVevad, api::Vevad::GetRowEnumerator_000::member, self, no_args, out,
                              [](VevadObject& g) { return source_of(used_rows(g.book, g.sheet)); });
}

const Behaviour kEntries[] = {
    override<api::Range::GetEnumerator_000>(range_enumerator),
    override<api::Row::GetEnumerator_000>(row_enumerator),
    override<api::RowCollection::GetEnumerator_000>(rows_enumerator),
    override<api::Vevad::GetRowEnumerator_000>(grid_row_enumerator),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace

// What iterating the objects themselves walks.
std::shared_ptr<const ElementSource> standin::VevadObject::enumerate() const {
    return source_of(CellElements{book, sheet, places_in(grid(), {0, 0, engine::kMaxRow, engine::kMaxColumn})});
}
std::shared_ptr<const ElementSource> standin::RowsObject::enumerate() const { return source_of(used_rows(book, sheet)); }
std::shared_ptr<const ElementSource> standin::RowObject::enumerate() const { return source_of(cells_of_row(*this)); }
