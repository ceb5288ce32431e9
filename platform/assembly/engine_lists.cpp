// The lists .NET keeps of its own objects: the defined names and the table
// styles of a workbook, the cell watches and the scenarios of a sheet and
// the input cells of a scenario. Every list belongs to one identity (the
// collection's), which a workbook or sheet hands out again and again; the
// elements are identities whose properties the generic behaviour keeps.
#include <algorithm>
#include <map>

#include "array_copy.h"
#include "engine_objects.h"
#include "list_searches.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kSheets = api::WorksheetCollection::delegate;
constexpr const char* kSheet = api::Worksheet::delegate;
constexpr const char* kNames = api::NameCollection::delegate;
constexpr const char* kWatches = api::CellWatchCollection::delegate;
constexpr const char* kScenarios = api::ScenarioCollection::delegate;
constexpr const char* kInputs = api::ScenarioInputCellCollection::delegate;

constexpr char kNameType[] = "Zorvex.Velto.Name";
constexpr char kWatchType[] = "Zorvex.Velto.CellWatch";
constexpr char kScenarioType[] = "Zorvex.Velto.Scenario";
constexpr char kInputType[] = "Zorvex.Velto.ScenarioInputCell";

std::map<uint64_t, std::vector<uint64_t>>& lists() {
    static std::map<uint64_t, std::vector<uint64_t>> all;
    return all;
}

// The one collection identity of an owner (a workbook, a sheet), made on
// first use; a freed owner's address may come back, so its pointer is checked.
template <class Owner>
uint64_t collection_of(const std::shared_ptr<Owner>& owner, const char* type_name) {
    struct Kept {
        std::weak_ptr<Owner> owner;
        uint64_t id;
    };
    static std::map<std::pair<const Owner*, std::string>, Kept> kept;
    Kept& entry = kept[{owner.get(), type_name}];
    if (entry.owner.lock() != owner) entry = Kept{owner, new_identity(type_name)};
    return entry.id;
}

// Logs the call and gives the collection's list, or null after raising.
std::vector<uint64_t>* list_of(const char* type, const char* member, ClrHandle self, std::vector<std::string> args) {
    args.insert(args.begin(), show_handle(self));
    if (call_watched() && enter(type, member, std::move(args))) return nullptr;
    ClrObject* object = require_object(self);
    return object ? &lists()[object->id] : nullptr;
}

int32_t add_element(std::vector<uint64_t>& list, uint64_t element) {
    list.push_back(element);
    return static_cast<int32_t>(list.size() - 1);
}

bool same_text_ignoring_case(const std::u16string& a, const std::u16string& b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
               return lower(x) == lower(y);
           });
}

// The position of the name with that text, or -1.
int32_t find_name(const std::vector<uint64_t>& list, const std::u16string& text) {
    for (size_t i = 0; i < list.size(); ++i) {
        std::optional<std::u16string> own = stored_text(list[i], "Text");
        if (own && same_text_ignoring_case(*own, text)) return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- the owners -------------------------------------------------------------------
// A new handle to the list that `owner` of the called object keeps.
template <class T, class OwnerOf>
ClrHandle owned_list(const char* delegate, const char* member, ClrHandle self, const char* type, OwnerOf owner) {
    if (call_watched() && enter(delegate, member, {show_handle(self)})) return nullptr;
    T* object = target<T>(self);
    return object ? handle_to(collection_of(owner(*object), type), type) : nullptr;
}
ClrHandle sheets_names(ClrHandle self) {
    return owned_list<SheetsObject>(kSheets, api::WorksheetCollection::get_Names::member, self, "Zorvex.Velto.NameCollection",
                                    [](SheetsObject& o) { return o.book; });
}
ClrHandle sheets_table_styles(ClrHandle self) {
    return owned_list<SheetsObject>(kSheets, api::WorksheetCollection::get_TableStyles::member, self, "Zorvex.Velto.Tables.TableStyleCollection",
                                    [](SheetsObject& o) { return o.book; });
}
ClrHandle sheet_watches(ClrHandle self) {
    return owned_list<SheetObject>(kSheet, api::Worksheet::get_CellWatches::member, self, "Zorvex.Velto.CellWatchCollection",
                                   [](SheetObject& o) { return o.sheet; });
}
ClrHandle sheet_scenarios(ClrHandle self) {
    return owned_list<SheetObject>(kSheet, api::Worksheet::get_Scenarios::member, self, "Zorvex.Velto.ScenarioCollection",
                                   [](SheetObject& o) { return o.sheet; });
}

// ---- names ----------------------------------------------------------------------------
ClrHandle names_get_index(ClrHandle self, int32_t index) {
    std::vector<uint64_t>* list = list_of(kNames, api::NameCollection::Get_000::member, self, {show_int(index)});
    if (!list) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        if (index < 0 || index >= static_cast<int32_t>(list->size())) fail_out_of_range("index");
        return handle_to((*list)[index], kNameType);
    });
}
// No name of that text (or a null text) gives no name, not an exception.
ClrHandle names_get_text(ClrHandle self, const PyStringArg* text) {
    std::vector<uint64_t>* list = list_of(kNames, api::NameCollection::Get_001::member, self, {show(text)});
    std::optional<std::string> wanted = text_of(text);
    if (!list || !wanted) return nullptr;
    int32_t at = find_name(*list, to_utf16(*wanted));
    return at < 0 ? nullptr : handle_to((*list)[at], kNameType);
}
int32_t names_add(ClrHandle self, const PyStringArg* text) {
    std::vector<uint64_t>* list = list_of(kNames, api::NameCollection::Add_000::member, self, {show(text)});
    std::string name;
    if (!list || !require_text(text, "text", name)) return 0;
    return answer(0, [&] {
        std::u16string units = to_utf16(name);
        if (name.empty()) engine::fail(engine::exception_types::kArgument, "The name is empty.");
        if (find_name(*list, units) >= 0)
            engine::fail(engine::exception_types::kArgument, "The name '" + name + "' already exists.");
        uint64_t element = new_identity(kNameType);
        store_text(element, "Text", units);
        return add_element(*list, element);
    });
}
// Removing a name that is not there changes nothing.
void names_remove(ClrHandle self, const PyStringArg* text) {
    std::vector<uint64_t>* list = list_of(kNames, api::NameCollection::RemoveAName_000::member, self, {show(text)});
    std::string name;
    if (!list || !require_text(text, "text", name)) return;
    int32_t at = find_name(*list, to_utf16(name));
    if (at >= 0) list->erase(list->begin() + at);
}

