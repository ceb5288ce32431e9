// Objects of the load side that hold real contents: the data tables the
// factory makes from arrays or a collection, and the lists of HTML table
// choices, XML maps and query tables: what their add members make, and
// List<T>'s members over the elements they hold.
#include <memory>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

namespace standin {
namespace {

// ---- data tables ------------------------------------------------------------------------
constexpr const char* kTableType = api::IVevadDataTable::name;


// The contents of one table together with its reading position. The position runs from -1, before
// the first row, to rows.size(), past the last; only values between these name a row that can be
// read.
struct TableContents {
    std::shared_ptr<ArrayData> columns;  // the names as a string array; null: none
    std::vector<std::vector<Element>> rows;
    int32_t current = -1;  // before the first row
};

// Every handle of one table shares its contents and its current row.
struct DataTableObject : ClrObject {
    explicit DataTableObject(std::shared_ptr<TableContents> c) : ClrObject(kTableType), contents(std::move(c)) {}
    // Two handles are equal when they share one contents object. Tables made separately from the
    // same values are not equal.
    bool equals(const ClrObject* other) const override {
        auto* o = dynamic_cast<const DataTableObject*>(other);
        return o && o->contents == contents;
    }
    std::shared_ptr<TableContents> contents;
};

// Takes over the contents and fills both parts of the out record. The makers call it last, so a
// failure on the way leaves the record untouched.
void hand_out(std::shared_ptr<TableContents> contents, ObjectOutRecord* out) {
    out->handle = new_handle(new DataTableObject(std::move(contents)));
    out->type_id = type_id_of(kTableType);
}

// The fields of a row are the Python values the table hands out.
bool python_values(const GenericElement& e, const std::vector<Slot>& slots, std::vector<Element>& out) {
    const void* const* tables = python().static_tables;
    const auto* write = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    const bool number = e.kind == ElementKind::Int32 || e.kind == ElementKind::Float64;
    // Only numbers need the write callbacks, so a missing table is refused for them alone; strings
    // and objects go through slot_to_python instead. Checking before the loop means no field has
    // been made when this raises.
    if (number && !write) {
        raise_exception(engine::exception_types::kNotSupported, "The module handed over no write callbacks.");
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
            // An array of objects may mix kinds, so each of its fields keeps the kind its own slot
            // carries; the other elements that come this way share one kind.
            value.kind = e.kind == ElementKind::Object ? slot.variant : 3;
        }
        // Fields converted before a failure stay in the output, so a caller must drop the whole
        // vector when this returns false, as the table makers do.
        if (!py) return false;
        value.py = py;
        out.push_back(std::move(value));
    }
    return true;
}

bool read_values(const VariantArg* vals, const char* id, std::vector<Element>& out) {
    std::shared_ptr<ArrayData> data;
    if (!read_typed_array(vals, id, data)) return false;
    // A successful read can still leave no data, which stands for a null array. It is refused here
    // because the element type and the items are read from the data next.
    if (!data) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'vals')");
        return false;
    }
    return python_values(*data->element, data->items, out);
}

// One row of the values under the named columns.
void table_with_columns(const VariantArg* vals, const VariantArg* names, const char* element, ObjectOutRecord* out) {
    auto contents = std::make_shared<TableContents>();
    std::vector<Element> values;
    std::shared_ptr<ArrayData> columns;
    // The values are read before the names, so when both arguments are bad it is the values that
    // are reported.
    if (!read_values(vals, element, values) || !read_typed_array(names, api::elements::String, columns)) return;
    // Null names skip this test and make a table without column names. Otherwise the counts must
    // agree: three values under two names are refused.
    if (columns && columns->items.size() != values.size()) {
        raise_exception(engine::exception_types::kArgument, "The number of column names differs from the number of values.");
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
        // The values 1, 2, 3 become three rows of one field when vertical, and one row of three
        // fields otherwise. An empty array gives no rows when vertical, but one row without fields
        // when not.
        for (Element& value : values) contents->rows.push_back({value});
    } else {
        contents->rows.push_back(std::move(values));
    }
    hand_out(std::move(contents), out);
}

// One row per item; an item that is a list or tuple gives the row's fields.
void table_of_collection(const VariantArg* collection, ObjectOutRecord* out) {
    if (!collection || !collection->value) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'collection')");
        return;
    }
    std::vector<Element> items;
    // Kind 2 is walked as a Python iterable. Any other value is taken as a handle, which must lead
    // to an InteropCollection.
    if (collection->kind == 2) {
        if (!read_python_iterable(collection->value, items)) return;
    } else {
        auto* c = dynamic_cast<InteropCollection*>(object_of(collection->value));
        if (!c) {
            raise_exception(engine::exception_types::kInvalidCast, "The object is not a collection of the stand-in.");
            return;
        }
        // The element list is copied, so items added to the collection or removed from it later do
        // not change the table's rows.
        items = *c->items;
    }
    auto contents = std::make_shared<TableContents>();
    for (const Element& item : items) {
        std::vector<Element> row;
        // The items (1, 2) and 5 make a row of two fields and a row of one, so rows may differ in
        // length. An item that cannot be read ends the call before anything is handed out, and the
        // rows gathered so far are dropped.
        if (item.kind == kVariantList && !read_python_list(item.py, row)) return;
        if (item.kind == kVariantTuple && !read_python_sequence(item.py, row)) return;
        if (item.kind != kVariantList && item.kind != kVariantTuple) row.push_back(item);
        contents->rows.push_back(std::move(row));
    }
    hand_out(std::move(contents), out);
}

