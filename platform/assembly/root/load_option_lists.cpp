// Objects of the load side that hold real contents: the data tables the
// factory makes from arrays or a collection, and the lists of HTML table
// choices, XML maps and query tables with their elements.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../core/array_copy.h"
#include "../core/engine_objects.h"
#include "../generic/elements.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"
#include "keys/zorvex_velto.h"

namespace standin {
namespace {

// ---- data tables ------------------------------------------------------------------------
constexpr const char* kFactory = api::VevadDataTableFactory::delegate;
constexpr const char* kTable = api::IVevadDataTable::delegate;
constexpr const char* kTableType = "Zorvex.Velto.IVevadDataTable";

// The element ids of the arrays the factory reads.
constexpr const char* kInt32s = "A4A29720";
constexpr const char* kDoubles = "1BA766B5";
constexpr const char* kObjects = "F372CE9B";
constexpr const char* kStrings = "CBE911FC";

struct TableContents {
    std::shared_ptr<ArrayData> columns;  // the names as a string array; null: none
    std::vector<std::vector<Element>> rows;
    int32_t current = -1;  // before the first row
};

// Every handle of one table shares its contents and its current row.
struct DataTableObject : ClrObject {
    explicit DataTableObject(std::shared_ptr<TableContents> c) : ClrObject(kTableType), contents(std::move(c)) {}
    bool equals(const ClrObject* other) const override {
        auto* o = dynamic_cast<const DataTableObject*>(other);
        return o && o->contents == contents;
    }
    std::shared_ptr<TableContents> contents;
};

void hand_out(std::shared_ptr<TableContents> contents, ObjectOutRecord* out) {
    out->handle = new_handle(new DataTableObject(std::move(contents)));
    out->type_id = type_id_of(kTableType);
}

// The fields of a row are the Python values the table hands out.
bool python_values(const GenericElement& e, const std::vector<Slot>& slots, std::vector<Element>& out) {
    const void* const* tables = python().static_tables;
    const auto* write = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    const bool number = e.kind == ElementKind::Int32 || e.kind == ElementKind::Float64;
    if (number && !write) {
        raise_exception("System.NotSupportedException", "The module handed over no write callbacks.");
        return false;
    }
    for (const Slot& slot : slots) {
        Element value;
        ClrPyObject py = nullptr;
        if (e.kind == ElementKind::Int32) {
            py = write->write_long(static_cast<int32_t>(slot.integer));
            value.kind = 6;
        } else if (e.kind == ElementKind::Float64) {
            py = write->write_double(slot.real);
            value.kind = 7;
        } else {
            if (!slot_to_python(e, slot, &py)) return false;
            value.kind = e.kind == ElementKind::Object ? slot.variant : 3;
        }
        if (!py) return false;
        value.py = py;
        out.push_back(std::move(value));
    }
    return true;
}

bool read_values(const VariantArg* vals, const char* id, std::vector<Element>& out) {
    std::shared_ptr<ArrayData> data;
    if (!read_typed_array(vals, id, data)) return false;
    if (!data) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'vals')");
        return false;
    }
    return python_values(*data->element, data->items, out);
}

// One row of the values under the named columns.
void table_with_columns(const VariantArg* vals, const VariantArg* names, const char* element, ObjectOutRecord* out) {
    auto contents = std::make_shared<TableContents>();
    std::vector<Element> values;
    std::shared_ptr<ArrayData> columns;
    if (!read_values(vals, element, values) || !read_typed_array(names, kStrings, columns)) return;
    if (columns && columns->items.size() != values.size()) {
        raise_exception("System.ArgumentException", "The number of column names differs from the number of values.");
        return;
    }
    contents->columns = std::move(columns);
    contents->rows.push_back(std::move(values));
    hand_out(std::move(contents), out);
}

// A column of the values when vertical, else one row.
void table_of_values(const VariantArg* vals, bool vertical, const char* element, ObjectOutRecord* out) {
    auto contents = std::make_shared<TableContents>();
    std::vector<Element> values;
    if (!read_values(vals, element, values)) return;
    if (vertical) {
        for (Element& value : values) contents->rows.push_back({value});
    } else {
        contents->rows.push_back(std::move(values));
    }
    hand_out(std::move(contents), out);
}

