// An autofilter's filter columns and a sorter's keys, filled by the members
// that set them. Each filter member gives the column of its field (made on
// first use, the columns kept in field order) the filter type of its kind;
// the values of a multiple-value filter are kept, so that removing the last
// one removes the column. Which rows a filter hides is not worked out, nor
// is any sort done: refreshing a filter and sorting are refused.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_values.h"
#include "../generic/lists.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kColumnType = api::FilterColumn::name;
constexpr const char* kColumnsType = api::FilterColumnCollection::name;

// FilterType values.
constexpr int32_t kColor = 0, kCustom = 1, kDynamic = 2, kMultiple = 3, kIcon = 4, kTop10 = 5, kNone = 6;
constexpr int32_t kStringKind = 3;  // the variant kind of a str

// The values of each multiple-value filter column, by column identity: the
// elements of the value list its filter reads, shared with every handle of
// that list, so that the list a script holds and the autofilter's members
// see one another's changes.
struct Kept {
    std::shared_ptr<std::vector<Element>> items;
    uint64_t list = 0;  // the identity of the value list
};
struct Values {
    std::mutex mutex;
    std::map<uint64_t, Kept> of;
};
Values& values() {
    static auto* held = new Values;
    return *held;
}
void forget_values(uint64_t column) {
    std::lock_guard<std::mutex> lock(values().mutex);
    values().of.erase(column);
}

constexpr const char* kValueList = api::MultipleFilterCollection::name;
constexpr unsigned kValueListKinds = kEnumerable | kCollection | kList | kCollectionBase;

// The column's values, made empty where it keeps none.
std::shared_ptr<std::vector<Element>> values_of(uint64_t column) {
    {
        std::lock_guard<std::mutex> lock(values().mutex);
        auto found = values().of.find(column);
        if (found != values().of.end()) return found->second.items;
    }
    const uint64_t list = new_identity(kValueList);
    tie_identity(list, column);  // the list goes with its column
    auto items = std::make_shared<std::vector<Element>>();
    std::lock_guard<std::mutex> lock(values().mutex);
    values().of[column] = {items, list};
    return items;
}

// The values as their texts: the autofilter's members match them as text.
std::vector<std::string> texts_of(const std::vector<Element>& items) {
    std::vector<std::string> out;
    for (const Element& item : items) {
        VariantArg record{item.kind, 0, item.py};
        out.push_back(item.kind == 0 ? std::string() : engine::read_string(cell_value_of(&record)));
    }
    return out;
}
void put_texts(std::vector<Element>& items, const std::vector<std::string>& texts) {
    std::vector<Element> made(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        made[i].kind = kStringKind;
        made[i].py = make_py_string(texts[i]);
        if (!made[i].py) throw PythonErrorPending{};
    }
    items.swap(made);
}

// A copied column keeps its own values, in a list of its own.
void copy_values(uint64_t from, uint64_t to, uint64_t (*)(uint64_t)) {
    std::vector<Element> items;
    {
        std::lock_guard<std::mutex> lock(values().mutex);
        auto it = values().of.find(from);
        if (it == values().of.end()) return;
        items = *it->second.items;
    }
    *values_of(to) = std::move(items);
}

std::unique_ptr<ElementList> list_behind(ClrHandle handle) {
    std::unique_ptr<ElementList> list = element_list_of(handle);
    free_handle(handle);
    if (!list) throw PythonErrorPending{};
    return list;
}

int64_t field_at(const ElementList& list, int32_t i) {
    ClrHandle at = list.handle_at(i);
    int64_t field = at ? get_int(object_of(at), kept<api::FilterColumn::get_FieldIndex>) : -1;
    if (at) free_handle(at);
    return field;
}

