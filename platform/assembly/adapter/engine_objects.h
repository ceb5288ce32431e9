// The .NET objects that answer from the stand-in engine: each handle points
// at a place in an engine workbook (the workbook itself, its sheet list, one
// sheet, its grid, one cell). Every object keeps its workbook alive, so a
// handle the module still owns never outlives what it points at.
#pragma once

#include <atomic>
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

namespace standin {

// The hash of the places an object stands for: equal objects name the same
// places, so they hash alike whichever handle asks.
int32_t place_hash(std::initializer_list<uint64_t> parts);
inline uint64_t place_of(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

using BookPtr = std::shared_ptr<engine::Workbook>;

// Every read of a workbook, its sheets or a sheet's grid makes a new object;
// they share one identity per engine place and kind, so that what a member
// keeps on the .NET object (a property set, a child made on first read)
// is there through every handle. `fresh` is the new object's own identity,
// which becomes the place's when it has none yet.
// A place's identity is tied to `owner` when it is made (see tie_identity).
uint64_t lasting_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, uint64_t owner = 0);

// A workbook the engine made, shared by every object that stands for a
// place in it. The workbook's identity is the root that what the workbook
// keeps is tied to (its sheets, their charts, the elements of its
// collections, the children of all these): a handle of any of them keeps
// the workbook, and when the last goes, what the stand-in kept for them is
// released.
BookPtr share_book(std::unique_ptr<engine::Workbook> book);
uint64_t book_identity(const BookPtr& book, uint64_t fresh = 0);
// The identity of a sheet, tied to its workbook's when the workbook is
// given; what a sheet keeps (the styles of its cells) is tied to it.
uint64_t sheet_identity(const engine::WorksheetPtr& sheet, const BookPtr* book, uint64_t fresh = 0);
// A sheet taken out of its workbook (removed, or replaced by a copy) no
// longer goes with it: what it keeps goes now, or with the last handle that
// holds the sheet (untie_identity).
void sheet_left(const BookPtr& book, const engine::WorksheetPtr& sheet);

// The identity of a workbook's sheet list, tied to the workbook's.
uint64_t sheet_list_identity(const BookPtr& book, uint64_t fresh = 0);
// The shared workbook that objects stand for, null for one they never did.
BookPtr placed_book(const engine::Workbook* book);
// The identity of a sheet of a workbook that objects stand for, tied to the
// workbook's, made now when it has none; 0 for a sheet of no such workbook.
uint64_t placed_sheet_identity(const engine::Worksheet& sheet);

// The identity of the live sheet whose grid this is, without making one: 0
// while no object stood for the sheet (and so nothing is kept on it).
uint64_t kept_sheet_identity(const engine::Vevad& grid);

// What a behaviour keeps beside engine sheets and workbooks by their address
// (their collections' identities, their charts, their styles): `forget` lets
// go of what it keeps for one as the sheet or workbook goes, `count` tells
// for how many it keeps something, for the tests of lifetimes. Both run
// under no lock of the stand-in's core.
struct PlaceKeeper {
    void (*forget)(const void* place);
    size_t (*count)();
};
void add_place_keeper(PlaceKeeper keeper);
// The places every keeper keeps something for.
size_t kept_places();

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

// Memory for objects made and freed by the million, such as the cell of
// every vevad.get: a freed block is kept for the next object of the type
// rather than handed back to the allocator. Sanitizer builds allocate
// each object afresh, so that a use after release is still caught.
class BlockPool {
public:
    explicit BlockPool(size_t size) : size_(size) {}
    void* take(size_t size);
    void give(void* block, size_t size);

private:
    struct Free {
        Free* next;
    };
    const size_t size_;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    Free* free_ = nullptr;
    size_t kept_ = 0;
};

template <class T>
struct Pooled {
    static void* operator new(size_t size) { return pool().take(size); }
    static void operator delete(void* block, size_t size) { pool().give(block, size); }

private:
    // Never destroyed: handles may be released from exit-time destructors.
    static BlockPool& pool() {
        static BlockPool* blocks = new BlockPool(sizeof(T));
        return *blocks;
    }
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
enum class SheetCollection { rows, columns, ranges, charts };
// The .NET type of each kind.
const char* sheet_collection_type(SheetCollection kind);
// The kind of place identity (lasting_identity) of each.
constexpr int sheet_collection_place_kind(SheetCollection kind) { return 5 + static_cast<int>(kind); }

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

// A string argument as the engine keeps text (UTF-8, lone surrogates kept);
// nullopt for a null string.
std::optional<std::string> text_of(const PyStringArg* value);
// Kept UTF-16 text (a stored string property) as the engine keeps text.
std::string text_of(const std::u16string& units);
// The same, raising ArgumentNullException for a null string.
bool require_text(const PyStringArg* value, const char* parameter, std::string& out);
// The same for a file name, as the bytes the interpreter would give the system.
bool require_path(const PyStringArg* value, const char* parameter, std::string& out);

// A new Python str, or None when the engine gives no text.
ClrPyObject py_text(const std::string& text);

// Thrown when a Python callback failed: the Python error is already pending
// and no .NET exception may be raised on top of it.
struct PythonErrorPending {};

// The .NET exception for a failure of the C++ library under the engine: a
// user reads .NET's words, never the library's own text.
void raise_library_failure(const std::exception& error);

// Runs an engine operation; an engine failure becomes the .NET exception it
// names, memory running out an OutOfMemoryException, anything else a
// System.Exception. `fallback` is what the entry point then returns.
template <class R, class F>
R answer(R fallback, F&& operation) {
    try {
        return operation();
    } catch (const PythonErrorPending&) {
    } catch (const engine::EngineError& error) {
        raise_exception(error.type_name().c_str(), error.message());
    } catch (const std::exception& error) {
        raise_library_failure(error);
    }
    return fallback;
}

template <class F>
void answer_void(F&& operation) {
    answer(0, [&] {
        operation();
        return 0;
    });
}

// An enumeration over elements taken as they stand now: `Elements` has
// size() and gives a new handle for element i; an engine refusal while
// making one becomes its .NET exception.
template <class Elements>
struct ElementsSource : ElementSource {
    explicit ElementsSource(Elements e) : elements(std::move(e)) {}
    size_t size() const override { return static_cast<size_t>(elements.size()); }
    ClrHandle make(size_t index) const override {
        return answer<ClrHandle>(nullptr, [&] { return elements(static_cast<int32_t>(index)); });
    }
    Elements elements;
};

}  // namespace standin