// One row per item; an item that is a list or tuple gives the row's fields.
void table_of_collection(const VariantArg* collection, ObjectOutRecord* out) {
    if (!collection || !collection->value) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'collection')");
        return;
    }
    std::vector<Element> items;
    if (collection->kind == 2) {
        if (!read_python_iterable(collection->value, items)) return;
    } else {
        auto* c = dynamic_cast<InteropCollection*>(object_of(collection->value));
        if (!c) {
            raise_exception("System.InvalidCastException", "The object is not a collection of the stand-in.");
            return;
        }
        items = *c->items;
    }
    auto contents = std::make_shared<TableContents>();
    for (const Element& item : items) {
        std::vector<Element> row;
        if (item.kind == 15 && !read_python_list(item.py, row)) return;
        if (item.kind == 16 && !read_python_sequence(item.py, row)) return;
        if (item.kind != 15 && item.kind != 16) row.push_back(item);
        contents->rows.push_back(std::move(row));
    }
    hand_out(std::move(contents), out);
}

#define ZVX_FACTORY_ENTRY(n, kind, element, make)                                                         \
    void get_instance_##n(ClrHandle self, const VariantArg* vals, kind second, ObjectOutRecord* out) {     \
        if (call_watched() && enter(kFactory, "call_" #n "_GetInstance",                                  \
                                    {show_handle(self), show_collection(vals), show_arg(second)}))        \
            return;                                                                                        \
        if (require_object(self)) make(vals, second, element, out);                                       \
    }

std::string show_arg(const VariantArg* value) { return show_collection(value); }
std::string show_arg(bool value) { return show_bool(value); }

ZVX_FACTORY_ENTRY(000, const VariantArg*, kInt32s, table_with_columns)
ZVX_FACTORY_ENTRY(001, bool, kInt32s, table_of_values)
ZVX_FACTORY_ENTRY(002, const VariantArg*, kDoubles, table_with_columns)
ZVX_FACTORY_ENTRY(003, bool, kDoubles, table_of_values)
ZVX_FACTORY_ENTRY(004, const VariantArg*, kObjects, table_with_columns)
ZVX_FACTORY_ENTRY(005, bool, kObjects, table_of_values)
#undef ZVX_FACTORY_ENTRY

void get_instance_006(ClrHandle self, const VariantArg* collection, ObjectOutRecord* out) {
    if (call_watched() && enter(kFactory, api::VevadDataTableFactory::GetInstance_006::member, {show_handle(self), show_collection(collection)}))
        return;
    if (require_object(self)) table_of_collection(collection, out);
}

TableContents* contents_of(ClrHandle self) {
    DataTableObject* table = target<DataTableObject>(self);
    return table ? table->contents.get() : nullptr;
}

void before_first(ClrHandle self) {
    if (call_watched() && enter(kTable, api::IVevadDataTable::BeforeFirst_000::member, {show_handle(self)})) return;
    if (TableContents* t = contents_of(self)) t->current = -1;
}

bool next_row(ClrHandle self) {
    if (call_watched() && enter(kTable, api::IVevadDataTable::Next_000::member, {show_handle(self)})) return false;
    TableContents* t = contents_of(self);
    if (!t) return false;
    if (t->current < static_cast<int32_t>(t->rows.size())) ++t->current;
    return t->current < static_cast<int32_t>(t->rows.size());
}

int32_t count(ClrHandle self) {
    if (call_watched() && enter(kTable, api::IVevadDataTable::get_Count::member, {show_handle(self)})) return 0;
    TableContents* t = contents_of(self);
    return t ? static_cast<int32_t>(t->rows.size()) : 0;
}

ClrHandle columns(ClrHandle self) {
    if (call_watched() && enter(kTable, api::IVevadDataTable::get_Columns::member, {show_handle(self)})) return nullptr;
    TableContents* t = contents_of(self);
    return t && t->columns ? new_array_handle(t->columns) : nullptr;
}

// A field of the current row: status 2 past the row's end (and for a
// negative index, which .NET does not count from the end).
int32_t field(ClrHandle self, int32_t index, ClrPyObject* element) {
    if (call_watched() && enter(kTable, api::IVevadDataTable::btp_SqGetItem::member, {show_handle(self), show_int(index)})) return -1;
    TableContents* t = contents_of(self);
    if (!t) return -1;
    if (t->current < 0 || t->current >= static_cast<int32_t>(t->rows.size())) {
        raise_exception("System.InvalidOperationException", "There is no current row: call Next first.");
        return -1;
    }
    const std::vector<Element>& row = t->rows[t->current];
    if (index < 0 || index >= static_cast<int32_t>(row.size())) return 2;
    *element = to_python(row[index]);
    return *element ? 0 : -1;
}