// ---- cell watches -------------------------------------------------------------------
// A new element that stands for one cell, its name under `name_property`.
uint64_t cell_element(const char* type, int32_t row, int32_t column, const char* name_property) {
    engine::check_row_index(row);
    engine::check_column_index(column);
    uint64_t element = new_identity(type);
    store_int(element, "Row", row);
    store_int(element, "Column", column);
    store_text(element, name_property, to_utf16(engine::cell_index_to_name(row, column)));
    return element;
}
int32_t add_watch(std::vector<uint64_t>& list, int32_t row, int32_t column) {
    return add_element(list, cell_element(kWatchType, row, column, "CellName"));
}
int32_t watches_add_place(ClrHandle self, int32_t row, int32_t column) {
    std::vector<uint64_t>* list = list_of(kWatches, api::CellWatchCollection::Add_000::member, self, {show_int(row), show_int(column)});
    return list ? answer(0, [&] { return add_watch(*list, row, column); }) : 0;
}
int32_t watches_add_name(ClrHandle self, const PyStringArg* cell_name) {
    std::vector<uint64_t>* list = list_of(kWatches, api::CellWatchCollection::Add_001::member, self, {show(cell_name)});
    std::string name;
    if (!list || !require_text(cell_name, "cellName", name)) return 0;
    return answer(0, [&] {
        engine::CellPosition at = engine::cell_name_to_index(name);
        return add_watch(*list, at.row, at.column);
    });
}

// ---- scenarios ----------------------------------------------------------------------
int32_t scenarios_add(ClrHandle self, const PyStringArg* name) {
    std::vector<uint64_t>* list = list_of(kScenarios, api::ScenarioCollection::Add_000::member, self, {show(name)});
    std::string text;
    if (!list || !require_text(name, "name", text)) return 0;
    uint64_t element = new_identity(kScenarioType);
    store_text(element, "Name", to_utf16(text));
    return add_element(*list, element);
}
int32_t inputs_add(ClrHandle self, int32_t row, int32_t column, const PyStringArg* value) {
    std::vector<uint64_t>* list = list_of(kInputs, api::ScenarioInputCellCollection::Add_000::member, self, {show_int(row), show_int(column), show(value)});
    if (!list) return 0;
    return answer(0, [&] {
        uint64_t element = cell_element(kInputType, row, column, "Name");
        if (std::optional<std::string> text = text_of(value)) store_text(element, "Value", to_utf16(*text));
        return add_element(*list, element);
    });
}

