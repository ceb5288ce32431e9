// The grid's collections answered from the engine: the ranges the grid
// keeps and the columns it uses, copied into arrays.
#include "array_copy.h"
#include "engine_objects.h"
#include "generic_lists.h"

using namespace standin;

namespace {

// Answers calls on two collections in two ways. The copy functions go through on, which records
// the call and finds the object; inside it a snapshot of the elements is built and handed to
// copy_into_array together with a callable that makes handles. The two ElementList classes instead
// work on the sheet's present state, reading it again on each call, so an edit made through them
// shows at once. Both ways are hooked up by constructors of namespace-scope objects during static
// initialization, with no explicit call.
constexpr const char* kRanges = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_RangeCol_EA8A4204";
constexpr const char* kColumns = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_ColumnCo_E38E5889";

// Runs operation on the object behind self. A true result from enter, or a handle with no T behind
// it, ends the call before the operation starts.
template <class T, class F>
void on(const char* type, const char* member, ClrHandle self, std::vector<std::string> args, F&& operation) {
    // The receiver goes first, so the recorded arguments of a whole copy are the collection and
    // then the array.
    args.insert(args.begin(), show_handle(self));
    if (call_watched() && enter(type, member, std::move(args))) return;
    T* object = target<T>(self);
    if (!object) return;
    answer_void([&] { operation(*object); });
}

// The collection's elements as the engine has them now, and a new handle
// for one of them.
struct RangeElements {
    // ranges() gives a reference to the sheet's own vector; areas is a copy of it, so count and
    // elements stay the same throughout one copy.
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
    // Indexes is a template argument, so the query is fixed at compile time. The vector holds
    // sheet indexes: if it is {0, 2, 5}, element 1 is the line with index 2.
    explicit LineElements(const Collection& c) : book(c.book), sheet(c.sheet), indexes((c.sheet->vevad().*Indexes)()) {}
    int32_t size() const { return static_cast<int32_t>(indexes.size()); }
    ClrHandle operator()(int32_t i) const { return new_handle(new Line(book, sheet, indexes[i])); }
    BookPtr book;
    engine::WorksheetPtr sheet;
    std::vector<int32_t> indexes;
};
using ColumnElements = LineElements<ColumnObject, ColumnsObject, &engine::Vevad::used_columns>;

// A whole copy is a partial one with both offsets 0 and the full count: three elements give size
// 3, index 0, array index 0, count 3. The snapshot is taken inside the operation, after the object
// has been found.
template <class T, class Elements>
void copy_all(const char* type, ClrHandle self, const VariantArg* array) {
    on<T>(type, "call_000_CopyTo", self, {show_collection(array)}, [&](T& c) {
        Elements elements(c);
        copy_into_array(array, elements.size(), 0, 0, elements.size(), elements);
    });
}

// index, array_index and count are handed on as the caller gave them, beside the collection's
// size; no range is checked at this level.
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

// ---- the kept ranges and the used columns as typed lists ----------------------------
// A range stored into the collection is kept by its area on this sheet.
class RangeList : public ElementList {
public:
    // Keeps a reference and does not own the collection, so the RangesObject must outlive this
    // list.
    explicit RangeList(RangesObject& o) : object(o) {}
    std::string element_id() const override { return "64F7D7B5"; }
    int32_t count() const override { return static_cast<int32_t>(areas().size()); }
    // i must lie in 0 to count() - 1, as the vector access has no bounds check of its own.
    ClrHandle handle_at(int32_t i) const override {
        return new_handle(new RangeObject(object.book, engine::Range(object.sheet, areas()[size_t(i)])));
    }
    // The area is looked up before anything is written. On a null result the exception is already
    // raised, the list is unchanged and false is returned.
    bool put(int32_t i, ClrHandle element) override {
        const engine::CellArea* area = area_of_range(element);
        if (area) areas()[size_t(i)] = *area;
        return area != nullptr;
    }
    // i may equal count(), which appends.
    bool insert(int32_t i, ClrHandle element) override {
        const engine::CellArea* area = area_of_range(element);
        if (area) areas().insert(areas().begin() + i, *area);
        return area != nullptr;
    }
    bool erase(int32_t i) override {
        areas().erase(areas().begin() + i);
        return true;
    }
    // order[k] is the old position of the element that moves to k: {2, 0, 1} turns A, B, C into C,
    // A, B. The result is built apart and swapped in at the end, since writing in place would
    // overwrite areas still to be read.
    bool arrange(const std::vector<int32_t>& order) override {
        std::vector<engine::CellArea> arranged;
        for (int32_t k : order) arranged.push_back(areas()[size_t(k)]);
        areas().swap(arranged);
        return true;
    }
    // Zero padding makes text order agree with number order for indexes from 0 up: unpadded, "10"
    // would sort before "9". Ranges are ordered by start row, then start column, end row and end
    // column.
    std::string sort_key(int32_t i) const override {
        const engine::CellArea& a = areas()[size_t(i)];
        char key[64];
        std::snprintf(key, sizeof key, "%010d:%010d:%010d:%010d", a.start_row, a.start_column, a.end_row, a.end_column);
        return key;
    }

private:
    // Returns the sheet's own vector, so changes through it reach the sheet. The method can be
    // const because only the reference to the object is const here, not what it refers to.
    std::vector<engine::CellArea>& areas() const { return object.sheet->vevad().ranges(); }
    // Gives the area of a range on this sheet, or raises and returns null. The pointer leads into
    // the range object, so callers copy the area at once.
    const engine::CellArea* area_of_range(ClrHandle element) const {
        auto* range = dynamic_cast<RangeObject*>(object_of(element));
        if (range && range->range.worksheet() == object.sheet) return &range->range.area();
        raise_exception(element ? "System.NotSupportedException" : "System.ArgumentNullException",
                        element ? "Only a range of this sheet can be kept in its range collection."
                                : "Value cannot be null. (Parameter 'range')");
        return nullptr;
    }
    RangesObject& object;
};

// The columns the sheet uses: removing one deletes that column of the sheet.
// Columns are made by the sheet itself, so none can be stored or moved.
class ColumnList : public ElementList {
public:
    explicit ColumnList(ColumnsObject& o) : object(o) {}
    // The same id ends the Column type name in engine_lines.cpp.
    std::string element_id() const override { return "BD541765"; }
    int32_t count() const override { return static_cast<int32_t>(used().size()); }
    ClrHandle handle_at(int32_t i) const override {
        return new_handle(new ColumnObject(object.book, object.sheet, used()[size_t(i)]));
    }
    bool put(int32_t, ClrHandle) override { return refuse(); }
    bool insert(int32_t, ClrHandle) override { return refuse(); }
    // i is a position among the used columns and is turned into a sheet index first: with {0, 2,
    // 5}, erase(1) deletes column 2.
    bool erase(int32_t i) override {
        int32_t column = used()[size_t(i)];
        return done([&] { object.sheet->vevad().delete_columns(column, 1); });
    }
    // An order that changes nothing is accepted, so sorting columns already in order succeeds; {1,
    // 0} is refused at k = 0.
    bool arrange(const std::vector<int32_t>& order) override {
        for (int32_t k = 0; k < static_cast<int32_t>(order.size()); ++k)
            if (order[size_t(k)] != k) return refuse();
        return true;
    }
    std::string sort_key(int32_t i) const override {
        char key[16];
        std::snprintf(key, sizeof key, "%010d", used()[size_t(i)]);
        return key;
    }

private:
    std::vector<int32_t> used() const { return object.sheet->vevad().used_columns(); }
    // Returns false after raising, so that callers can refuse in a single return statement.
    static bool refuse() {
        raise_exception("System.NotSupportedException",
                        "The columns of a sheet are made by the sheet: they cannot be stored or reordered.");
        return false;
    }
    ColumnsObject& object;
};

// Offers a list for the two collection types and null for other objects. The lists refer to the
// object passed in and do not copy it.
struct ListAdapters {
    ListAdapters() {
        register_element_list_adapter([](ClrObject* o) -> std::unique_ptr<ElementList> {
            if (auto* ranges = dynamic_cast<RangesObject*>(o)) return std::make_unique<RangeList>(*ranges);
            if (auto* columns = dynamic_cast<ColumnsObject*>(o)) return std::make_unique<ColumnList>(*columns);
            return nullptr;
        });
    }
} g_list_adapters;

// The cast drops the function's signature, so the compiler cannot notice when a function no longer
// matches the way its entry is called.
#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY(kRanges, "call_000_CopyTo", ranges_copy_000),
    ZVX_ENTRY(kRanges, "call_001_CopyTo", ranges_copy_001),
    ZVX_ENTRY(kColumns, "call_000_CopyTo", columns_copy_000),
    ZVX_ENTRY(kColumns, "call_001_CopyTo", columns_copy_001),
};
#undef ZVX_ENTRY

// The count comes from the table's size, so a new entry needs no other change. Keep this below
// kEntries: objects in one file are initialized in the order they are defined.
struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