// ---- lists of described elements ------------------------------------------------------
// The elements of each list object, by the list's identity; each element is
// kept as an identity of its own, so its properties are the generic ones.
struct ListStore {
    std::mutex mutex;
    std::map<uint64_t, std::vector<std::shared_ptr<ClrObject>>> lists;
};

ListStore& store() {
    static ListStore s;
    return s;
}

std::vector<std::shared_ptr<ClrObject>> elements_of(const ClrObject* list) {
    std::lock_guard<std::mutex> lock(store().mutex);
    return store().lists[list->id];
}

int32_t append(const ClrObject* list, std::shared_ptr<ClrObject> element) {
    std::lock_guard<std::mutex> lock(store().mutex);
    auto& elements = store().lists[list->id];
    elements.push_back(std::move(element));
    return static_cast<int32_t>(elements.size() - 1);
}

int32_t position(const std::vector<std::shared_ptr<ClrObject>>& elements, ClrHandle item, int32_t from, int32_t to,
                 bool last) {
    const ClrObject* wanted = item ? object_of(item) : nullptr;
    for (int32_t k = 0; k < to - from; ++k) {
        const int32_t i = last ? to - 1 - k : from + k;
        if (wanted && elements[i]->id == wanted->id) return i;
    }
    return -1;
}

[[noreturn]] void out_of_range(const char* parameter) {
    engine::fail(engine::exception_types::kArgumentOutOfRange,
                 std::string("Index was out of range. Must be non-negative and less than the size of the collection. "
                             "(Parameter '") + parameter + "')");
}

// The entry points one list class has, over its delegate class.
template <class T>
struct ListEntries {
    static const ClrObject* list(ClrHandle self) { return require_object(self); }

    static void copy(ClrHandle self, int32_t index, const VariantArg* array, int32_t array_index, int32_t count,
                     bool whole) {
        const ClrObject* object = list(self);
        if (!object) return;
        auto elements = elements_of(object);
        if (whole) count = static_cast<int32_t>(elements.size());
        answer_void([&] {
            copy_into_array(array, static_cast<int32_t>(elements.size()), index, array_index, count,
                            [&](int32_t i) { return alias(elements[i].get()); });
        });
    }
    static void CopyTo0(ClrHandle self, const VariantArg* array) {
        if (call_watched() && enter(T::delegate, T::CopyTo_000::member, {show_handle(self), show_collection(array)})) return;
        copy(self, 0, array, 0, 0, true);
    }
    static void CopyTo1(ClrHandle self, int32_t index, const VariantArg* array, int32_t array_index, int32_t count) {
        if (call_watched() && enter(T::delegate, T::CopyTo_001::member, {show_handle(self), show_int(index), show_collection(array),
                                                                  show_int(array_index), show_int(count)}))
            return;
        copy(self, index, array, array_index, count, false);
    }

