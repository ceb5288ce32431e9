// Document properties with real values: a property keeps its value as .NET
// keeps a System.Object of one of the kinds a document property holds
// (string, number, flag, date), its type follows the value, and its
// conversions answer from it. The custom properties' add members put a new
// property of the value's kind into the collection; the collections search
// by name and by identity. Content-type and sheet custom properties are
// added as records of their strings. A file's metadata opens from an
// existing file or a stream; writing it back is refused, as the stand-in
// writes no file format that carries document properties.
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "../../engine/ascii_case.h"
#include "../../engine/date_time.h"
#include "../adapter/engine_values.h"
#include "../core/list_keys.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_metadata.h"
#include "keys/zorvex_velto_properties.h"
#include "property_values.h"

using namespace standin;

namespace {

constexpr const char* kPropertyType = api::Properties::DocumentProperty::name;

// PropertyType values.
enum : int32_t { kBoolean = 0, kDateTime = 1, kDouble = 2, kNumber = 3, kString = 4 };

// The values of the properties, by identity: a property never given one
// has none.
struct Values {
    std::mutex mutex;
    std::map<uint64_t, engine::CellValue> by_id;
};
Values& values() {
    static Values* held = new Values;  // outlives every object
    return *held;
}

// A property that goes takes its value along.
void forget_value(uint64_t id) {
    std::lock_guard<std::mutex> lock(values().mutex);
    values().by_id.erase(id);
}
// A copied property keeps its own value.
void copy_value(uint64_t from, uint64_t to, uint64_t (*)(uint64_t)) {
    std::lock_guard<std::mutex> lock(values().mutex);
    if (auto found = values().by_id.find(from); found != values().by_id.end()) values().by_id[to] = found->second;
}

engine::CellValue value_of(const ClrObject& property) {
    std::lock_guard<std::mutex> lock(values().mutex);
    auto found = values().by_id.find(property.id);
    return found == values().by_id.end() ? engine::CellValue() : found->second;
}

int32_t type_of(const engine::CellValue& value) {
    if (std::holds_alternative<std::string>(value)) return kString;
    if (std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value)) return kNumber;
    if (std::holds_alternative<double>(value)) return kDouble;
    if (std::holds_alternative<bool>(value)) return kBoolean;
    return kDateTime;
}

// A null value keeps the type the property had.
void keep_value(const ClrObject& property, engine::CellValue value) {
    bool null = std::holds_alternative<std::monostate>(value);
    if (!null) set_int(&property, kept<api::Properties::DocumentProperty::get_Type>, type_of(value));
    std::lock_guard<std::mutex> lock(values().mutex);
    if (null) values().by_id.erase(property.id);
    else values().by_id[property.id] = std::move(value);
}

// ---- one property ---------------------------------------------------------------
ClrPyObject get_value(ClrObject* property) {
    return answer<ClrPyObject>(nullptr, [&] { return py_value(value_of(*property)); });
}

void set_value(ClrObject* property, const VariantArg* value) {
    // The variant kinds of None, str, bool, int, float, datetime, date, time.
    static constexpr int32_t kHeld[] = {0, 3, 5, 6, 7, 10, 11, 12};
    int32_t kind = value ? value->kind : 0;
    if (std::find(std::begin(kHeld), std::end(kHeld), kind) == std::end(kHeld)) {
        raise_exception(engine::exception_types::kInvalidCast,
                        "A document property holds a string, a number, a flag or a date only.");
        return;
    }
    answer_void([&] { keep_value(*property, cell_value_of(value)); });
}

// The value as the conversion's type, or InvalidCast as .NET's Convert fails.
template <class R, class F>
R convert(const ClrObject* property, F&& from) {
    return answer(R(), [&] { return from(value_of(*property)); });
}

[[noreturn]] void cannot_convert(const char* type) {
    engine::fail(engine::exception_types::kInvalidCast, std::string("The property's value is no ") + type + ".");
}

int32_t to_int(ClrObject* property) {
    return convert<int32_t>(property, [](const engine::CellValue& v) {
        if (auto* number = std::get_if<int32_t>(&v)) return *number;
        if (std::holds_alternative<int64_t>(v))
            engine::fail(engine::exception_types::kOverflow, "Value was either too large or too small for an Int32.");
        cannot_convert("number");
    });
}

double to_double(ClrObject* property) {
    return convert<double>(property, [](const engine::CellValue& v) {
        if (auto* number = std::get_if<double>(&v)) return *number;
        if (auto* number = std::get_if<int32_t>(&v)) return double(*number);
        if (auto* number = std::get_if<int64_t>(&v)) return double(*number);
        cannot_convert("number");
    });
}

