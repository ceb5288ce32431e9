// The sheet list of a workbook and its sheets, answered from the engine.
#include <algorithm>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "cell_copies.h"
#include "sheet_removals.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {


ClrHandle sheet_handle(const BookPtr& book, engine::WorksheetPtr sheet) {
    return sheet ? new_handle(new SheetObject(book, std::move(sheet))) : nullptr;
}

// ---- WorksheetCollection ---------------------------------------------------
ClrHandle get_by_index(SheetsObject* object, int32_t index) {
    return answer<ClrHandle>(nullptr, [&] { return sheet_handle(object->book, object->sheets().get(index)); });
}
// An unknown name gives no sheet, not an exception.
ClrHandle get_by_name(SheetsObject* object, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "sheetName", text)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return sheet_handle(object->book, object->sheets().get(text)); });
}
// The stand-in has worksheets only: every sheet type adds one.
int32_t add_of_type(SheetsObject* object, int32_t) {
    return answer(0, [&] { return object->sheets().add(); });
}
int32_t add_default(SheetsObject* object) {
    return answer(0, [&] { return object->sheets().add(); });
}
// A new name is measured where the script keeps it before it is copied, so
// that one far past the limit costs the limit.
std::string sheet_name_of(const PyStringArg* name) { return *text_within(name, engine::check_sheet_name_length); }
ClrHandle add_named(SheetsObject* object, const PyStringArg* name) {
    if (!require_given(name, "sheetName")) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return sheet_handle(object->book, object->sheets().add(sheet_name_of(name))); });
}
// What a copier cannot take along refuses the copy before it is made.
constexpr const char* kAddCopy = "WorksheetCollection.AddCopy";
int32_t add_copy_by_name(SheetsObject* object, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "sheetName", text)) return 0;
    return answer(0, [&] {
        engine::WorksheetPtr source = object->sheets().get(text);
        if (source && !sheet_copy_allowed(*source, kAddCopy)) return 0;
        return object->sheets().add_copy(text);
    });
}
int32_t add_copy_by_index(SheetsObject* object, int32_t index) {
    return answer(0, [&] {
        return sheet_copy_allowed(*object->sheets().get(index), kAddCopy) ? object->sheets().add_copy(index) : 0;
    });
}
// A workbook keeps one sheet in view: whether one stays visible once the
// sheets at `going` are gone or hidden. A sheet never read is visible.
bool visible_left(const engine::WorksheetCollection& sheets, const std::vector<int32_t>& going) {
    for (int32_t i = 0; i < sheets.count(); ++i) {
        if (std::find(going.begin(), going.end(), i) != going.end()) continue;
        const uint64_t id = kept_sheet_identity(sheets.get(i)->vevad());
        if (!id || stored_int(id, kept<api::Worksheet::get_VisibilityType>) == 0) return true;
    }
    return false;
}
void check_visible_left(const engine::WorksheetCollection& sheets, const std::vector<int32_t>& going) {
    if (!visible_left(sheets, going))
        engine::fail(engine::exception_types::kInvalidOperation, "A workbook must keep at least one visible sheet.");
}

