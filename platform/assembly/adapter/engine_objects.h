// The .NET objects that answer from the stand-in engine: each handle points
// at a place in an engine workbook (the workbook itself, its sheet list, one
// sheet, its grid, one cell). Every object keeps its workbook alive, so a
// handle the module still owns never outlives what it points at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "../../engine/engine.h"
#include "../binding/binding.h"
#include "../interop/collections.h"
#include "../binding/standin.h"
#include "block_pool.h"
#include "engine_answers.h"
#include "engine_places.h"
#include "engine_texts.h"

namespace standin {

// The hash of the places an object stands for: equal objects name the same
// places, so they hash alike whichever handle asks.
int32_t place_hash(std::initializer_list<uint64_t> parts);
inline uint64_t place_of(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// An object that stands for a place in an engine workbook, which it keeps.
// Kept as a value inside that same workbook, it lets go of it (hold_root).
struct EngineObject : ClrObject {
    EngineObject(std::string type_name, BookPtr b) : ClrObject(std::move(type_name)), book(std::move(b)) {}
    std::shared_ptr<const void> root() const override { return book; }
    void hold_root(const std::shared_ptr<const void>& root) override;
    BookPtr book;
};

struct BookObject : EngineObject {
    explicit BookObject(BookPtr b);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
};

struct SheetsObject : EngineObject {
    explicit SheetsObject(BookPtr b);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    engine::WorksheetCollection& sheets() const { return book->worksheets(); }
};

struct SheetObject : EngineObject {
    SheetObject(BookPtr b, engine::WorksheetPtr s);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    bool to_text(std::string& out) const override;
    engine::WorksheetPtr sheet;
};

// Enumerates the cells that hold something, row by row.
struct VevadObject : EngineObject, Enumerable {
    VevadObject(BookPtr b, engine::WorksheetPtr s);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    std::shared_ptr<const ElementSource> enumerate() const override;
    engine::Vevad& grid() const { return sheet->vevad(); }
    engine::WorksheetPtr sheet;
};

struct CellObject : EngineObject, Pooled<CellObject> {
    CellObject(BookPtr b, engine::Cell c);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    bool to_text(std::string& out) const override;
    engine::Cell cell;
};

struct RangeObject : EngineObject {
    RangeObject(BookPtr b, engine::Range r);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    bool to_text(std::string& out) const override;
    engine::Range range;
};

// Enumerates the cells of the row that hold something.
struct RowObject : EngineObject, Enumerable {
    RowObject(BookPtr b, engine::WorksheetPtr s, int32_t i);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    std::shared_ptr<const ElementSource> enumerate() const override;
    engine::WorksheetPtr sheet;
    engine::Row row;
};

// A collection that stands for one sheet's rows, columns, kept ranges or
// charts: two are equal when they are of one kind and stand for the same sheet.
// Like the sheet's grid, each has one identity while its sheet lives, so
// that what is set through one read of it is there through the next, and
// goes with the sheet.
// The .NET type of each kind.
const char* sheet_collection_type(SheetCollection kind);

template <SheetCollection Kind>
struct SheetCollectionObject : EngineObject {
    SheetCollectionObject(BookPtr b, engine::WorksheetPtr s)
        : EngineObject(sheet_collection_type(Kind), std::move(b)), sheet(std::move(s)) {
        id = lasting_identity(sheet, sheet_collection_place_kind(Kind), id, sheet_identity(sheet, &book));
    }
    bool equals(const ClrObject* other) const override {
        auto* o = dynamic_cast<const SheetCollectionObject*>(other);
        return o && o->sheet == sheet;
    }
    int32_t hash_code() const override {
        return place_hash({9 + static_cast<uint64_t>(Kind), place_of(sheet.get())});
    }
    engine::WorksheetPtr sheet;
};

// Enumerates the rows that hold data or settings of their own, in order, as
// its count counts them.
struct RowsObject : SheetCollectionObject<SheetCollection::rows>, Enumerable {
    using SheetCollectionObject::SheetCollectionObject;
    std::shared_ptr<const ElementSource> enumerate() const override;
};
using ColumnsObject = SheetCollectionObject<SheetCollection::columns>;
// The ranges a grid keeps (made on it or added to it).
using RangesObject = SheetCollectionObject<SheetCollection::ranges>;
// The charts a sheet keeps.
using ChartsObject = SheetCollectionObject<SheetCollection::charts>;

struct ColumnObject : EngineObject {
    ColumnObject(BookPtr b, engine::WorksheetPtr s, int32_t i);
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    engine::WorksheetPtr sheet;
    engine::Column column;
};

// A boxed CellArea: a value, so two boxes are equal when their fields are,
// and a box handed to .NET is read, never shared.
struct CellAreaObject : ClrObject {
    explicit CellAreaObject(engine::CellArea a = {});
    bool equals(const ClrObject* other) const override;
    int32_t hash_code() const override;
    bool to_text(std::string& out) const override;
    engine::CellArea area;
};

// The area a CellArea argument carries; raises and returns nullopt for
// anything but a boxed CellArea.
std::optional<engine::CellArea> area_of(const VariantArg* value);
// The same for an area kept on the sheet: one off the sheet, or one that
// ends before it starts, is refused (ArgumentException) as every edit of
// the grid refuses it, so that no later edit meets an area it cannot move.
std::optional<engine::CellArea> sheet_area_of(const VariantArg* value);

// The object of the expected kind behind the handle a member was called on;
// otherwise a .NET exception is raised and null returned.
template <class T>
T* target(ClrHandle handle) {
    ClrObject* object = require_object(handle);
    if (!object) return nullptr;
    // The exact type first: a search of the hierarchy costs more than the
    // rest of a cheap member.
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
    auto* typed = dynamic_cast<T*>(object);
    if (!typed) raise_exception(engine::exception_types::kInvalidCast, "The object is not of the type this member belongs to.");
    return typed;
}

}  // namespace standin