bool to_bool(ClrObject* property) {
    return convert<bool>(property, [](const engine::CellValue& v) {
        if (auto* flag = std::get_if<bool>(&v)) return *flag;
        cannot_convert("flag");
    });
}

void to_date_time(ClrObject* property, ClrDateTimeValue* out) {
    convert<bool>(property, [&](const engine::CellValue& v) {
        auto* date = std::get_if<engine::DateTime>(&v);
        if (!date) cannot_convert("date");
        out->ticks = static_cast<int64_t>(date->word);
        return true;
    });
}

// ---- the collections --------------------------------------------------------------
// Puts a new element, given its state by `fill`, at the end of the
// collection behind `self`: the caller's handle of it, or null with the
// .NET exception raised.
template <class F>
ClrHandle add_element(ClrHandle self, const char* element_type, F&& fill) {
    auto list = element_list_of(self);
    if (!list) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        ClrHandle element = construct(element_type);
        const uint64_t id = object_of(element)->id;
        try {
            fill(*object_of(element));
            if (!list->insert(list->count(), element)) throw PythonErrorPending{};
        } catch (...) {
            free_handle(element);
            release_identity(id);  // with what the fill stored on it
            throw;
        }
        return element;
    });
}

// The position of the first element whose text `property` is `key`, or -1.
int32_t position_named(ElementList& list, const char* property, const std::u16string& key) {
    std::u16string text;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        const bool same = element && get_text(object_of(element), property, text) && text == key;
        free_handle(element);
        if (same) return i;
    }
    return -1;
}

// A custom property's name is its key, whatever its case: a second one of a
// name is refused, by every road into the collection (the property `self`
// aside).
const KeyIndex& names_index(const char* name_property) {
    static const KeyIndex document = text_in_any_case(kept<api::Properties::DocumentProperty::get_Name>);
    static const KeyIndex sheet = text_in_any_case(kept<api::Properties::CustomProperty::get_Name>);
    return name_property == kept<api::Properties::CustomProperty::get_Name> ? sheet : document;
}
void check_name_free(const ElementList& list, const char* name_property, const std::string& name, uint64_t self) {
    if (!elements_named(list, names_index(name_property), to_utf16(name), self).empty())
        engine::fail(engine::exception_types::kArgument, "A property named '" + name + "' is already in the collection.");
}
template <class NameKey>
void admit_property(const ElementList& list, uint64_t, const ClrObject& property, int32_t) {
    std::u16string text;
    if (get_text(&property, kept<NameKey>, text)) check_name_free(list, kept<NameKey>, text_of(text), property.id);
}
// A sheet's custom property renamed keeps to its collection's names as an
// added one does.
void rename_sheet_property(ClrObject* property, const PyStringArg* name) {
    answer_void([&] {
        const std::optional<std::string> text = text_of(name);
        std::unique_ptr<ElementList> list =
            element_list_of(holder_of(property->id), api::Properties::CustomPropertyCollection::name);
        if (list && text) check_name_free(*list, kept<api::Properties::CustomProperty::get_Name>, *text, property->id);
        set_string(property, kept<api::Properties::CustomProperty::get_Name>, name);
    });
}
// True when the name is free; false with the exception raised.
bool name_free(ClrHandle self, const char* name_property, const std::string& name) {
    auto list = element_list_of(self);
    return list && answer(false, [&] {
        check_name_free(*list, name_property, name, 0);
        return true;
    });
}

template <class Fill>
ClrHandle add_property(ClrHandle self, const PyStringArg* name, Fill&& fill) {
    std::string text;
    if (!require_text(name, "name", text) || !name_free(self, kept<api::Properties::DocumentProperty::get_Name>, text)) return nullptr;
    return add_element(self, kPropertyType, [&](ClrObject& property) {
        set_string(&property, kept<api::Properties::DocumentProperty::get_Name>, name);
        fill(property);
    });
}