    // IndexOf(item, index[, count]) and LastIndexOf(item[, index[, count]]) with .NET's range checks.
    static int32_t find(ClrHandle self, ClrHandle item, int32_t index, int32_t count, int args, bool last) {
        const ClrObject* object = list(self);
        if (!object) return -1;
        auto elements = elements_of(object);
        const auto size = static_cast<int32_t>(elements.size());
        return answer(-1, [&] {
            if (!last) {
                if (index < 0 || index > size) out_of_range("index");
                if (args < 3) count = size - index;
                if (count < 0 || index > size - count) out_of_range("count");
                return position(elements, item, index, index + count, false);
            }
            if (args < 2) index = size - 1;
            if (args < 3) count = index + 1;
            if (size == 0) return -1;
            if (index < 0 || index >= size) out_of_range("index");
            if (count < 0 || index - count + 1 < 0) out_of_range("count");
            return position(elements, item, index - count + 1, index + 1, true);
        });
    }
    static int32_t IndexOf0(ClrHandle self, ClrHandle item, int32_t index) {
        if (call_watched() && enter(T::delegate, T::IndexOf_000::member, {show_handle(self), show_handle(item), show_int(index)}))
            return 0;
        return find(self, item, index, 0, 2, false);
    }
    static int32_t IndexOf1(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
        if (call_watched() && enter(T::delegate, T::IndexOf_001::member,
                                    {show_handle(self), show_handle(item), show_int(index), show_int(count)}))
            return 0;
        return find(self, item, index, count, 3, false);
    }
    static int32_t LastIndexOf0(ClrHandle self, ClrHandle item) {
        if (call_watched() && enter(T::delegate, T::LastIndexOf_000::member, {show_handle(self), show_handle(item)})) return 0;
        return find(self, item, 0, 0, 1, true);
    }
    static int32_t LastIndexOf1(ClrHandle self, ClrHandle item, int32_t index) {
        if (call_watched() && enter(T::delegate, T::LastIndexOf_001::member, {show_handle(self), show_handle(item), show_int(index)}))
            return 0;
        return find(self, item, index, 0, 2, true);
    }
    static int32_t LastIndexOf2(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
        if (call_watched() && enter(T::delegate, T::LastIndexOf_002::member,
                                    {show_handle(self), show_handle(item), show_int(index), show_int(count)}))
            return 0;
        return find(self, item, index, count, 3, true);
    }
    // The elements keep no order of their own: the search finds the element
    // by identity, and answers the complement of the end when it is absent.
    static int32_t BinarySearch(ClrHandle self, ClrHandle item) {
        if (call_watched() && enter(T::delegate, T::BinarySearch_000::member, {show_handle(self), show_handle(item)})) return 0;
        const ClrObject* object = list(self);
        if (!object) return 0;
        auto elements = elements_of(object);
        const int32_t at = position(elements, item, 0, static_cast<int32_t>(elements.size()), false);
        return at >= 0 ? at : ~static_cast<int32_t>(elements.size());
    }
};

constexpr const char* kHtmlTables = api::HtmlTableLoadOptionCollection::delegate;
constexpr const char* kXmlMaps = api::XmlMapCollection::delegate;

// ---- HTML table choices ------------------------------------------------------------------
std::shared_ptr<ClrObject> new_element(const char* type) { return std::make_shared<ClrObject>(type); }

int32_t add_choice(ClrHandle self, const PyStringArg* id, int32_t table_index, int32_t target, int32_t original) {
    const ClrObject* list = require_object(self);
    if (!list) return 0;
    auto choice = new_element("Zorvex.Velto.HtmlTableLoadOption");
    if (id) {
        set_string(choice.get(), "Id", id);
        set_int(choice.get(), "TableIndex", -1);
    } else {
        set_int(choice.get(), "TableIndex", table_index);
    }
    set_int(choice.get(), "TargetSheetIndex", target);
    set_int(choice.get(), "OriginalSheetIndex", original);
    return append(list, std::move(choice));
}

int32_t add_000(ClrHandle self, ClrHandle item) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_000::member, {show_handle(self), show_handle(item)})) return 0;
    const ClrObject* list = require_object(self);
    if (!list) return 0;
    const ClrObject* choice = item ? object_of(item) : nullptr;
    if (!choice) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'item')");
        return 0;
    }
    auto kept = std::make_shared<ClrObject>(choice->type_name);
    kept->id = choice->id;  // the same object, not a copy
    return append(list, std::move(kept));
}
int32_t add_001(ClrHandle self, int32_t index) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_001::member, {show_handle(self), show_int(index)})) return 0;
    return add_choice(self, nullptr, index, 0, 0);
}
int32_t add_002(ClrHandle self, const PyStringArg* id) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_002::member, {show_handle(self), show(id)})) return 0;
    return add_choice(self, id, 0, 0, 0);
}
int32_t add_003(ClrHandle self, int32_t index, int32_t target) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_003::member, {show_handle(self), show_int(index), show_int(target)}))
        return 0;
    return add_choice(self, nullptr, index, target, 0);
}
int32_t add_004(ClrHandle self, const PyStringArg* id, int32_t target) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_004::member, {show_handle(self), show(id), show_int(target)})) return 0;
    return add_choice(self, id, 0, target, 0);
}
int32_t add_005(ClrHandle self, int32_t index, int32_t target, int32_t original) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_005::member,
                                {show_handle(self), show_int(index), show_int(target), show_int(original)}))
        return 0;
    return add_choice(self, nullptr, index, target, original);
}
int32_t add_006(ClrHandle self, const PyStringArg* id, int32_t target, int32_t original) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_006::member, {show_handle(self), show(id), show_int(target), show_int(original)}))
        return 0;
    return add_choice(self, id, 0, target, original);
}