// The position of the column of `field`; with `make`, a new column is put
// at its place in field order when there is none, else -1 answers none.
int32_t column_of(ElementList& list, int32_t field, bool make) {
    if (field < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The field index must not be negative. (Parameter 'fieldIndex')");
    int32_t at = 0;
    while (at < list.count() && field_at(list, at) < field) ++at;
    if (at < list.count() && field_at(list, at) == field) return at;
    if (!make) return -1;
    ClrHandle made = construct(kColumnType);
    set_int(object_of(made), kept<api::FilterColumn::get_FieldIndex>, field);
    set_int(object_of(made), kept<api::FilterColumn::get_FilterType>, kNone);
    set_int(object_of(made), kept<api::FilterColumn::get_IsDropdownVisible>, 1);
    const bool put = list.insert(at, made);
    free_handle(made);
    if (!put) throw PythonErrorPending{};
    return at;
}

// A handle of the column at i; a null put into the list is refused.
ClrHandle column_at(const ElementList& list, int32_t i) {
    ClrHandle at = list.handle_at(i);
    if (!at) engine::fail(engine::exception_types::kInvalidOperation, "The filter column list holds a null column.");
    return at;
}
uint64_t id_at(const ElementList& list, int32_t i) {
    ClrHandle at = column_at(list, i);
    uint64_t id = object_of(at)->id;
    free_handle(at);
    return id;
}

// Gives the column of `field` the filter `type`; `edit` changes the values
// a multiple-value filter keeps (any other kind keeps none).
template <class Edit>
void set_filter(ClrObject* filter, int32_t field, int32_t type, Edit&& edit) {
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, kept<api::AutoFilter::get_FilterColumns>, kColumnsType));
        ClrHandle handle = column_at(*list, column_of(*list, field, true));
        ClrObject* column = object_of(handle);
        const bool still = get_int(column, kept<api::FilterColumn::get_FilterType>) == kMultiple && type == kMultiple;
        if (type == kMultiple) {
            std::shared_ptr<std::vector<Element>> items = values_of(column->id);
            std::vector<std::string> texts = still ? texts_of(*items) : std::vector<std::string>();
            edit(texts);
            put_texts(*items, texts);
        } else {
            forget_values(column->id);
            set_object(column, kept<api::FilterColumn::set_Filter>, nullptr);  // nor a list set before
        }
        set_int(column, kept<api::FilterColumn::get_FilterType>, type);
        free_handle(handle);
    });
}
void set_kind(ClrObject* filter, int32_t field, int32_t type) {
    set_filter(filter, field, type, [](std::vector<std::string>&) {});
}

// Takes a value out of the column's filter, or (no value) the whole column.
void remove(ClrObject* filter, int32_t field, const std::string* value) {
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, kept<api::AutoFilter::get_FilterColumns>, kColumnsType));
        int32_t at = column_of(*list, field, false);
        if (at < 0) return;
        uint64_t id = id_at(*list, at);
        if (value) {
            std::shared_ptr<std::vector<Element>> items = values_of(id);
            std::vector<std::string> texts = texts_of(*items);
            texts.erase(std::remove(texts.begin(), texts.end(), *value), texts.end());
            put_texts(*items, texts);
            if (!texts.empty()) return;
        }
        forget_values(id);
        if (!list->erase(at)) throw PythonErrorPending{};
    });
}

std::string date_value(int32_t grouping, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    return "date " + std::to_string(grouping) + ": " + std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " +
           std::to_string(h) + ":" + std::to_string(mi) + ":" + std::to_string(s);
}

// ---- the autofilter's members ----------------------------------------------------------------
using S = const PyStringArg*;
using V = const VariantArg*;

void add_filter(ClrObject* object, int32_t field, S criteria) {
    std::string text = text_of(criteria).value_or("");
    set_filter(object, field, kMultiple, [&](std::vector<std::string>& chosen) {
        if (std::find(chosen.begin(), chosen.end(), text) == chosen.end()) chosen.push_back(text);
    });
}
void filter(ClrObject* object, int32_t field, S criteria) {
    std::string text = text_of(criteria).value_or("");
    set_filter(object, field, kMultiple, [&](std::vector<std::string>& chosen) { chosen = {text}; });
}
void add_date_filter(ClrObject* object, int32_t field, int32_t g, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    std::string text = date_value(g, y, mo, d, h, mi, s);
    set_filter(object, field, kMultiple, [&](std::vector<std::string>& chosen) {
        if (std::find(chosen.begin(), chosen.end(), text) == chosen.end()) chosen.push_back(text);
    });
}
void match_blanks(ClrObject* object, int32_t field) {
    set_filter(object, field, kMultiple, [](std::vector<std::string>& chosen) { chosen = {""}; });
}
void custom_000(ClrObject* object, int32_t field, int32_t, V) {
    set_kind(object, field, kCustom);
}
void custom_001(ClrObject* object, int32_t field, int32_t, V, bool, int32_t, V) {
    set_kind(object, field, kCustom);
}
void match_non_blanks(ClrObject* object, int32_t field) {
    set_kind(object, field, kCustom);
}
void top10(ClrObject* object, int32_t field, bool, bool, int32_t) {
    set_kind(object, field, kTop10);
}
void dynamic(ClrObject* object, int32_t field, int32_t) {
    set_kind(object, field, kDynamic);
}
void font_color(ClrObject* object, int32_t field, ClrHandle) {
    set_kind(object, field, kColor);
}
void fill_color(ClrObject* object, int32_t field, int32_t, ClrHandle, ClrHandle) {
    set_kind(object, field, kColor);
}
void icon(ClrObject* object, int32_t field, int32_t, int32_t) {
    set_kind(object, field, kIcon);
}

