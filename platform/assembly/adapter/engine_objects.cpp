// Identity and text of the engine-backed objects, and the string crossings
// that every engine entry point shares.
#include "engine_objects.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

#include "../../engine/utf8_text.h"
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
    id = lasting_identity(sheet, 4, id, sheet_identity(sheet, &book));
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

namespace {

struct Lasting {
    std::mutex mutex;
    std::map<std::pair<const void*, int>, std::pair<std::weak_ptr<const void>, uint64_t>> ids;
    size_t swept_at = 64;
};
Lasting& lasting() {
    static auto* lasting = new Lasting;  // handles may be released from exit-time destructors
    return *lasting;
}

// The identity of the place, `fresh` (or a new one when 0) if it has none
// yet; `made` tells which.
uint64_t place_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, bool& made) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto& entry = l.ids[{place.get(), kind}];
    // An expired entry is of an earlier place at the same address.
    made = entry.first.owner_before(place) || place.owner_before(entry.first) || entry.first.expired();
    if (made) entry = {place, fresh ? fresh : new_identity("")};
    const uint64_t id = entry.second;
    if (l.ids.size() >= l.swept_at) {
        for (auto it = l.ids.begin(); it != l.ids.end();) it = it->second.first.expired() ? l.ids.erase(it) : std::next(it);
        l.swept_at = std::max<size_t>(64, 2 * l.ids.size());
    }
    return id;
}

}  // namespace

uint64_t lasting_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, uint64_t owner) {
    bool made = false;
    const uint64_t id = place_identity(place, kind, fresh, made);
    if (made && owner) tie_identity(id, owner);
    return id;
}

namespace {

constexpr int kBookKind = 1;
constexpr int kSheetKind = 3;

// The workbook goes: its identity is taken out of the places (a workbook
// made later may have its address) and released with all that is tied to it.
void book_gone(engine::Workbook* book) {
    uint64_t id = 0;
    {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({book, kBookKind});
        if (it != l.ids.end()) {
            id = it->second.second;
            l.ids.erase(it);
        }
    }
    delete book;
    if (id) release_identity(id);
}

}  // namespace

BookPtr share_book(std::unique_ptr<engine::Workbook> book) { return BookPtr(book.release(), &book_gone); }

namespace {

struct Keepers {
    std::mutex mutex;
    std::vector<PlaceKeeper> all;
};
Keepers& keepers() {
    static auto* k = new Keepers;  // sheets may go in exit-time destructors
    return *k;
}

std::vector<PlaceKeeper> all_keepers() {
    std::lock_guard<std::mutex> lock(keepers().mutex);
    return keepers().all;
}

void place_gone(const void* place) {
    for (const PlaceKeeper& keeper : all_keepers()) keeper.forget(place);
}

// The identities of a place go with it, not at the next sweep: the sheet's,
// its grid's and its collections', the sheet list's of a workbook.
void forget_place_identities(const void* place) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    for (int kind : {2, kSheetKind, 4}) l.ids.erase({place, kind});
    for (SheetCollection kind : {SheetCollection::rows, SheetCollection::columns, SheetCollection::ranges, SheetCollection::charts})
        l.ids.erase({place, sheet_collection_place_kind(kind)});
}

size_t counted_place_identities() {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.ids.size();
}

struct PlaceEnds {
    PlaceEnds() {
        engine::add_sheet_end_observer([](const engine::Worksheet& sheet) { place_gone(&sheet); });
        engine::add_workbook_end_observer([](const engine::Workbook& book) { place_gone(&book); });
        add_place_keeper({&forget_place_identities, &counted_place_identities});
    }
} g_place_ends;

}  // namespace

void add_place_keeper(PlaceKeeper keeper) {
    std::lock_guard<std::mutex> lock(keepers().mutex);
    keepers().all.push_back(keeper);
}

size_t kept_places() {
    size_t place_count = 0;
    for (const PlaceKeeper& keeper : all_keepers()) place_count += keeper.count();
    return place_count;
}

uint64_t kept_sheet_identity(const engine::Vevad& grid) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    for (const auto& [key, entry] : l.ids) {
        if (key.second != kSheetKind) continue;
        auto sheet = std::static_pointer_cast<const engine::Worksheet>(entry.first.lock());
        if (sheet && &sheet->vevad() == &grid) return entry.second;
    }
    return 0;
}

uint64_t sheet_identity(const engine::WorksheetPtr& sheet, const BookPtr* book, uint64_t fresh) {
    bool made = false;
    const uint64_t id = place_identity(sheet, kSheetKind, fresh, made);
    // A sheet met first without its workbook (a copy being made) is tied
    // when it is met with it; one taken out of it is not tied again.
    if (book && sheet->workbook() == book->get()) tie_identity(id, book_identity(*book));
    return id;
}

