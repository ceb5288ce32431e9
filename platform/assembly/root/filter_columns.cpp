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

#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kAutoFilter = api::AutoFilter::delegate;
constexpr const char* kColumns = api::FilterColumnCollection::delegate;
constexpr const char* kSorter = api::DataSorter::delegate;
constexpr const char* kColumnType = "Zorvex.Velto.FilterColumn";
constexpr const char* kColumnsType = "Zorvex.Velto.FilterColumnCollection";

// FilterType values.
constexpr int32_t kColor = 0, kCustom = 1, kDynamic = 2, kMultiple = 3, kIcon = 4, kTop10 = 5, kNone = 6;

// The values of each multiple-value filter column, by column identity.
struct Values {
    std::mutex mutex;
    std::map<uint64_t, std::vector<std::string>> of;
};
Values& values() {
    static auto* kept = new Values;
    return *kept;
}
void forget_values(uint64_t column) {
    std::lock_guard<std::mutex> lock(values().mutex);
    values().of.erase(column);
}

std::unique_ptr<ElementList> list_behind(ClrHandle handle) {
    std::unique_ptr<ElementList> list = element_list_of(handle);
    free_handle(handle);
    if (!list) throw PythonErrorPending{};
    return list;
}

int64_t field_at(const ElementList& list, int32_t i) {
    ClrHandle at = list.handle_at(i);
    int64_t field = at ? get_int(object_of(at), "FieldIndex") : -1;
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
    set_int(object_of(made), "FieldIndex", field);
    set_int(object_of(made), "FilterType", kNone);
    set_int(object_of(made), "IsDropdownVisible", 1);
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
void set_filter(ClrHandle self, int32_t field, int32_t type, Edit&& edit) {
    ClrObject* filter = require_object(self);
    if (!filter) return;
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, "FilterColumns", kColumnsType));
        ClrHandle handle = column_at(*list, column_of(*list, field, true));
        ClrObject* column = object_of(handle);
        {
            std::lock_guard<std::mutex> lock(values().mutex);
            std::vector<std::string>& kept = values().of[column->id];
            if (get_int(column, "FilterType") != kMultiple || type != kMultiple) kept.clear();
            edit(kept);
        }
        set_int(column, "FilterType", type);
        free_handle(handle);
    });
}
void set_kind(ClrHandle self, int32_t field, int32_t type) {
    set_filter(self, field, type, [](std::vector<std::string>&) {});
}

// Takes a value out of the column's filter, or (no value) the whole column.
void remove(ClrHandle self, int32_t field, const std::string* value) {
    ClrObject* filter = require_object(self);
    if (!filter) return;
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, "FilterColumns", kColumnsType));
        int32_t at = column_of(*list, field, false);
        if (at < 0) return;
        uint64_t id = id_at(*list, at);
        {
            std::lock_guard<std::mutex> lock(values().mutex);
            std::vector<std::string>& kept = values().of[id];
            if (value) kept.erase(std::remove(kept.begin(), kept.end(), *value), kept.end());
            if (value && !kept.empty()) return;
            values().of.erase(id);
        }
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