ClrHandle add_string(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    return add_property(self, name, [&](ClrObject& property) {
        if (auto text = text_of(value)) keep_value(property, *text);
        else set_int(&property, kept<api::Properties::DocumentProperty::get_Type>, kString);
    });
}
ClrHandle add_int(ClrHandle self, const PyStringArg* name, int32_t value) {
    return add_property(self, name, [&](ClrObject& p) { keep_value(p, value); });
}
ClrHandle add_date(ClrHandle self, const PyStringArg* name, ClrDateTimeArg value) {
    return add_property(self, name, [&](ClrObject& p) {
        keep_value(p, engine::DateTime::from_word(static_cast<uint64_t>(value)));
    });
}
ClrHandle add_bool(ClrHandle self, const PyStringArg* name, bool value) {
    return add_property(self, name, [&](ClrObject& p) { keep_value(p, value); });
}
ClrHandle add_double(ClrHandle self, const PyStringArg* name, double value) {
    return add_property(self, name, [&](ClrObject& p) { keep_value(p, value); });
}
ClrHandle add_link(ClrHandle self, const PyStringArg* name, const PyStringArg* source) {
    return add_property(self, name, [&](ClrObject& property) {
        if (!text_of(source)) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'source')");
        set_string(&property, kept<api::Properties::DocumentProperty::get_Source>, source);
        set_int(&property, kept<api::Properties::DocumentProperty::get_IsLinkedToContent>, 1);
        set_int(&property, kept<api::Properties::DocumentProperty::get_Type>, kString);
    });
}

// The stand-in follows no link into the workbook: with a linked property
// in the collection, updating it is refused rather than left undone.
void update_links(ClrHandle self) {
    auto list = element_list_of(self);
    if (!list) return;
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle property = list->handle_at(i);
        bool linked = property && get_int(object_of(property), kept<api::Properties::DocumentProperty::get_IsLinkedToContent>) != 0;
        free_handle(property);
        if (linked) {
            raise_exception(engine::exception_types::kNotSupported,
                            "The stand-in does not follow a property's link to the workbook's content.");
            return;
        }
    }
}

// The position of the first property of that name, or -1.
int32_t index_of_name(ClrHandle self, const PyStringArg* name) {
    std::string wanted;
    if (!require_text(name, "name", wanted)) return 0;
    auto list = element_list_of(self);
    if (!list) return 0;
    return position_named(*list, kept<api::Properties::DocumentProperty::get_Name>, to_utf16(wanted));
}

// The base collection numbers its searches by item after the one by name.
using Base = Lists<api::Properties::DocumentPropertyCollection>;

// A sheet's custom property keeps its value as its string value too.
template <class Record, bool kStringValue>
int32_t add_record(ClrHandle self, const PyStringArg* name, const PyStringArg* value, const PyStringArg* type) {
    std::string text;
    if (!require_text(name, "name", text)) return 0;
    return append_new_element(self, Record::name, [&](ClrObject& record) {
        set_string(&record, kept<typename Record::get_Name>, name);
        set_string(&record, kept<typename Record::get_Value>, value);
        if constexpr (kStringValue) set_string(&record, kept<api::Properties::CustomProperty::get_StringValue>, value);
        else if (type) set_string(&record, kept<api::Properties::ContentTypeProperty::get_Type>, type);
    });
}
int32_t content_add_000(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    return add_record<api::Properties::ContentTypeProperty, false>(self, name, value, nullptr);
}
int32_t sheet_add(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    std::string text;
    if (!require_text(name, "name", text) || !name_free(self, kept<api::Properties::CustomProperty::get_Name>, text)) return 0;
    return add_record<api::Properties::CustomProperty, true>(self, name, value, nullptr);
}

// ---- a file's metadata --------------------------------------------------------------
ClrHandle new_options(int32_t type) {
    ClrHandle made = generated<api::Metadata::MetadataOptions::ctor_000>()(type);
    if (made) set_int(peek_object(made), kept<api::Metadata::MetadataOptions::get_MetadataType>, type);
    return made;
}

// The metadata a file is opened for; the stand-in's files carry no
// password, and metadata is never written, so a password or a key length
// changes nothing.
using Metadata = api::Metadata::MetadataOptions;
const std::vector<std::string> kMetadataRead{kept<Metadata::get_MetadataType>, kept<Metadata::get_Password>,
                                             kept<Metadata::get_KeyLength>};

ClrHandle open_file(const PyStringArg* file, ClrHandle) {
    std::string path;
    if (!require_path(file, "fileName", path)) return nullptr;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        raise_exception(engine::exception_types::kFileNotFound, ("Could not find file '" + path + "'.").c_str());
        return nullptr;
    }
    return construct_owned(api::Metadata::WorkbookMetadata::name);
}

ClrHandle open_stream(const VariantArg* stream, ClrHandle) {
    if (!stream || (stream->kind == 0 && !stream->value)) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'stream')");
        return nullptr;
    }
    return construct_owned(api::Metadata::WorkbookMetadata::name);
}

