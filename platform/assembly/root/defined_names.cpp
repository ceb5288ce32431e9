// What a defined name refers to, in each of its forms. A name keeps one
// form, the A1 text of its RefersTo (relative references read from A1, as a
// workbook's name reads them); its R1C1 form, its form read from another
// cell, the ranges and areas it stands for are made from that text, and an
// R1C1 text given to it is kept as its A1 form, so that no two views of a
// name disagree. The workbook's sheet list finds ranges by name from the
// same text.
#include "../../engine/formula_references.h"
#include "../../engine/sheet_limits.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "defined_names.h"
#include "keys/zorvex_velto.h"
#include "table_references.h"

using namespace standin;

namespace {

using api::Name;
constexpr const char* kRefersTo = kept<Name::get_RefersTo>;

// A defined name with its workbook (null once no list holds it).
struct Named {
    const ClrObject* name = nullptr;
    BookPtr book;
};
Named name_of(const ClrObject* name) { return Named{name, book_of_defined_name(name->id)}; }

ClrPyObject text_or_none(const std::optional<std::string>& text) { return text ? py_text(*text) : none(); }

// The name's text in R1C1, or in A1 read from the cell (row, column).
std::optional<std::string> refers_to_from(uint64_t name, bool r1c1, int32_t row, int32_t column) {
    std::optional<std::string> text = refers_to_of(name);
    engine::check_row_index(row);
    engine::check_column_index(column);
    if (!text) return text;
    if (r1c1) return engine::to_r1c1(*text, 0, 0);
    if (row == 0 && column == 0) return text;
    return engine::from_r1c1(engine::to_r1c1(*text, 0, 0), row, column);
}

// A name's formula is held to what a cell's formula takes, measured before
// it is read: the areas a longer text stands for would cost without bound.
// A text as the script gives it is measured where the script keeps it, so
// that a refused one costs the limit, not its length.
template <class Text>
void check_name_formula(const ClrObject* name, const Text& text) {
    const std::optional<std::u16string> own = stored_text(name->id, kept<Name::get_Text>);
    engine::check_text_length(engine::limits::kNameFormulaLength, text,
                              own ? "The name '" + text_of(*own) + "'" : std::string("The name"), "formula");
}

// The text kept for a text given in either notation; null stays null. An
// R1C1 text is measured as given and as kept.
void store_refers_to(const ClrObject* name, const PyStringArg* value, bool r1c1) {
    std::optional<std::string> text =
        text_within(value, [&](const engine::LentText& given) { check_name_formula(name, given); });
    check_reference_text(value, member_name<Name::set_RefersTo>());
    if (!text || !r1c1) return set_string(name, kRefersTo, value);
    const std::string kept_text = engine::from_r1c1(*text, 0, 0);
    check_name_formula(name, kept_text);
    store_text(name->id, kRefersTo, to_utf16(kept_text));
}

// ---- the text in each form ----------------------------------------------------------------
ClrPyObject r1c1_refers_to(ClrObject* object) {
    const Named named = name_of(object);
    return answer<ClrPyObject>(nullptr, [&] { return text_or_none(refers_to_from(named.name->id, true, 0, 0)); });
}
void set_r1c1_refers_to(ClrObject* object, const PyStringArg* value) {
    const Named named = name_of(object);
    answer_void([&] { store_refers_to(named.name, value, true); });
}
// The local form is the invariant one: the stand-in has one culture.
ClrPyObject get_refers_to_000(ClrObject* object, bool r1c1, bool) {
    const Named named = name_of(object);
    return answer<ClrPyObject>(nullptr, [&] { return text_or_none(refers_to_from(named.name->id, r1c1, 0, 0)); });
}
ClrPyObject get_refers_to_001(ClrObject* object, bool r1c1, bool, int32_t row, int32_t column) {
    const Named named = name_of(object);
    return answer<ClrPyObject>(nullptr, [&] { return text_or_none(refers_to_from(named.name->id, r1c1, row, column)); });
}
void set_refers_to(ClrObject* object, const PyStringArg* value, bool r1c1, bool) {
    const Named named = name_of(object);
    answer_void([&] { store_refers_to(named.name, value, r1c1); });
}
void set_a1_refers_to(ClrObject* object, const PyStringArg* value) { set_refers_to(object, value, false, false); }

// ---- what it stands for -----------------------------------------------------------------------
// The sheet at that index, or null for an index that names none.
engine::WorksheetPtr sheet_at(const BookPtr& book, int32_t index) {
    const engine::WorksheetCollection& sheets = book->worksheets();
    return index >= 0 && index < sheets.count() ? sheets.get(index) : nullptr;
}
engine::WorksheetPtr active_sheet(const BookPtr& book) { return sheet_at(book, book->worksheets().active_sheet_index()); }

ClrHandle range_handle(const BookPtr& book, const engine::Range& range) { return new_handle(new RangeObject(book, range)); }

// The one range the name stands for, or null: a name of several areas, of
// no references or of a sheet the workbook lacks stands for no range.
ClrHandle one_range(const BookPtr& book, uint64_t name, const engine::WorksheetPtr& unqualified, int32_t row = 0,
                    int32_t column = 0) {
    std::optional<std::vector<engine::Range>> ranges = book ? ranges_of(book, name, unqualified, row, column) : std::nullopt;
    return ranges && ranges->size() == 1 ? range_handle(book, ranges->front()) : nullptr;
}

ClrHandle range_array(const BookPtr& book, const std::vector<engine::Range>& ranges) {
    auto data = std::make_shared<ArrayData>();
    data->element = generic_element(Name::GetRanges_000::of);
    for (const engine::Range& range : ranges) {
        data->items.emplace_back();
        data->items.back().handle = range_handle(book, range);
    }
    return new_array_handle(std::move(data));
}

ClrHandle get_range(ClrObject* object) {
    const Named named = name_of(object);
    return answer<ClrHandle>(nullptr, [&] { return one_range(named.book, named.name->id, named.book ? active_sheet(named.book) : nullptr); });
}
ClrHandle get_range_001(ClrObject* object, bool) { return get_range(object); }
// Read from the cell (row, column) of the sheet at that index.
ClrHandle get_range_002(ClrObject* object, int32_t sheet_index, int32_t row, int32_t column) {
    const Named named = name_of(object);
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        engine::check_row_index(row);
        engine::check_column_index(column);
        if (!named.book) return nullptr;
        return one_range(named.book, named.name->id, sheet_at(named.book, sheet_index), row, column);
    });
}