// GetInstance(vals, columns or vertical) over an array of one element id.
template <const char* Element, class Second, void (*Make)(const VariantArg*, Second, const char*, ObjectOutRecord*)>
void get_instance(ClrObject*, const VariantArg* vals, Second second, ObjectOutRecord* out) {
    Make(vals, second, Element, out);
}
template <class Key, const char* Element>
Behaviour with_columns() { return logged<Key, get_instance<Element, const VariantArg*, table_with_columns>>(); }
template <class Key, const char* Element>
Behaviour of_values() { return logged<Key, get_instance<Element, bool, table_of_values>>(); }

void get_instance_of_collection(ClrObject*, const VariantArg* collection, ObjectOutRecord* out) {
    table_of_collection(collection, out);
}

// The position lies in the shared contents, so this rewinds the table for every handle on it.
void before_first(DataTableObject* table) { table->contents->current = -1; }

bool next_row(DataTableObject* table) {
    TableContents* t = table->contents.get();
    // The position stops at rows.size(), so further calls keep answering false without moving it.
    // With two rows it goes from -1 to 0 and 1, both true, then to 2, which is false, and stays
    // there.
    if (t->current < static_cast<int32_t>(t->rows.size())) ++t->current;
    return t->current < static_cast<int32_t>(t->rows.size());
}

int32_t count(DataTableObject* table) { return static_cast<int32_t>(table->contents->rows.size()); }

ClrHandle columns(DataTableObject* table) {
    const TableContents* t = table->contents.get();
    // A table made without column names answers with a null handle rather than an empty array.
    return t->columns ? new_array_handle(t->columns) : nullptr;
}

// A field of the current row: status 2 past the row's end (and for a
// negative index, which .NET does not count from the end).
int32_t field(DataTableObject* table, int32_t index, ClrPyObject* element) {
    TableContents* t = table->contents.get();
    if (!t) return -1;
    // The row is checked before the index, so before the first Next, or once the rows have run
    // out, even an index out of range raises this exception instead of giving status 2.
    if (t->current < 0 || t->current >= static_cast<int32_t>(t->rows.size())) {
        raise_exception(engine::exception_types::kInvalidOperation, "There is no current row: call Next first.");
        return -1;
    }
    const std::vector<Element>& row = t->rows[t->current];
    // The bound is the length of this row, not the number of columns, since rows made from a
    // collection may differ in length.
    if (index < 0 || index >= static_cast<int32_t>(row.size())) return 2;
    *element = to_python(row[index]);
    return *element ? 0 : -1;
}


// ---- HTML table choices ------------------------------------------------------------------
// The lists hold their elements as every described collection does, so that
// the list protocol and the List<T> members see what the add members put in.
using Choice = api::HtmlTableLoadOption;

// Shared by the Add overloads that describe a choice by its parts. The new element is filled under
// the same kept slots that its getters are named for, so the properties read back what is written
// here.
int32_t add_choice(ClrHandle self, const PyStringArg* id, int32_t table_index, int32_t target, int32_t original) {
    return append_new_element(self, Choice::name, [&](ClrObject& choice) {
        if (id) {
            set_string(&choice, kept<Choice::get_Id>, id);
            // A choice made by id gets -1 as its table index, so that it does not also read as a
            // choice of table 0.
            set_int(&choice, kept<Choice::get_TableIndex>, -1);
        } else {
            set_int(&choice, kept<Choice::get_TableIndex>, table_index);
        }
        set_int(&choice, kept<Choice::get_TargetSheetIndex>, target);
        set_int(&choice, kept<Choice::get_OriginalSheetIndex>, original);
    });
}