// The sheet at `index` leaves the workbook, and what it keeps goes with it
// unless a handle still holds the sheet; a removal that would leave only
// hidden sheets is refused, as hiding the last visible one is. What refers
// to it reads #REF! from then on.
void remove_sheet(const SheetsObject& object, int32_t index) {
    if (object.sheets().count() > 1) check_visible_left(object.sheets(), {index});
    engine::WorksheetPtr sheet = object.sheets().get(index);
    if (object.sheets().count() > 1) check_references_follow_removal(object.book, *sheet);
    object.sheets().remove_at(index);
    sheet_left(object.book, sheet);
}
void remove_named(SheetsObject* object, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "name", text)) return;
    answer_void([&] {
        const int32_t index = object->sheets().index_of(text);
        if (index < 0) object->sheets().remove_by_name(text);  // the engine's refusal of an unknown name
        remove_sheet(*object, index);
    });
}
void remove_by_index(SheetsObject* object, int32_t index) {
    answer_void([&] { remove_sheet(*object, index); });
}
void swap_sheet(SheetsObject* object, int32_t first, int32_t second) {
    answer_void([&] { object->sheets().swap_sheet(first, second); });
}
int32_t get_active_index(SheetsObject* object) {
    return object->sheets().active_sheet_index();
}
void set_active_index(SheetsObject* object, int32_t index) {
    answer_void([&] { object->sheets().set_active_sheet_index(index); });
}
ClrPyObject get_active_name(SheetsObject* object) {
    return answer<ClrPyObject>(nullptr, [&] { return py_text(object->sheets().active_sheet_name()); });
}
void set_active_name(SheetsObject* object, const PyStringArg* name) {
    std::string text;
    if (require_text(name, "value", text)) answer_void([&] { object->sheets().set_active_sheet_name(text); });
}

// ---- Worksheet -------------------------------------------------------------
ClrPyObject get_name(SheetObject* object) {
    return py_text(object->sheet->name());
}
void set_name(SheetObject* object, const PyStringArg* name) {
    if (require_given(name, "value")) answer_void([&] { object->sheet->set_name(sheet_name_of(name)); });
}
int32_t get_index(SheetObject* object) {
    return object->sheet->index();
}
ClrHandle get_vevad(SheetObject* object) {
    return new_handle(new VevadObject(object->book, object->sheet));
}
// A removed sheet belongs to no workbook.
ClrHandle get_workbook(SheetObject* object) {
    if (!object->sheet->workbook()) return nullptr;
    return new_handle(new BookObject(object->book));
}
void move_to(SheetObject* object, int32_t index) {
    answer_void([&] { object->sheet->move_to(index); });
}

// ---- the sheet list as a typed list ------------------------------------------
// The elements are the workbook's own sheets: removing one removes the sheet,
// storing one moves it. A sheet lives in one workbook once, so a sheet of
// another workbook, or a second place for one of these, is refused.
class SheetList : public ElementList {
public:
    explicit SheetList(SheetsObject& o) : object(o) {}
    std::string element_id() const override { return api::elements::Worksheet; }
    int32_t count() const override { return object.sheets().count(); }
    ClrHandle handle_at(int32_t i) const override { return sheet_handle(object.book, object.sheets().get(i)); }
    bool put(int32_t i, ClrHandle element) override {
        int32_t from = own_index(element);
        if (from < 0) return false;
        if (from == i) return true;
        return refuse("A worksheet cannot stand in two places of its workbook.");
    }
    // Every sheet of the workbook stands in the list already: a sheet is
    // added by the collection's add members, and moved by MoveTo.
    bool insert(int32_t, ClrHandle element) override {
        return own_index(element) >= 0 &&
               refuse("The worksheet stands in its workbook's collection already; move it with MoveTo.");
    }
    bool erase(int32_t i) override {
        return done([&] { remove_sheet(object, i); });
    }
    // A workbook keeps one sheet: the refusal the last removal would meet.
    // Nor one visible sheet.
    bool can_erase(const std::vector<int32_t>& positions) const override {
        if (positions.empty()) return true;
        if (static_cast<int32_t>(positions.size()) < count())
            return done([&] { check_visible_left(object.sheets(), positions); });
        raise_exception(engine::exception_types::kInvalidOperation,
                        ("Cannot remove the sheet '" + object.sheets().get(positions.back())->name() +
                         "': a workbook keeps at least one sheet").c_str());
        return false;
    }
    bool arrange(const std::vector<int32_t>& order) override {
        std::vector<engine::WorksheetPtr> sheets;
        for (int32_t k : order) sheets.push_back(object.sheets().get(k));
        return done([&] {
            for (int32_t k = 0; k < static_cast<int32_t>(sheets.size()); ++k)
                object.sheets().move(object.sheets().index_of(*sheets[size_t(k)]), k);
        });
    }
    std::string sort_key(int32_t i) const override { return object.sheets().get(i)->name(); }

private:
    // The position of a sheet of this workbook, or -1 with the refusal raised.
    int32_t own_index(ClrHandle element) const {
        auto* sheet = dynamic_cast<SheetObject*>(object_of(element));
        if (!element) {
            raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'worksheet')");
            return -1;
        }
        if (!sheet || sheet->book != object.book) {
            refuse("Only a worksheet of this workbook can be stored in its worksheet collection; use Add or AddCopy.");
            return -1;
        }
        const int32_t at = object.sheets().index_of(*sheet->sheet);
        // What referred to a removed sheet reads #REF! since it left, and the
        // engine keeps no sheet it did not make: one handed back is refused.
        if (at < 0)
            refuse("The worksheet was removed from its workbook, and what referred to it reads #REF! since; "
                   "a removed sheet cannot be put back: add a new one with Add.");
        return at;
    }
    static bool refuse(const char* text) {
        raise_exception(engine::exception_types::kNotSupported, text);
        return false;
    }
    SheetsObject& object;
};