ClrHandle get_ranges(ClrObject* object) {
    const Named named = name_of(object);
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        std::optional<std::vector<engine::Range>> ranges =
            named.book ? ranges_of(named.book, named.name->id, active_sheet(named.book)) : std::nullopt;
        return ranges ? range_array(named.book, *ranges) : nullptr;
    });
}
ClrHandle get_ranges_001(ClrObject* object, bool) { return get_ranges(object); }

// Each area as a new ReferredArea that its handles keep.
ClrHandle referred_areas(ClrObject* object, bool) {
    using Area = api::ReferredArea;
    const Named named = name_of(object);
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        std::optional<std::vector<engine::Range>> ranges =
            named.book ? ranges_of(named.book, named.name->id, active_sheet(named.book)) : std::nullopt;
        if (!ranges) return nullptr;
        auto data = std::make_shared<ArrayData>();
        data->element = generic_element(Name::GetReferredAreas_000::of);
        for (const engine::Range& range : *ranges) {
            const engine::CellArea& a = range.area();
            const uint64_t area = new_identity(Area::name);
            store_text(area, kept<Area::get_SheetName>, to_utf16(range.worksheet()->name()));
            store_int(area, kept<Area::get_StartRow>, a.start_row);
            store_int(area, kept<Area::get_StartColumn>, a.start_column);
            store_int(area, kept<Area::get_EndRow>, a.end_row);
            store_int(area, kept<Area::get_EndColumn>, a.end_column);
            store_int(area, kept<Area::get_IsArea>, !a.single_cell());
            store_int(area, kept<Area::get_IsEntireRow>, a.start_column == 0 && a.end_column == engine::kMaxColumn);
            store_int(area, kept<Area::get_IsEntireColumn>, a.start_row == 0 && a.end_row == engine::kMaxRow);
            data->items.emplace_back();
            data->items.back().handle = owned_handle_to(area, Area::name);
        }
        return new_array_handle(std::move(data));
    });
}

