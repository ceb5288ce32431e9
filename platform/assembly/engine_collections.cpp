// The grid's collections answered from the engine: the ranges the grid
// keeps and the columns it uses, copied into arrays, and the enumerations
// of its cells and rows.
#include "array_copy.h"
#include "engine_objects.h"

using namespace standin;

namespace {

constexpr const char* kRanges = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_RangeCol_EA8A4204";
constexpr const char* kColumns = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_ColumnCo_E38E5889";

template <class T, class F>
void on(const char* type, const char* member, ClrHandle self, std::vector<std::string> args, F&& operation) {
    args.insert(args.begin(), show_handle(self));
    if (call_watched() && enter(type, member, std::move(args))) return;
    T* object = target<T>(self);
    if (!object) return;
    answer_void([&] { operation(*object); });
}

// The collection's elements as the engine has them now, and a new handle
// for one of them.
struct RangeElements {
    explicit RangeElements(const RangesObject& c) : book(c.book), sheet(c.sheet), areas(c.sheet->vevad().ranges()) {}
    int32_t size() const { return static_cast<int32_t>(areas.size()); }
    ClrHandle operator()(int32_t i) const { return new_handle(new RangeObject(book, engine::Range(sheet, areas[i]))); }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<engine::CellArea> areas;
};

// Rows or columns by index, as the grid lists them.
template <class Line, class Collection, std::vector<int32_t> (engine::Vevad::*Indexes)() const>
struct LineElements {
    explicit LineElements(const Collection& c) : book(c.book), sheet(c.sheet), indexes((c.sheet->vevad().*Indexes)()) {}
    int32_t size() const { return static_cast<int32_t>(indexes.size()); }
    ClrHandle operator()(int32_t i) const { return new_handle(new Line(book, sheet, indexes[i])); }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<int32_t> indexes;
};
using ColumnElements = LineElements<ColumnObject, ColumnsObject, &engine::Vevad::used_columns>;
using RowElements = LineElements<RowObject, RowsObject, &engine::Vevad::data_rows>;

// The positions of the cells that hold something, in the grid's row-major order.
struct CellElements {
    explicit CellElements(const VevadObject& g) : book(g.book), sheet(g.sheet) {
        const engine::CellMap& cells = g.grid().cells();
        places.reserve(cells.size());
        for (const auto& entry : cells) places.push_back(entry.first);
    }
    int32_t size() const { return static_cast<int32_t>(places.size()); }
    ClrHandle operator()(int32_t i) const {
        return new_handle(new CellObject(book, engine::Cell(sheet, places[i].first, places[i].second)));
    }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<engine::CellKey> places;
};

template <class T, class Elements>
void copy_all(const char* type, ClrHandle self, const VariantArg* array) {
    on<T>(type, "call_000_CopyTo", self, {show_collection(array)}, [&](T& c) {
        Elements elements(c);
        copy_into_array(array, elements.size(), 0, 0, elements.size(), elements);
    });
}

template <class T, class Elements>
void copy_part(const char* type, ClrHandle self, int32_t index, const VariantArg* array, int32_t array_index,
               int32_t count) {
    on<T>(type, "call_001_CopyTo", self, {show_int(index), show_collection(array), show_int(array_index), show_int(count)},
          [&](T& c) {
              Elements elements(c);
              copy_into_array(array, elements.size(), index, array_index, count, elements);
          });
}

void ranges_copy_000(ClrHandle s, const VariantArg* a) { copy_all<RangesObject, RangeElements>(kRanges, s, a); }
void ranges_copy_001(ClrHandle s, int32_t i, const VariantArg* a, int32_t ai, int32_t n) {
    copy_part<RangesObject, RangeElements>(kRanges, s, i, a, ai, n);
}
void columns_copy_000(ClrHandle s, const VariantArg* a) { copy_all<ColumnsObject, ColumnElements>(kColumns, s, a); }
void columns_copy_001(ClrHandle s, int32_t i, const VariantArg* a, int32_t ai, int32_t n) {
    copy_part<ColumnsObject, ColumnElements>(kColumns, s, i, a, ai, n);
}

}  // namespace

std::shared_ptr<const ElementSource> standin::RowsObject::enumerate() const {
    return std::make_shared<ElementsSource<RowElements>>(RowElements(*this));
}
std::shared_ptr<const ElementSource> standin::VevadObject::enumerate() const {
    return std::make_shared<ElementsSource<CellElements>>(CellElements(*this));
}

namespace {

#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY(kRanges, "call_000_CopyTo", ranges_copy_000),
    ZVX_ENTRY(kRanges, "call_001_CopyTo", ranges_copy_001),
    ZVX_ENTRY(kColumns, "call_000_CopyTo", columns_copy_000),
    ZVX_ENTRY(kColumns, "call_001_CopyTo", columns_copy_001),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
