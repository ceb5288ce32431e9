// The grid's collections answered from the engine: the ranges the grid
// keeps and the columns it uses, copied into arrays.
#include "../../engine/cell_moves.h"
#include "../core/array_copy.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../generic/lists.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// ---- the kept ranges and the used columns as typed lists ----------------------------
// A range stored into the collection is kept by its area on this sheet.
class RangeList : public ElementList {
public:
    explicit RangeList(RangesObject& o) : object(o) {}
    std::string element_id() const override { return api::elements::Range; }
    int32_t count() const override { return static_cast<int32_t>(areas().size()); }
    // The range handed out is made anew from the stored corners at each read, so two reads of one
    // index give two distinct objects.
    ClrHandle handle_at(int32_t i) const override {
        return new_handle(new RangeObject(object.book, engine::Range(object.sheet, areas()[size_t(i)])));
    }
    bool put(int32_t i, ClrHandle element) override {
        const engine::CellArea* area = area_of_range(element);
        // The area is written only once the element has passed the check, so a refused element
        // leaves the kept ranges as they were, and false goes back with the exception already
        // raised.
        if (area) areas()[size_t(i)] = *area;
        return area != nullptr;
    }
    bool insert(int32_t i, ClrHandle element) override {
        const engine::CellArea* area = area_of_range(element);
        // An index equal to the count appends. Nothing here checks the bounds, so the caller must
        // pass 0 to count.
        if (area) areas().insert(areas().begin() + i, *area);
        return area != nullptr;
    }
    bool erase(int32_t i) override {
        areas().erase(areas().begin() + i);
        return true;
    }
    // Place k takes the element that stood at order[k]: ranges A, B, C under the order 2, 0, 1
    // become C, A, B. They are gathered aside and swapped in last, since writing in place would
    // overwrite areas still to be read.
    bool arrange(const std::vector<int32_t>& order) override {
        std::vector<engine::CellArea> arranged;
        for (int32_t k : order) arranged.push_back(areas()[size_t(k)]);
        areas().swap(arranged);
        return true;
    }
    std::string sort_key(int32_t i) const override {
        const engine::CellArea& a = areas()[size_t(i)];
        char key[64];
        // Zero padding makes text order agree with number order: rows 9 and 10 give "0000000009"
        // and "0000000010", where bare "10" would sort before "9". The start row decides first,
        // then the start column, end row and end column.
        std::snprintf(key, sizeof key, "%010d:%010d:%010d:%010d", a.start_row, a.start_column, a.end_row, a.end_column);
        return key;
    }

private:
    // This is a reference to the grid's own vector, so what put, insert, erase and arrange do to
    // it changes the sheet at once.
    std::vector<engine::CellArea>& areas() const { return object.sheet->vevad().ranges(); }
    const engine::CellArea* area_of_range(ClrHandle element) const {
        auto* range = dynamic_cast<RangeObject*>(object_of(element));
        // The sheets are compared by pointer, so a range with the same corners on another sheet is
        // refused.
        if (range && range->range.worksheet() == object.sheet) return &range->range.area();
        raise_exception(element ? engine::exception_types::kNotSupported : engine::exception_types::kArgumentNull,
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
    std::string element_id() const override { return api::elements::Column; }
    int32_t count() const override { return static_cast<int32_t>(used().size()); }
    ClrHandle handle_at(int32_t i) const override {
        return new_handle(new ColumnObject(object.book, object.sheet, used()[size_t(i)]));
    }
    bool put(int32_t, ClrHandle) override { return refuse(); }
    bool insert(int32_t, ClrHandle) override { return refuse(); }
    bool erase(int32_t i) override {
        // The index i is a place in the used list, not a column number: with columns 0, 3 and 5 in
        // use, i = 1 deletes column 3. It is resolved before the deletion, which may change that
        // list.
        int32_t column = used()[size_t(i)];
        return done([&] { engine::CellMoves(*object.sheet, engine::References::Follow).delete_columns(column, 1); });
    }
    bool arrange(const std::vector<int32_t>& order) override {
        // Only an order that moves nothing passes: 0, 1, 2 succeeds without doing anything, while
        // 1, 0 is refused. Sorting columns that already stand in order therefore raises nothing.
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
    // The list is fetched again on each call and returned by value, so a place found in it holds
    // only until the sheet changes.
    std::vector<int32_t> used() const { return object.sheet->vevad().used_columns(); }
    static bool refuse() {
        raise_exception(engine::exception_types::kNotSupported,
                        "The columns of a sheet are made by the sheet: they cannot be stored or reordered.");
        return false;
    }
    ColumnsObject& object;
};

struct ListAdapters {
    ListAdapters() {
        register_element_list_adapter([](ClrObject* o) -> std::unique_ptr<ElementList> {
            if (auto* ranges = dynamic_cast<RangesObject*>(o)) return std::make_unique<RangeList>(*ranges);
            if (auto* columns = dynamic_cast<ColumnsObject*>(o)) return std::make_unique<ColumnList>(*columns);
            // Null tells the caller that the object is neither of the two collections handled
            // here.
            return nullptr;
        });
    }
} g_list_adapters;

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        Lists<api::RangeCollection>::add_copies_to(entries);
        Lists<api::ColumnCollection>::add_copies_to(entries);
        entries.push_back(logged<api::ColumnCollection::BinarySearch_000, Lists<api::ColumnCollection>::binary_search>());
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