template <class Target>
void save(ClrObject*, Target) {
    raise_exception(engine::exception_types::kNotSupported,
                    "The stand-in writes no file format that carries document properties.");
}

}  // namespace

namespace standin {

engine::CellValue property_value(const ClrObject& property) { return value_of(property); }
void keep_property_value(const ClrObject& property, engine::CellValue value) { keep_value(property, std::move(value)); }
int32_t property_to_int(ClrObject* property) { return to_int(property); }
double property_to_double(ClrObject* property) { return to_double(property); }
bool property_to_bool(ClrObject* property) { return to_bool(property); }
void property_to_date_time(ClrObject* property, ClrDateTimeValue* out) { to_date_time(property, out); }

}  // namespace standin

namespace {

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Properties::DocumentProperty::get_Value, get_value>(),
            logged<api::Properties::DocumentProperty::set_Value, set_value>(),
            logged<api::Properties::DocumentProperty::ToInt_000, to_int>(),
            logged<api::Properties::DocumentProperty::ToDouble_000, to_double>(),
            logged<api::Properties::DocumentProperty::ToDateTime_000, to_date_time>(),
            logged<api::Properties::DocumentProperty::ToBool_000, to_bool>(),
            logged<api::Properties::CustomDocumentPropertyCollection::Add_000, add_string>(),
            logged<api::Properties::CustomDocumentPropertyCollection::Add_001, add_int>(),
            logged<api::Properties::CustomDocumentPropertyCollection::Add_002, add_date>(),
            logged<api::Properties::CustomDocumentPropertyCollection::Add_003, add_bool>(),
            logged<api::Properties::CustomDocumentPropertyCollection::Add_004, add_double>(),
            logged<api::Properties::CustomDocumentPropertyCollection::AddLinkToContent_000, add_link>(),
            logged<api::Properties::CustomDocumentPropertyCollection::UpdateLinkedPropertyValue_000, update_links>(),
            logged<api::Properties::CustomDocumentPropertyCollection::UpdateLinkedRange_000, update_links>(),
            logged<api::Properties::DocumentPropertyCollection::IndexOf_000, index_of_name>(),
            logged<api::Properties::DocumentPropertyCollection::IndexOf_001, Base::index_of_000>(),
            logged<api::Properties::DocumentPropertyCollection::IndexOf_002, Base::index_of_001>(),
            logged<api::Properties::DocumentPropertyCollection::CopyTo_000, Base::copy_000>(),
            logged<api::Properties::DocumentPropertyCollection::CopyTo_001, Base::copy_001>(),
            logged<api::Properties::DocumentPropertyCollection::LastIndexOf_000, Base::last_index_of_000>(),
            logged<api::Properties::DocumentPropertyCollection::LastIndexOf_001, Base::last_index_of_001>(),
            logged<api::Properties::DocumentPropertyCollection::LastIndexOf_002, Base::last_index_of_002>(),
            logged<api::Properties::DocumentPropertyCollection::BinarySearch_000, Base::binary_search>(),
            logged<api::Properties::ContentTypePropertyCollection::Add_000, content_add_000>(),
            logged<api::Properties::ContentTypePropertyCollection::Add_001, add_record<api::Properties::ContentTypeProperty, false>>(),
            logged<api::Properties::CustomPropertyCollection::Add_000, sheet_add>(),
            logged<api::Properties::CustomProperty::set_Name, rename_sheet_property>(),
            override<api::Metadata::MetadataOptions::ctor_000>(new_options),
            logged<api::Metadata::WorkbookMetadata::ctor_000, open_file>(kMetadataRead),
            logged<api::Metadata::WorkbookMetadata::ctor_001, open_stream>(kMetadataRead),
            logged<api::Metadata::WorkbookMetadata::Save_000, save<const PyStringArg*>>(),
            logged<api::Metadata::WorkbookMetadata::Save_001, save<const VariantArg*>>(),
        };
        Base::add_capacity_to(entries);
        Lists<api::Properties::ContentTypePropertyCollection>::add_to(entries);
        Lists<api::Properties::CustomPropertyCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(api::Properties::CustomDocumentPropertyCollection::name,
                           admit_property<api::Properties::DocumentProperty::get_Name>);
        register_admission(api::Properties::CustomPropertyCollection::name,
                           admit_property<api::Properties::CustomProperty::get_Name>);
        add_release_hook(&forget_value);
        add_copy_hook(&copy_value);
    }
} g_registrar;

}  // namespace