void add_filter(ClrHandle self, int32_t field, S criteria) {
    if (announce(kAutoFilter, api::AutoFilter::AddFilter_000::member, self, field, criteria)) return;
    std::string text = text_of(criteria).value_or("");
    set_filter(self, field, kMultiple, [&](std::vector<std::string>& kept) {
        if (std::find(kept.begin(), kept.end(), text) == kept.end()) kept.push_back(text);
    });
}
void filter(ClrHandle self, int32_t field, S criteria) {
    if (announce(kAutoFilter, api::AutoFilter::Filter_000::member, self, field, criteria)) return;
    std::string text = text_of(criteria).value_or("");
    set_filter(self, field, kMultiple, [&](std::vector<std::string>& kept) { kept = {text}; });
}
void add_date_filter(ClrHandle self, int32_t field, int32_t g, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    if (announce(kAutoFilter, api::AutoFilter::AddDateFilter_000::member, self, field, g, y, mo, d, h, mi, s)) return;
    std::string text = date_value(g, y, mo, d, h, mi, s);
    set_filter(self, field, kMultiple, [&](std::vector<std::string>& kept) {
        if (std::find(kept.begin(), kept.end(), text) == kept.end()) kept.push_back(text);
    });
}
void match_blanks(ClrHandle self, int32_t field) {
    if (announce(kAutoFilter, api::AutoFilter::MatchBlanks_000::member, self, field)) return;
    set_filter(self, field, kMultiple, [](std::vector<std::string>& kept) { kept = {""}; });
}
void custom_000(ClrHandle self, int32_t field, int32_t op, V criteria) {
    if (announce(kAutoFilter, api::AutoFilter::Custom_000::member, self, field, op, criteria)) return;
    set_kind(self, field, kCustom);
}
void custom_001(ClrHandle self, int32_t field, int32_t op1, V c1, bool is_and, int32_t op2, V c2) {
    if (announce(kAutoFilter, api::AutoFilter::Custom_001::member, self, field, op1, c1, is_and, op2, c2)) return;
    set_kind(self, field, kCustom);
}
void match_non_blanks(ClrHandle self, int32_t field) {
    if (announce(kAutoFilter, api::AutoFilter::MatchNonBlanks_000::member, self, field)) return;
    set_kind(self, field, kCustom);
}
void top10(ClrHandle self, int32_t field, bool top, bool percent, int32_t count) {
    if (announce(kAutoFilter, api::AutoFilter::FilterTop10_000::member, self, field, top, percent, count)) return;
    set_kind(self, field, kTop10);
}
void dynamic(ClrHandle self, int32_t field, int32_t type) {
    if (announce(kAutoFilter, api::AutoFilter::DynamicFilter_000::member, self, field, type)) return;
    set_kind(self, field, kDynamic);
}
void font_color(ClrHandle self, int32_t field, ClrHandle color) {
    if (announce(kAutoFilter, api::AutoFilter::AddFontColorFilter_000::member, self, field, color)) return;
    set_kind(self, field, kColor);
}
void fill_color(ClrHandle self, int32_t field, int32_t pattern, ClrHandle fore, ClrHandle back) {
    if (announce(kAutoFilter, api::AutoFilter::AddFillColorFilter_000::member, self, field, pattern, fore, back)) return;
    set_kind(self, field, kColor);
}
void icon(ClrHandle self, int32_t field, int32_t set, int32_t id) {
    if (announce(kAutoFilter, api::AutoFilter::AddIconFilter_000::member, self, field, set, id)) return;
    set_kind(self, field, kIcon);
}

void remove_value(ClrHandle self, int32_t field, S criteria) {
    if (announce(kAutoFilter, api::AutoFilter::RemoveFilter_000::member, self, field, criteria)) return;
    std::optional<std::string> text = text_of(criteria);
    remove(self, field, text ? &*text : nullptr);
}
void remove_column(ClrHandle self, int32_t field) {
    if (announce(kAutoFilter, api::AutoFilter::RemoveFilter_001::member, self, field)) return;
    remove(self, field, nullptr);
}
void remove_date(ClrHandle self, int32_t field, int32_t g, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    if (announce(kAutoFilter, api::AutoFilter::RemoveDateFilter_000::member, self, field, g, y, mo, d, h, mi, s)) return;
    std::string text = date_value(g, y, mo, d, h, mi, s);
    remove(self, field, &text);
}
void show_all(ClrHandle self) {
    if (announce(kAutoFilter, api::AutoFilter::ShowAll_000::member, self)) return;
    ClrObject* filter = require_object(self);
    if (!filter) return;
    answer_void([&] {
        std::unique_ptr<ElementList> list = list_behind(get_child(filter, "FilterColumns", kColumnsType));
        while (list->count() > 0) {
            uint64_t id = id_at(*list, list->count() - 1);
            {
                std::lock_guard<std::mutex> lock(values().mutex);
                values().of.erase(id);
            }
            if (!list->erase(list->count() - 1)) throw PythonErrorPending{};
        }
    });
}

// The column of a field, made when the field has none yet.
ClrHandle column_by_index(ClrHandle self, int32_t field) {
    if (announce(kColumns, api::FilterColumnCollection::GetByIndex_000::member, self, field)) return nullptr;
    ClrObject* columns = require_object(self);
    if (!columns) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        std::unique_ptr<ElementList> list = element_list_of(self);
        if (!list) throw PythonErrorPending{};
        return list->handle_at(column_of(*list, field, true));
    });
}