void remove_value(ClrObject* object, int32_t field, S criteria) {
    std::optional<std::string> text = text_of(criteria);
    remove(object, field, text ? &*text : nullptr);
}
void remove_column(ClrObject* object, int32_t field) {
    remove(object, field, nullptr);
}
void remove_date(ClrObject* object, int32_t field, int32_t g, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    std::string text = date_value(g, y, mo, d, h, mi, s);
    remove(object, field, &text);
}
void show_all(ClrObject* filter) {
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, kept<api::AutoFilter::get_FilterColumns>, kColumnsType));
        while (list->count() > 0) {
            forget_values(id_at(*list, list->count() - 1));
            if (!list->erase(list->count() - 1)) throw PythonErrorPending{};
        }
    });
}

// The column of a field, made when the field has none yet.
ClrHandle column_by_index(ClrHandle self, int32_t field) {
    return answer<ClrHandle>(nullptr, [&] {
        std::unique_ptr<ElementList> list = element_list_of(self);
        if (!list) throw PythonErrorPending{};
        return list->handle_at(column_of(*list, field, true));
    });
}

// A column's filter: its value list where it keeps values, else what was
// set. A value list set as the filter becomes the column's values.
ClrPyObject column_filter(ClrObject* column) {
    Kept held;
    {
        std::lock_guard<std::mutex> lock(values().mutex);
        auto found = values().of.find(column->id);
        if (found != values().of.end()) held = found->second;
    }
    if (!held.items) return get_object(column, standin::kept<api::FilterColumn::get_Filter>);
    auto* list = new InteropCollection(kValueList, kValueListKinds, held.items);
    list->id = held.list;
    return wrap_handle(new_handle(list));
}
void set_column_filter(ClrObject* column, const VariantArg* value) {
    set_object(column, kept<api::FilterColumn::set_Filter>, value);
    ClrObject* given = value && value->kind == 1 && value->value ? peek_object(static_cast<ClrHandle>(value->value)) : nullptr;
    auto* list = dynamic_cast<InteropCollection*>(given);
    std::lock_guard<std::mutex> lock(values().mutex);
    if (list && list->type_name == kValueList) values().of[column->id] = {list->items, list->id};
    else values().of.erase(column->id);
}