struct ListAdapter {
    ListAdapter() {
        register_element_list_adapter([](ClrObject* o) -> std::unique_ptr<ElementList> {
            auto* sheets = dynamic_cast<SheetsObject*>(o);
            return sheets ? std::make_unique<SheetList>(*sheets) : nullptr;
        });
    }
} g_list_adapter;

// ---- kind and visibility -----------------------------------------------------------
// Every sheet the stand-in makes is a worksheet; a kind set is kept.
constexpr int32_t kWorksheetType = 1;                 // SheetType.WORKSHEET
constexpr int32_t kVisible = 0, kHidden = 1;          // VisibilityType
constexpr PrivateSlot kTypeSet("Type set");        // kept beside the type: whether one was set
constexpr const char* kVisibility = kept<api::Worksheet::get_VisibilityType>;

int32_t get_type(SheetObject* object) {
    return get_int(object, kTypeSet) ? int32_t(get_int(object, kept<api::Worksheet::get_Type>)) : kWorksheetType;
}
void set_type(SheetObject* object, int32_t type) {
    set_int(object, kept<api::Worksheet::get_Type>, type);
    set_int(object, kTypeSet, 1);
}
// Whether the sheet shows is a view of its visibility type. A workbook
// keeps one sheet in view: hiding its last visible sheet is refused.
bool get_is_visible(SheetObject* object) {
    return get_int(object, kVisibility) == kVisible;
}
void check_another_visible(const SheetObject& object) {
    check_visible_left(object.book->worksheets(), {object.book->worksheets().index_of(*object.sheet)});
}
void set_visibility(SheetObject* object, int32_t type) {
    answer_void([&] {
        if (type != kVisible && get_int(object, kVisibility) == kVisible) check_another_visible(*object);
        set_int(object, kVisibility, type);
    });
}
// Hiding a very hidden sheet leaves it very hidden.
void set_is_visible(SheetObject* object, bool visible) {
    if (visible)
        set_visibility(object, kVisible);
    else if (get_int(object, kVisibility) == kVisible)
        set_visibility(object, kHidden);
}

// ---- copying a sheet ---------------------------------------------------------------
// A copy takes its source's visibility: a hidden source copied over the
// workbook's last visible sheet is refused as hiding that sheet is.
void check_copy_leaves_one_visible(const engine::Worksheet& source, const SheetObject& target) {
    const uint64_t id = kept_sheet_identity(source.vevad());
    if (id && stored_int(id, kVisibility) != kVisible && get_int(&target, kVisibility) == kVisible)
        check_another_visible(target);
}