void sheet_left(const BookPtr& book, const engine::WorksheetPtr& sheet) {
    uint64_t id = 0;
    {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({sheet.get(), kSheetKind});
        if (it != l.ids.end() && it->second.first.lock() == sheet) id = it->second.second;
    }
    if (id) untie_identity(id, book_identity(book));
}

BookPtr placed_book(const engine::Workbook* book) {
    std::shared_ptr<const void> live_root;
    if (book) {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({book, kBookKind});
        if (it != l.ids.end()) live_root = it->second.first.lock();
    }
    return live_root ? BookPtr(live_root, const_cast<engine::Workbook*>(book)) : nullptr;
}

uint64_t sheet_list_identity(const BookPtr& book, uint64_t fresh) {
    return lasting_identity(book, 2, fresh, book_identity(book));
}

uint64_t placed_sheet_identity(const engine::Worksheet& sheet) {
    const BookPtr owner = placed_book(sheet.workbook());
    return owner ? sheet_identity(std::const_pointer_cast<engine::Worksheet>(sheet.shared_from_this()), &owner) : 0;
}

uint64_t book_identity(const BookPtr& book, uint64_t fresh) {
    bool made = false;
    const uint64_t id = place_identity(book, kBookKind, fresh, made);
    if (made) anchor_identity(id, book);
    return id;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kKeptBlocks = 0;
#else
constexpr size_t kKeptBlocks = 4096;  // enough for a loop's worth of cells
#endif

void* BlockPool::take(size_t size) {
    if (size == size_) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
        Free* block = free_;
        if (block) {
            free_ = block->next;
            --kept_;
        }
        busy_.clear(std::memory_order_release);
        if (block) return block;
    }
    return ::operator new(size);
}

void BlockPool::give(void* block, size_t size) {
    if (size == size_ && block) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
        const bool keep = kept_ < kKeptBlocks;
        if (keep) {
            free_ = new (block) Free{free_};
            ++kept_;
        }
        busy_.clear(std::memory_order_release);
        if (keep) return;
    }
    ::operator delete(block);
}

namespace {
uint32_t unit_at(const PyStringArg* value, int32_t i) {
    return value->kind == 1   ? static_cast<const uint8_t*>(value->data)[i]
           : value->kind == 2 ? static_cast<const uint16_t*>(value->data)[i]
                              : static_cast<const uint32_t*>(value->data)[i];
}
}  // namespace

// A lone surrogate, which .NET strings may hold, is kept as the three bytes
// of its code unit (see engine/utf8_text.h), so that it reads back as itself.
std::optional<std::string> text_of(const PyStringArg* value) {
    if (!value || value->length < 0) return std::nullopt;
    std::string out;
    for (int32_t i = 0; i < value->length; ++i) engine::append_utf8(out, unit_at(value, i));
    return out;
}

std::string text_of(const std::u16string& units) { return engine::utf16_to_utf8(units); }

// The interpreter writes a file name as UTF-8 with the surrogate escapes
// U+DC80..U+DCFF, which stand for the bytes it could not decode, turned
// back into those bytes; it refuses any other lone surrogate.
bool require_path(const PyStringArg* value, const char* parameter, std::string& out) {
    if (!require_text(value, parameter, out)) return false;
    out.clear();
    for (int32_t i = 0; i < value->length; ++i) {
        const uint32_t c = unit_at(value, i);
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);
        } else if (engine::is_surrogate(c)) {
            char message[160];
            snprintf(message, sizeof message, "The path holds the lone surrogate U+%04X, which names no file. (Parameter '%s')",
                     static_cast<unsigned>(c), parameter);
            raise_exception(engine::exception_types::kArgument, message);
            return false;
        } else {
            engine::append_utf8(out, c);
        }
    }
    return true;
}

bool require_text(const PyStringArg* value, const char* parameter, std::string& out) {
    std::optional<std::string> text = text_of(value);
    if (!text) {
        std::string message = std::string("Value cannot be null. (Parameter '") + parameter + "')";
        raise_exception(engine::exception_types::kArgumentNull, message.c_str());
        return false;
    }
    out = std::move(*text);
    return true;
}

ClrPyObject py_text(const std::string& text) { return make_py_string(text); }

void raise_library_failure(const std::exception& error) {
    // A vector asked for more than it can hold has run out of memory as
    // surely as a failed allocation has.
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        return raise_exception(engine::exception_types::kOutOfMemory,
                               "Insufficient memory to continue the execution of the program.");
    raise_exception(engine::exception_types::kException, "The stand-in's engine failed to finish the operation.");
}

}  // namespace standin

namespace standin {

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

// For how many engine sheets and workbooks the behaviours keep something
// beside them, for the tests of lifetimes.
extern "C" __attribute__((visibility("default"))) int64_t standin_kept_places() {
    return static_cast<int64_t>(standin::kept_places());
}