// ---- what every one of the lists answers ------------------------------------------------
// List<T>'s searches, over the identities the list holds.
template <const char* Type>
struct Searches {
    using Given = SearchForm;
    static constexpr Given kIndex = Given::kIndex, kIndexCount = Given::kIndexCount,
                           kNothingBackwards = Given::kNothingBackwards, kIndexBackwards = Given::kIndexBackwards,
                           kIndexCountBackwards = Given::kIndexCountBackwards;
    static int32_t run(const char* delegate, const char* member, ClrHandle self, ClrHandle item, int32_t index,
                       int32_t count, Given given, std::vector<std::string> args) {
        args.insert(args.begin(), show_handle(item));
        std::vector<uint64_t>* list = list_of(delegate, member, self, std::move(args));
        if (!list) return 0;
        return answer(0, [&] { return search_identities(*list, item, given, index, count); });
    }
    static void copy(const char* delegate, const char* member, ClrHandle self, const VariantArg* array,
                     int32_t index, int32_t array_index, int32_t count, bool whole, std::vector<std::string> args) {
        std::vector<uint64_t>* list = list_of(delegate, member, self, std::move(args));
        if (!list) return;
        std::vector<uint64_t> elements = *list;
        int32_t size = static_cast<int32_t>(elements.size());
        answer_void([&] {
            copy_into_array(array, size, whole ? 0 : index, whole ? 0 : array_index, whole ? size : count,
                            [&](int32_t i) { return handle_to(elements[i], Type); });
        });
    }
};

template <class T, const char* Type>
struct ListMembers {
    using S = Searches<Type>;
    static void copy_000(ClrHandle s, const VariantArg* a) {
        S::copy(T::delegate, T::CopyTo_000::member, s, a, 0, 0, 0, true, {show_collection(a)});
    }
    static void copy_001(ClrHandle s, int32_t i, const VariantArg* a, int32_t ai, int32_t n) {
        S::copy(T::delegate, T::CopyTo_001::member, s, a, i, ai, n, false, {show_int(i), show_collection(a), show_int(ai), show_int(n)});
    }
    static int32_t index_of_000(ClrHandle s, ClrHandle item, int32_t i) {
        return S::run(T::delegate, T::IndexOf_000::member, s, item, i, 0, S::kIndex, {show_int(i)});
    }
    static int32_t index_of_001(ClrHandle s, ClrHandle item, int32_t i, int32_t n) {
        return S::run(T::delegate, T::IndexOf_001::member, s, item, i, n, S::kIndexCount, {show_int(i), show_int(n)});
    }
    static int32_t last_index_of_000(ClrHandle s, ClrHandle item) {
        return S::run(T::delegate, T::LastIndexOf_000::member, s, item, 0, 0, S::kNothingBackwards, {});
    }
    static int32_t last_index_of_001(ClrHandle s, ClrHandle item, int32_t i) {
        return S::run(T::delegate, T::LastIndexOf_001::member, s, item, i, 0, S::kIndexBackwards, {show_int(i)});
    }
    static int32_t last_index_of_002(ClrHandle s, ClrHandle item, int32_t i, int32_t n) {
        return S::run(T::delegate, T::LastIndexOf_002::member, s, item, i, n, S::kIndexCountBackwards,
                      {show_int(i), show_int(n)});
    }
    static void add_to(std::vector<Behaviour>& entries) {
        entries.push_back(override<typename T::CopyTo_000>(copy_000));
        entries.push_back(override<typename T::CopyTo_001>(copy_001));
        entries.push_back(override<typename T::IndexOf_000>(index_of_000));
        entries.push_back(override<typename T::IndexOf_001>(index_of_001));
        entries.push_back(override<typename T::LastIndexOf_000>(last_index_of_000));
        entries.push_back(override<typename T::LastIndexOf_001>(last_index_of_001));
        entries.push_back(override<typename T::LastIndexOf_002>(last_index_of_002));
    }
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::WorksheetCollection::get_Names>(sheets_names),
            override<api::WorksheetCollection::get_TableStyles>(sheets_table_styles),
            override<api::Worksheet::get_CellWatches>(sheet_watches),
            override<api::Worksheet::get_Scenarios>(sheet_scenarios),
            override<api::NameCollection::Get_000>(names_get_index),
            override<api::NameCollection::Get_001>(names_get_text),
            override<api::NameCollection::Add_000>(names_add),
            override<api::NameCollection::RemoveAName_000>(names_remove),
            override<api::CellWatchCollection::Add_000>(watches_add_place),
            override<api::CellWatchCollection::Add_001>(watches_add_name),
            override<api::ScenarioCollection::Add_000>(scenarios_add),
            override<api::ScenarioInputCellCollection::Add_000>(inputs_add),
        };
        ListMembers<api::NameCollection, kNameType>::add_to(entries);
        ListMembers<api::CellWatchCollection, kWatchType>::add_to(entries);
        ListMembers<api::ScenarioCollection, kScenarioType>::add_to(entries);
        ListMembers<api::ScenarioInputCellCollection, kInputType>::add_to(entries);
        static std::vector<Behaviour> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