// The choice itself goes into the list, not a copy of it.
int32_t add_000(ClrObject* list, ClrHandle item) {
    if (!object_of(item)) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'item')");
        // The 0 returned here and on a failure below is only a filler beside the raised exception,
        // not a result to use.
        return 0;
    }
    return answer(0, [&] {
        auto elements = element_list_of(list);
        if (!elements) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        // The id and type name are what goes into the list, so the element there is the same
        // identity the caller holds, and the caller's handle itself is not stored by this
        // function.
        return append_identity(*elements, object_of(item)->id, object_of(item)->type_name);
    });
}
int32_t add_001(ClrHandle self, int32_t index) {
    return add_choice(self, nullptr, index, 0, 0);
}
// The overloads that leave out a sheet index pass 0 for it, here for both the target and the
// original sheet.
int32_t add_002(ClrHandle self, const PyStringArg* id) {
    return add_choice(self, id, 0, 0, 0);
}
int32_t add_003(ClrHandle self, int32_t index, int32_t target) {
    return add_choice(self, nullptr, index, target, 0);
}
int32_t add_004(ClrHandle self, const PyStringArg* id, int32_t target) {
    return add_choice(self, id, 0, target, 0);
}
int32_t add_005(ClrHandle self, int32_t index, int32_t target, int32_t original) {
    return add_choice(self, nullptr, index, target, original);
}
int32_t add_006(ClrHandle self, const PyStringArg* id, int32_t target, int32_t original) {
    return add_choice(self, id, 0, target, original);
}

// ---- XML maps ------------------------------------------------------------------------------
// A map named after the file its URL names; the URL stays on its data binding.
int32_t add_map(ClrHandle self, const PyStringArg* url) {
    std::string text;
    if (!require_text(url, "url", text)) return 0;
    if (text.empty()) {
        raise_exception(engine::exception_types::kArgument, "The URL of an XML map cannot be empty.");
        return 0;
    }
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is
    // kept. "data/books.xml" becomes "books.xml" here.
    std::string name = text.substr(text.find_last_of("/\\") + 1);
    // Only the last extension is cut: "a.b.xml" gives "a.b". Without a dot the length is npos and
    // the name stays whole.
    name = name.substr(0, name.find_last_of('.'));
    // The name comes out empty for a URL such as "data/" or ".xml", and "Map" stands in for it.
    // The units are held in a local outside the lambda because name_arg only points into them.
    const std::u16string units = to_utf16(name.empty() ? "Map" : name);
    return append_new_element(self, api::XmlMap::name, [&](ClrObject& map) {
        PyStringArg name_arg{static_cast<int32_t>(units.size()), 2, units.data()};
        set_string(&map, kept<api::XmlMap::get_Name>, &name_arg);
        // The root element takes the map's name too, as the XML file itself is not opened here to
        // find its real root.
        set_string(&map, kept<api::XmlMap::get_RootElementName>, &name_arg);
        ClrHandle binding = get_child(&map, kept<api::XmlMap::get_DataBinding>, api::XmlDataBinding::name);
        set_string(object_of(binding), kept<api::XmlDataBinding::get_Url>, url);
        // The binding's handle is needed only to write the URL, and it has to be released here
        // because nothing else holds on to it.
        free_handle(binding);
    });
}

const std::vector<Behaviour> kEntries = {
    with_columns<api::VevadDataTableFactory::GetInstance_000, api::elements::Int32>(),
    of_values<api::VevadDataTableFactory::GetInstance_001, api::elements::Int32>(),
    with_columns<api::VevadDataTableFactory::GetInstance_002, api::elements::Float64>(),
    of_values<api::VevadDataTableFactory::GetInstance_003, api::elements::Float64>(),
    with_columns<api::VevadDataTableFactory::GetInstance_004, api::elements::Object>(),
    of_values<api::VevadDataTableFactory::GetInstance_005, api::elements::Object>(),
    logged<api::VevadDataTableFactory::GetInstance_006, get_instance_of_collection>(),
    logged<api::IVevadDataTable::BeforeFirst_000, before_first>(),
    logged<api::IVevadDataTable::Next_000, next_row>(),
    logged<api::IVevadDataTable::get_Count, count>(),
    logged<api::IVevadDataTable::get_Columns, columns>(),
    logged<api::IVevadDataTable::btp_SqGetItem, field, -1>(),
    logged<api::HtmlTableLoadOptionCollection::Add_000, add_000>(),
    logged<api::HtmlTableLoadOptionCollection::Add_001, add_001>(),
    logged<api::HtmlTableLoadOptionCollection::Add_002, add_002>(),
    logged<api::HtmlTableLoadOptionCollection::Add_003, add_003>(),
    logged<api::HtmlTableLoadOptionCollection::Add_004, add_004>(),
    logged<api::HtmlTableLoadOptionCollection::Add_005, add_005>(),
    logged<api::HtmlTableLoadOptionCollection::Add_006, add_006>(),
    logged<api::XmlMapCollection::Add_000, add_map>(),
};

// Defined after kEntries in the same file, so the table is already built when this constructor
// copies it. The copy is needed because the list members are added to it and kEntries is const.
struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries(kEntries);
        Lists<api::HtmlTableLoadOptionCollection>::add_with_identity_search_to(entries);
        Lists<api::XmlMapCollection>::add_with_identity_search_to(entries);
        Lists<api::QueryTableCollection>::add_with_identity_search_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
}  // namespace standin