// ---- the sorter's keys ------------------------------------------------------------------------
void add_key(ClrObject* sorter, int32_t key, int32_t type, int32_t order) {
    answer_void([&] {
        if (key < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The key must not be negative. (Parameter 'key')");
        std::unique_ptr<ElementList> keys = list_behind(get_child(sorter, kept<api::DataSorter::get_Keys>, api::DataSorterKeyCollection::name));
        append_constructed(*keys, api::DataSorterKey::name, [&](ClrObject* made) {
            set_int(made, kept<api::DataSorterKey::get_Index>, key);
            set_int(made, kept<api::DataSorterKey::get_Type>, type);
            set_int(made, kept<api::DataSorterKey::get_Order>, order);
        });
    });
}
void add_key_000(ClrObject* object, int32_t key, int32_t order) {
    add_key(object, key, 0, order);
}
void add_key_001(ClrObject* object, int32_t key, int32_t order, S) {
    add_key(object, key, 0, order);
}
void add_key_002(ClrObject* object, int32_t key, int32_t type, int32_t order, V) {
    add_key(object, key, type, order);
}
void add_key_003(ClrObject* sorter, int32_t key, int32_t order, V) {
    add_key(sorter, key, 0, order);
}
void clear_keys(ClrObject* sorter) {
    answer_void([&] {
        std::unique_ptr<ElementList> keys = list_behind(get_child(sorter, kept<api::DataSorter::get_Keys>, api::DataSorterKeyCollection::name));
        while (keys->count() > 0)
            if (!keys->erase(keys->count() - 1)) throw PythonErrorPending{};
    });
}

// ---- what the stand-in does not do -------------------------------------------------------------
ClrHandle refused(const char* text) {
    raise_exception(engine::exception_types::kNotSupported, text);
    return nullptr;
}
constexpr const char* kNoRefresh = "The stand-in does not work out the rows a filter hides.";
constexpr const char* kNoSort = "The stand-in does not sort cells.";
ClrHandle refresh_000(ClrObject*) {
    return refused(kNoRefresh);
}
ClrHandle refresh_001(ClrObject*, bool) {
    return refused(kNoRefresh);
}
ClrHandle sort_000(ClrObject*, ClrHandle, int32_t, int32_t, int32_t, int32_t) {
    return refused(kNoSort);
}
ClrHandle sort_001(ClrObject*, ClrHandle, V) {
    return refused(kNoSort);
}
ClrHandle sort_002(ClrObject*) {
    return refused(kNoSort);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::AutoFilter::AddFilter_000, add_filter>(),
            logged<api::AutoFilter::Filter_000, filter>(),
            logged<api::AutoFilter::AddDateFilter_000, add_date_filter>(),
            logged<api::AutoFilter::MatchBlanks_000, match_blanks>(),
            logged<api::AutoFilter::MatchNonBlanks_000, match_non_blanks>(),
            logged<api::AutoFilter::Custom_000, custom_000>(),
            logged<api::AutoFilter::Custom_001, custom_001>(),
            logged<api::AutoFilter::FilterTop10_000, top10>(),
            logged<api::AutoFilter::DynamicFilter_000, dynamic>(),
            logged<api::AutoFilter::AddFontColorFilter_000, font_color>(),
            logged<api::AutoFilter::AddFillColorFilter_000, fill_color>(),
            logged<api::AutoFilter::AddIconFilter_000, icon>(),
            logged<api::AutoFilter::RemoveFilter_000, remove_value>(),
            logged<api::AutoFilter::RemoveFilter_001, remove_column>(),
            logged<api::AutoFilter::RemoveDateFilter_000, remove_date>(),
            logged<api::AutoFilter::ShowAll_000, show_all>(),
            logged<api::AutoFilter::Refresh_000, refresh_000>(),
            logged<api::AutoFilter::Refresh_001, refresh_001>(),
            logged<api::DataSorter::Sort_000, sort_000>(),
            logged<api::DataSorter::Sort_001, sort_001>(),
            logged<api::DataSorter::Sort_002, sort_002>(),
            logged<api::FilterColumnCollection::GetByIndex_000, column_by_index>(),
            logged<api::FilterColumn::get_Filter, column_filter>(),
            logged<api::FilterColumn::set_Filter, set_column_filter>(),
            logged<api::DataSorter::AddKey_000, add_key_000>(),
            logged<api::DataSorter::AddKey_001, add_key_001>(),
            logged<api::DataSorter::AddKey_002, add_key_002>(),
            logged<api::DataSorter::AddKey_003, add_key_003>(),
            logged<api::DataSorter::Clear_000, clear_keys>(),
        };
        // Their searches and copies answer from the columns and keys they hold.
        Lists<api::FilterColumnCollection>::add_to(entries);
        Lists<api::FilterColumnCollection>::add_capacity_to(entries);
        Lists<api::DataSorterKeyCollection>::add_to(entries);
        Lists<api::DataSorterKeyCollection>::add_capacity_to(entries);
        register_behaviour(entries);
        add_release_hook(&forget_values);
        add_copy_hook(&copy_values);
    }
} g_registrar;

}  // namespace
