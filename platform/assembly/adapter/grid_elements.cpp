#include "grid_elements.h"

#include <algorithm>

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

}  // namespace

std::shared_ptr<const ElementSource> standin::cells_source(const BookPtr& book, const engine::WorksheetPtr& sheet,
                                                           const engine::CellArea& area, bool reversed) {
    CellElements elements{book, sheet, places_in(sheet->vevad(), area)};
    if (reversed) std::reverse(elements.places.begin(), elements.places.end());
    return std::make_shared<ElementsSource<CellElements>>(std::move(elements));
}

std::shared_ptr<const ElementSource> standin::rows_source(const BookPtr& book, const engine::WorksheetPtr& sheet,
                                                          bool reversed) {
    RowElements elements{book, sheet, sheet->vevad().used_rows()};
    if (reversed) std::reverse(elements.indexes.begin(), elements.indexes.end());
    return std::make_shared<ElementsSource<RowElements>>(std::move(elements));
}

// What iterating the objects themselves walks.
std::shared_ptr<const ElementSource> standin::VevadObject::enumerate() const {
    return cells_source(book, sheet, {0, 0, engine::kMaxRow, engine::kMaxColumn});
}
std::shared_ptr<const ElementSource> standin::RowsObject::enumerate() const { return rows_source(book, sheet); }
std::shared_ptr<const ElementSource> standin::RowObject::enumerate() const {
    return cells_source(book, sheet, {row.index(), 0, row.index(), engine::kMaxColumn});
}
