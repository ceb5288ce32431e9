// Identity and text of the engine-backed objects.
#include "engine_objects.h"

#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"

namespace standin {

namespace {

template <class T>
const T* same_kind(const ClrObject* other) {
    return dynamic_cast<const T*>(other);
}

}  // namespace

// Each object is of the .NET type its keys name; the generated rows of that
// type find it under that name.
BookObject::BookObject(BookPtr b) : EngineObject(api::Workbook::name, std::move(b)) { id = book_identity(book, id); }
SheetsObject::SheetsObject(BookPtr b) : EngineObject(api::WorksheetCollection::name, std::move(b)) {
    id = sheet_list_identity(book, id);
}
SheetObject::SheetObject(BookPtr b, engine::WorksheetPtr s)
    : EngineObject(api::Worksheet::name, std::move(b)), sheet(std::move(s)) {
    id = sheet_identity(sheet, &book, id);
}
VevadObject::VevadObject(BookPtr b, engine::WorksheetPtr s)
    : EngineObject(api::Vevad::name, std::move(b)), sheet(std::move(s)) {
    id = grid_identity(sheet, book, id);
}
CellObject::CellObject(BookPtr b, engine::Cell c) : EngineObject(api::Cell::name, std::move(b)), cell(std::move(c)) {}
RangeObject::RangeObject(BookPtr b, engine::Range r)
    : EngineObject(api::Range::name, std::move(b)), range(std::move(r)) {}
RowObject::RowObject(BookPtr b, engine::WorksheetPtr s, int32_t i)
    : EngineObject(api::Row::name, std::move(b)), sheet(std::move(s)), row(sheet, i) {}
ColumnObject::ColumnObject(BookPtr b, engine::WorksheetPtr s, int32_t i)
    : EngineObject(api::Column::name, std::move(b)), sheet(std::move(s)), column(sheet, i) {}
CellAreaObject::CellAreaObject(engine::CellArea a) : ClrObject(api::CellArea::name), area(a) {}

const char* sheet_collection_type(SheetCollection kind) {
    switch (kind) {
    case SheetCollection::rows: return api::RowCollection::name;
    case SheetCollection::columns: return api::ColumnCollection::name;
    case SheetCollection::ranges: return api::RangeCollection::name;
    case SheetCollection::charts: return api::Charts::ChartCollection::name;
    }
    return api::RangeCollection::name;
}

// Two handles are the same .NET object when they point at the same place.
bool BookObject::equals(const ClrObject* other) const {
    auto* o = same_kind<BookObject>(other);
    return o && o->book == book;
}
bool SheetsObject::equals(const ClrObject* other) const {
    auto* o = same_kind<SheetsObject>(other);
    return o && o->book == book;
}
bool SheetObject::equals(const ClrObject* other) const {
    auto* o = same_kind<SheetObject>(other);
    return o && o->sheet == sheet;
}
bool VevadObject::equals(const ClrObject* other) const {
    auto* o = same_kind<VevadObject>(other);
    return o && o->sheet == sheet;
}
bool CellObject::equals(const ClrObject* other) const {
    auto* o = same_kind<CellObject>(other);
    return o && o->cell == cell;
}

// Without a root the object still points at its workbook, but keeps it no
// longer: it is used only once the root is held again.
void EngineObject::hold_root(const std::shared_ptr<const void>& root) {
    ClrObject::hold_root(root);
    book = BookPtr(root, book.get());
}

int32_t place_hash(std::initializer_list<uint64_t> parts) {
    uint64_t h = 14695981039346656037u;
    for (uint64_t part : parts) h = (h ^ part) * 1099511628211u;
    return static_cast<int32_t>(h ^ (h >> 32));
}

// Each hash names the same places its type's equality compares, and the
// type itself, so that a sheet and its grid do not share one.
int32_t BookObject::hash_code() const { return place_hash({1, place_of(book.get())}); }
int32_t SheetsObject::hash_code() const { return place_hash({2, place_of(book.get())}); }
int32_t SheetObject::hash_code() const { return place_hash({3, place_of(sheet.get())}); }
int32_t VevadObject::hash_code() const { return place_hash({4, place_of(sheet.get())}); }
int32_t CellObject::hash_code() const {
    return place_hash({5, place_of(cell.worksheet().get()), uint64_t(cell.row()), uint64_t(cell.column())});
}

bool SheetObject::to_text(std::string& out) const {
    out = std::string(api::Worksheet::name) + " [ " + sheet->name() + " ]";
    return true;
}
bool CellObject::to_text(std::string& out) const {
    out = std::string(api::Cell::name) + " [ " + cell.name() + "; " + cell.string_value() + " ]";
    return true;
}

bool RangeObject::equals(const ClrObject* other) const {
    auto* o = dynamic_cast<const RangeObject*>(other);
    return o && o->range.worksheet() == range.worksheet() && o->range.area() == range.area();
}
int32_t RangeObject::hash_code() const {
    const engine::CellArea& a = range.area();
    return place_hash({6, place_of(range.worksheet().get()), uint64_t(a.start_row), uint64_t(a.start_column),
                       uint64_t(a.end_row), uint64_t(a.end_column)});
}
bool RangeObject::to_text(std::string& out) const {
    out = std::string(api::Range::name) + " [ " + range.worksheet()->name() + "!" + range.address() + " ]";
    return true;
}
bool RowObject::equals(const ClrObject* other) const {
    auto* o = dynamic_cast<const RowObject*>(other);
    return o && o->sheet == sheet && o->row.index() == row.index();
}
bool ColumnObject::equals(const ClrObject* other) const {
    auto* o = dynamic_cast<const ColumnObject*>(other);
    return o && o->sheet == sheet && o->column.index() == column.index();
}
int32_t RowObject::hash_code() const { return place_hash({7, place_of(sheet.get()), uint64_t(row.index())}); }
int32_t ColumnObject::hash_code() const { return place_hash({8, place_of(sheet.get()), uint64_t(column.index())}); }
bool CellAreaObject::equals(const ClrObject* other) const {
    auto* o = dynamic_cast<const CellAreaObject*>(other);
    return o && o->area == area;
}
int32_t CellAreaObject::hash_code() const {
    uint32_t h = static_cast<uint32_t>(area.start_row);
    h = h * 31u + static_cast<uint32_t>(area.start_column);
    h = h * 31u + static_cast<uint32_t>(area.end_row);
    h = h * 31u + static_cast<uint32_t>(area.end_column);
    return static_cast<int32_t>(h);
}
bool CellAreaObject::to_text(std::string& out) const {
    out = std::string(api::CellArea::name) + "(" + std::to_string(area.start_row) + ", " + std::to_string(area.start_column) +
          ", " + std::to_string(area.end_row) + ", " + std::to_string(area.end_column) + ")";
    return true;
}

std::optional<engine::CellArea> area_of(const VariantArg* value) {
    ClrObject* object = value ? require_object(value->value) : nullptr;
    if (!value) raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'area')");
    if (!object) return std::nullopt;
    auto* box = dynamic_cast<CellAreaObject*>(object);
    if (!box) {
        raise_exception(engine::exception_types::kInvalidCast, "The object is not a CellArea.");
        return std::nullopt;
    }
    return box->area;
}

std::optional<engine::CellArea> sheet_area_of(const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    if (area && !answer(false, [&] { return engine::validate_area(*area), true; })) return std::nullopt;
    return area;
}

}  // namespace standin