// ---- the sorter's keys ------------------------------------------------------------------------
void add_key(ClrHandle self, int32_t key, int32_t type, int32_t order) {
    ClrObject* sorter = require_object(self);
    if (!sorter) return;
    answer_void([&] {
        if (key < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The key must not be negative. (Parameter 'key')");
        std::unique_ptr<ElementList> keys = list_behind(get_child(sorter, "Keys", "Zorvex.Velto.DataSorterKeyCollection"));
        append_constructed(*keys, "Zorvex.Velto.DataSorterKey", [&](ClrObject* made) {
            set_int(made, "Index", key);
            set_int(made, "Type", type);
            set_int(made, "Order", order);
        });
    });
}
void add_key_000(ClrHandle self, int32_t key, int32_t order) {
    if (announce(kSorter, api::DataSorter::AddKey_000::member, self, key, order)) return;
    add_key(self, key, 0, order);
}
void add_key_001(ClrHandle self, int32_t key, int32_t order, S list) {
    if (announce(kSorter, api::DataSorter::AddKey_001::member, self, key, order, list)) return;
    add_key(self, key, 0, order);
}
void add_key_002(ClrHandle self, int32_t key, int32_t type, int32_t order, V list) {
    if (announce(kSorter, api::DataSorter::AddKey_002::member, self, key, type, order, list)) return;
    add_key(self, key, type, order);
}
void add_key_003(ClrHandle self, int32_t key, int32_t order, V list) {
    if (announce(kSorter, api::DataSorter::AddKey_003::member, self, key, order, as_collection(list))) return;
    add_key(self, key, 0, order);
}
void clear_keys(ClrHandle self) {
    if (announce(kSorter, api::DataSorter::Clear_000::member, self)) return;
    ClrObject* sorter = require_object(self);
    if (!sorter) return;
    answer_void([&] {
        std::unique_ptr<ElementList> keys = list_behind(get_child(sorter, "Keys", "Zorvex.Velto.DataSorterKeyCollection"));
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
ClrHandle refresh_000(ClrHandle self) {
    if (announce(kAutoFilter, api::AutoFilter::Refresh_000::member, self)) return nullptr;
    return require_object(self) ? refused(kNoRefresh) : nullptr;
}
ClrHandle refresh_001(ClrHandle self, bool hide) {
    if (announce(kAutoFilter, api::AutoFilter::Refresh_001::member, self, hide)) return nullptr;
    return require_object(self) ? refused(kNoRefresh) : nullptr;
}
ClrHandle sort_000(ClrHandle self, ClrHandle grid, int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
    if (announce(kSorter, api::DataSorter::Sort_000::member, self, grid, r0, c0, r1, c1)) return nullptr;
    return require_object(self) ? refused(kNoSort) : nullptr;
}
ClrHandle sort_001(ClrHandle self, ClrHandle grid, V area) {
    if (announce(kSorter, api::DataSorter::Sort_001::member, self, grid, area)) return nullptr;
    return require_object(self) ? refused(kNoSort) : nullptr;
}
ClrHandle sort_002(ClrHandle self) {
    if (announce(kSorter, api::DataSorter::Sort_002::member, self)) return nullptr;
    return require_object(self) ? refused(kNoSort) : nullptr;
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::AutoFilter::AddFilter_000>(add_filter),
            override<api::AutoFilter::Filter_000>(filter),
            override<api::AutoFilter::AddDateFilter_000>(add_date_filter),
            override<api::AutoFilter::MatchBlanks_000>(match_blanks),
            override<api::AutoFilter::MatchNonBlanks_000>(match_non_blanks),
            override<api::AutoFilter::Custom_000>(custom_000),
            override<api::AutoFilter::Custom_001>(custom_001),
            override<api::AutoFilter::FilterTop10_000>(top10),
            override<api::AutoFilter::DynamicFilter_000>(dynamic),
            override<api::AutoFilter::AddFontColorFilter_000>(font_color),
            override<api::AutoFilter::AddFillColorFilter_000>(fill_color),
            override<api::AutoFilter::AddIconFilter_000>(icon),
            override<api::AutoFilter::RemoveFilter_000>(remove_value),
            override<api::AutoFilter::RemoveFilter_001>(remove_column),
            override<api::AutoFilter::RemoveDateFilter_000>(remove_date),
            override<api::AutoFilter::ShowAll_000>(show_all),
            override<api::AutoFilter::Refresh_000>(refresh_000),
            override<api::AutoFilter::Refresh_001>(refresh_001),
            override<api::DataSorter::Sort_000>(sort_000),
            override<api::DataSorter::Sort_001>(sort_001),
            override<api::DataSorter::Sort_002>(sort_002),
            override<api::FilterColumnCollection::GetByIndex_000>(column_by_index),
            override<api::DataSorter::AddKey_000>(add_key_000),
            override<api::DataSorter::AddKey_001>(add_key_001),
            override<api::DataSorter::AddKey_002>(add_key_002),
            override<api::DataSorter::AddKey_003>(add_key_003),
            override<api::DataSorter::Clear_000>(clear_keys),
        };
        // Their searches and copies answer from the columns and keys they hold.
        Lists<api::FilterColumnCollection>::add_to(entries);
        Lists<api::FilterColumnCollection>::add_capacity_to(entries);
        Lists<api::DataSorterKeyCollection>::add_to(entries);
        Lists<api::DataSorterKeyCollection>::add_capacity_to(entries);
        static std::vector<Behaviour> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
        add_release_hook(&forget_values);
    }
} g_registrar;

}  // namespace