// The source's cells, merged areas, sizes, settings and what it keeps beside
// them replace this sheet's; a copy option switched on is refused, and so
// is a copy onto a sheet removed from its workbook.
void copy_sheet(SheetObject* object, ClrHandle source) {
    if (!source) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'sourceSheet')");
    SheetObject* from = target<SheetObject>(source);
    // A sheet copied onto itself stays as it is.
    if (!from || from->sheet == object->sheet || !done([&] { object->sheet->check_in_workbook(); }) ||
        !sheet_copy_allowed(*from->sheet, "Worksheet.Copy") ||
        !copy_between_books_allowed(*from->sheet, from->book, object->book, "Worksheet.Copy"))
        return;
    answer_void([&] {
        check_copy_leaves_one_visible(*from->sheet, *object);
        check_styles_between_books(*from->sheet, kWholeSheet, object->book.get(), "Worksheet.Copy");
        object->sheet->copy(*from->sheet);
        bring_named_styles(*from->sheet, kWholeSheet, object->book.get());
    });
}
void copy_with_options(SheetObject* object, ClrHandle source, ClrHandle options) {
    if (copy_options_done(options, "Worksheet.Copy")) copy_sheet(object, source);
}

// ---- zoom ------------------------------------------------------------------------------
// A sheet shows at 100 per cent until set, and within the zoom's limits.
constexpr int32_t kDefaultZoom = 100;
constexpr PrivateSlot kZoomSet("Zoom set");
int32_t get_zoom(SheetObject* object) {
    return get_int(object, kZoomSet) ? int32_t(get_int(object, kept<api::Worksheet::get_Zoom>)) : kDefaultZoom;
}
void set_zoom(SheetObject* object, int32_t zoom) {
    if (!engine::limits::kZoom.holds(zoom))
        return raise_exception(engine::exception_types::kArgumentOutOfRange,
                               engine::outside_limit(engine::limits::kZoom, zoom).c_str());
    set_int(object, kept<api::Worksheet::get_Zoom>, zoom);
    set_int(object, kZoomSet, 1);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Worksheet::get_Type, get_type>(),
    logged<api::Worksheet::set_Type, set_type>(),
    logged<api::Worksheet::get_IsVisible, get_is_visible>(),
    logged<api::Worksheet::set_IsVisible, set_is_visible>(),
    logged<api::Worksheet::set_VisibilityType, set_visibility>(),
    logged<api::Worksheet::get_Zoom, get_zoom>(),
    logged<api::Worksheet::set_Zoom, set_zoom>(),
    logged<api::WorksheetCollection::Get_000, get_by_index>(),
    logged<api::WorksheetCollection::Get_001, get_by_name>(),
    logged<api::WorksheetCollection::Add_000, add_of_type>(),
    logged<api::WorksheetCollection::Add_001, add_default>(),
    logged<api::WorksheetCollection::Add_002, add_named>(),
    logged<api::WorksheetCollection::AddCopy_000, add_copy_by_name>(),
    logged<api::WorksheetCollection::AddCopy_001, add_copy_by_index>(),
    logged<api::WorksheetCollection::RemoveByName_000, remove_named>(),
    logged<api::WorksheetCollection::RemoveByIndex_000, remove_by_index>(),
    logged<api::WorksheetCollection::RemoveAt_000, remove_named>(),
    logged<api::WorksheetCollection::SwapSheet_000, swap_sheet>(),
    logged<api::WorksheetCollection::get_ActiveSheetIndex, get_active_index>(),
    logged<api::WorksheetCollection::set_ActiveSheetIndex, set_active_index>(),
    logged<api::WorksheetCollection::get_ActiveSheetName, get_active_name>(),
    logged<api::WorksheetCollection::set_ActiveSheetName, set_active_name>(),
    logged<api::Worksheet::get_Name, get_name>(),
    logged<api::Worksheet::Copy_000, copy_sheet>(),
    logged<api::Worksheet::Copy_001, copy_with_options>(copy_options_read()),
    logged<api::Worksheet::set_Name, set_name>(),
    logged<api::Worksheet::get_Index, get_index>(),
    logged<api::Worksheet::get_Vevad, get_vevad>(),
    logged<api::Worksheet::get_Workbook, get_workbook>(),
    logged<api::Worksheet::MoveTo_000, move_to>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
