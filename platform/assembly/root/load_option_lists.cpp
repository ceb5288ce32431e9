// Objects of the load side that hold real contents: the data tables the
// factory makes from arrays or a collection, and the lists of HTML table
// choices, XML maps and query tables: what their add members make, and
// List<T>'s members over the elements they hold.
#include <memory>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../generic/elements.h"
#include "../generic/lists.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

namespace standin {
namespace {

// ---- data tables ------------------------------------------------------------------------
constexpr const char* kFactory = api::VevadDataTableFactory::delegate;
constexpr const char* kTable = api::IVevadDataTable::delegate;
constexpr const char* kTableType = api::IVevadDataTable::name;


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
    if (!read_values(vals, element, values) || !read_typed_array(names, api::elements::String, columns)) return;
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

// The second argument of a factory overload as the call log shows it.
LoggedCollection shown(const VariantArg* value) { return as_collection(value); }
bool shown(bool value) { return value; }

// GetInstance(vals, columns or vertical) over an array of one element id.
template <class Key, const char* Element, class Second, void (*Make)(const VariantArg*, Second, const char*, ObjectOutRecord*)>
void get_instance(ClrHandle self, const VariantArg* vals, Second second, ObjectOutRecord* out) {
    if (announce(kFactory, Key::member, self, as_collection(vals), shown(second))) return;
    if (require_object(self)) Make(vals, second, Element, out);
}
template <class Key, const char* Element>
Behaviour with_columns() { return override<Key>(get_instance<Key, Element, const VariantArg*, table_with_columns>); }
template <class Key, const char* Element>
Behaviour of_values() { return override<Key>(get_instance<Key, Element, bool, table_of_values>); }

void get_instance_of_collection(ClrHandle self, const VariantArg* collection, ObjectOutRecord* out) {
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

constexpr const char* kHtmlTables = api::HtmlTableLoadOptionCollection::delegate;
constexpr const char* kXmlMaps = api::XmlMapCollection::delegate;

// ---- HTML table choices ------------------------------------------------------------------
// The lists hold their elements as every described collection does, so that
// the list protocol and the List<T> members see what the add members put in.
int32_t add_choice(ClrHandle self, const PyStringArg* id, int32_t table_index, int32_t target, int32_t original) {
    return append_new_element(self, api::HtmlTableLoadOption::name, [&](ClrObject& choice) {
        if (id) {
            set_string(&choice, "Id", id);
            set_int(&choice, "TableIndex", -1);
        } else {
            set_int(&choice, "TableIndex", table_index);
        }
        set_int(&choice, "TargetSheetIndex", target);
        set_int(&choice, "OriginalSheetIndex", original);
    });
}

// The choice itself goes into the list, not a copy of it.
int32_t add_000(ClrHandle self, ClrHandle item) {
    if (call_watched() && enter(kHtmlTables, api::HtmlTableLoadOptionCollection::Add_000::member, {show_handle(self), show_handle(item)})) return 0;
    ClrObject* list = require_object(self);
    if (!list) return 0;
    if (!object_of(item)) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'item')");
        return 0;
    }
    return answer(0, [&] {
        auto elements = element_list_of(list);
        if (!elements) engine::fail("System.NotSupportedException", "The stand-in adds only to a collection it holds.");
        return append_identity(*elements, object_of(item)->id, object_of(item)->type_name);
    });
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
    std::string text;
    if (!require_object(self) || !require_text(url, "url", text)) return 0;
    if (text.empty()) {
        raise_exception("System.ArgumentException", "The URL of an XML map cannot be empty.");
        return 0;
    }
    std::string name = text.substr(text.find_last_of("/\\") + 1);
    name = name.substr(0, name.find_last_of('.'));
    const std::u16string units = to_utf16(name.empty() ? "Map" : name);
    return append_new_element(self, api::XmlMap::name, [&](ClrObject& map) {
        PyStringArg name_arg{static_cast<int32_t>(units.size()), 2, units.data()};
        set_string(&map, "Name", &name_arg);
        set_string(&map, "RootElementName", &name_arg);
        ClrHandle binding = get_child(&map, "DataBinding", api::XmlDataBinding::name);
        set_string(object_of(binding), "Url", url);
        free_handle(binding);
    });
}

const Behaviour kEntries[] = {
    with_columns<api::VevadDataTableFactory::GetInstance_000, api::elements::Int32>(),
    of_values<api::VevadDataTableFactory::GetInstance_001, api::elements::Int32>(),
    with_columns<api::VevadDataTableFactory::GetInstance_002, api::elements::Float64>(),
    of_values<api::VevadDataTableFactory::GetInstance_003, api::elements::Float64>(),
    with_columns<api::VevadDataTableFactory::GetInstance_004, api::elements::Object>(),
    of_values<api::VevadDataTableFactory::GetInstance_005, api::elements::Object>(),
    override<api::VevadDataTableFactory::GetInstance_006>(get_instance_of_collection),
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
        static std::vector<Behaviour> lists;
        Lists<api::HtmlTableLoadOptionCollection>::add_with_identity_search_to(lists);
        Lists<api::XmlMapCollection>::add_with_identity_search_to(lists);
        Lists<api::QueryTableCollection>::add_with_identity_search_to(lists);
        register_behaviour(lists);
    }
} g_registrar;

}  // namespace
}  // namespace standin