// ---- XML maps ------------------------------------------------------------------------------
// A map named after the file its URL names; the URL stays on its data binding.
int32_t add_map(ClrHandle self, const PyStringArg* url) {
    if (call_watched() && enter(kXmlMaps, api::XmlMapCollection::Add_000::member, {show_handle(self), show(url)})) return 0;
    const ClrObject* list = require_object(self);
    std::string text;
    if (!list || !require_text(url, "url", text)) return 0;
    if (text.empty()) {
        raise_exception("System.ArgumentException", "The URL of an XML map cannot be empty.");
        return 0;
    }
    auto map = new_element("Zorvex.Velto.XmlMap");
    std::string name = text.substr(text.find_last_of("/\\") + 1);
    name = name.substr(0, name.find_last_of('.'));
    const std::u16string units = to_utf16(name.empty() ? "Map" : name);
    PyStringArg name_arg{static_cast<int32_t>(units.size()), 2, units.data()};
    set_string(map.get(), "Name", &name_arg);
    set_string(map.get(), "RootElementName", &name_arg);
    ClrHandle binding = get_child(map.get(), "DataBinding", "Zorvex.Velto.XmlDataBinding");
    set_string(object_of(binding), "Url", url);
    free_handle(binding);
    return append(list, std::move(map));
}

template <class T>
const Behaviour list_entries[] = {
    override<typename T::CopyTo_000>(ListEntries<T>::CopyTo0),
    override<typename T::CopyTo_001>(ListEntries<T>::CopyTo1),
    override<typename T::IndexOf_000>(ListEntries<T>::IndexOf0),
    override<typename T::IndexOf_001>(ListEntries<T>::IndexOf1),
    override<typename T::LastIndexOf_000>(ListEntries<T>::LastIndexOf0),
    override<typename T::LastIndexOf_001>(ListEntries<T>::LastIndexOf1),
    override<typename T::LastIndexOf_002>(ListEntries<T>::LastIndexOf2),
    override<typename T::BinarySearch_000>(ListEntries<T>::BinarySearch),
};

const Behaviour kEntries[] = {
    override<api::VevadDataTableFactory::GetInstance_000>(get_instance_000),
    override<api::VevadDataTableFactory::GetInstance_001>(get_instance_001),
    override<api::VevadDataTableFactory::GetInstance_002>(get_instance_002),
    override<api::VevadDataTableFactory::GetInstance_003>(get_instance_003),
    override<api::VevadDataTableFactory::GetInstance_004>(get_instance_004),
    override<api::VevadDataTableFactory::GetInstance_005>(get_instance_005),
    override<api::VevadDataTableFactory::GetInstance_006>(get_instance_006),
    override<api::IVevadDataTable::BeforeFirst_000>(before_first),
    override<api::IVevadDataTable::Next_000>(next_row),
    override<api::IVevadDataTable::get_Count>(count),
    override<api::IVevadDataTable::get_Columns>(columns),
    override<api::IVevadDataTable::btp_SqGetItem>(field),
    override<api::HtmlTableLoadOptionCollection::Add_000>(add_000),
    override<api::HtmlTableLoadOptionCollection::Add_001>(add_001),
    override<api::HtmlTableLoadOptionCollection::Add_002>(add_002),
    override<api::HtmlTableLoadOptionCollection::Add_003>(add_003),
    override<api::HtmlTableLoadOptionCollection::Add_004>(add_004),
    override<api::HtmlTableLoadOptionCollection::Add_005>(add_005),
    override<api::HtmlTableLoadOptionCollection::Add_006>(add_006),
    override<api::XmlMapCollection::Add_000>(add_map),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]);
        register_behaviour(list_entries<api::HtmlTableLoadOptionCollection>, 8);
        register_behaviour(list_entries<api::XmlMapCollection>, 8);
        register_behaviour(list_entries<api::QueryTableCollection>, 8);
    }
} g_registrar;

}  // namespace
}  // namespace standin