// ---- the sheet list's ranges by name ---------------------------------------------------------
// Null for a name the workbook does not have, as for one that stands for
// no range; a reference without a sheet's name is to `unqualified`.
ClrHandle range_by_name(SheetsObject& sheets, const PyStringArg* text, const engine::WorksheetPtr& unqualified) {
    std::string wanted;
    if (!require_text(text, "rangeName", wanted)) return nullptr;
    std::unique_ptr<ElementList> names = defined_names(sheets.book);
    const int32_t at = find_defined_name(*names, to_utf16(wanted));
    return at < 0 ? nullptr : one_range(sheets.book, identities(*names)[size_t(at)], unqualified);
}
ClrHandle get_range_by_name_000(SheetsObject* sheets, const PyStringArg* text) {
    return answer<ClrHandle>(nullptr, [&] { return range_by_name(*sheets, text, active_sheet(sheets->book)); });
}
// Tables are not searched: a name is looked up among the defined names.
ClrHandle get_range_by_name_001(SheetsObject* sheets, const PyStringArg* text, int32_t sheet_index, bool) {
    return answer<ClrHandle>(nullptr, [&] { return range_by_name(*sheets, text, sheet_at(sheets->book, sheet_index)); });
}

// The range of every name that stands for one range, in the names' order.
ClrHandle named_ranges(SheetsObject* sheets) {
    return answer<ClrHandle>(nullptr, [&] {
        std::vector<engine::Range> ranges;
        for (uint64_t id : identities(*defined_names(sheets->book))) {
            std::optional<std::vector<engine::Range>> own =
                id ? ranges_of(sheets->book, id, active_sheet(sheets->book)) : std::nullopt;
            if (own && own->size() == 1) ranges.push_back(own->front());
        }
        return range_array(sheets->book, ranges);
    });
}

const std::vector<Behaviour> kEntries = {
    logged<Name::get_R1C1RefersTo, r1c1_refers_to>(),
    logged<Name::set_R1C1RefersTo, set_r1c1_refers_to>(),
    logged<Name::GetRefersTo_000, get_refers_to_000>(),
    logged<Name::GetRefersTo_001, get_refers_to_001>(),
    logged<Name::SetRefersTo_000, set_refers_to>(),
    logged<Name::set_RefersTo, set_a1_refers_to>(),
    logged<Name::GetRange_000, get_range>(),
    logged<Name::GetRange_001, get_range_001>(),
    logged<Name::GetRange_002, get_range_002>(),
    logged<Name::GetRanges_000, get_ranges>(),
    logged<Name::GetRanges_001, get_ranges_001>(),
    logged<Name::GetReferredAreas_000, referred_areas>(),
    logged<api::WorksheetCollection::GetRangeByName_000, get_range_by_name_000>(),
    logged<api::WorksheetCollection::GetRangeByName_001, get_range_by_name_001>(),
    logged<api::WorksheetCollection::GetNamedRanges_000, named_ranges>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

std::optional<std::vector<engine::Range>> standin::ranges_of(const BookPtr& book, uint64_t name,
                                                             const engine::WorksheetPtr& unqualified, int32_t row,
                                                             int32_t column) {
    std::optional<std::string> text = refers_to_from(name, false, row, column);
    std::optional<std::vector<engine::ReferredArea>> areas = text ? engine::referred_areas(*text) : std::nullopt;
    if (!areas) return std::nullopt;
    std::vector<engine::Range> ranges;
    for (const engine::ReferredArea& area : *areas) {
        engine::WorksheetPtr sheet = area.sheet.empty() ? unqualified : book->worksheets().get(area.sheet);
        if (!sheet) return std::nullopt;
        ranges.emplace_back(sheet, area.area);
    }
    return ranges;
}
