// The built-in document properties of a workbook are entries of their
// collection: setting one through its property puts an entry of that name
// (the property's .NET name, "Author") into the collection, or gives the
// entry there its new value, and reading it reads the entry, so that what
// is set through either view reads back through the other. A property
// never set has no entry and reads as the empty value of its kind, but for
// the creation time, which reads the moment the workbook was made.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../../engine/date_time.h"
#include "../adapter/engine_places.h"
#include "../adapter/engine_values.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_properties.h"
#include "property_values.h"

using namespace standin;

namespace {

using api::Properties::DocumentProperty;
using B = api::Properties::BuiltInDocumentPropertyCollection;

// A handle of the entry named `name`, null where there is none.
ClrHandle entry_named(const ElementList& list, const std::u16string& name) {
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle entry = list.handle_at(i);
        std::u16string text;
        if (entry && get_text(object_of(entry), kept<DocumentProperty::get_Name>, text) && text == name) return entry;
        if (entry) free_handle(entry);
    }
    return nullptr;
}

template <class Key>
std::u16string name_of() {
    return to_utf16(kept<Key>);
}

// Runs `read` on the entry of the property; `empty()` where it has none
// (made only then: a Python answer is a new reference).
template <class Get, class Empty, class Read>
auto read_entry(ClrHandle self, Empty&& empty, Read&& read) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    ClrHandle entry = list ? entry_named(*list, name_of<Get>()) : nullptr;
    if (!entry) return empty();
    auto got = read(object_of(entry));
    free_handle(entry);
    return got;
}

// Gives the property's entry, made at the end of the collection where there
// is none, the value.
template <class Get>
void write_entry(ClrHandle self, engine::CellValue value) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return;
    answer_void([&] {
        ClrHandle entry = entry_named(*list, name_of<Get>());
        if (!entry) {
            entry = construct(DocumentProperty::name);
            std::u16string name = name_of<Get>();
            PyStringArg text{static_cast<int32_t>(name.size()), 2, name.data()};
            set_string(object_of(entry), kept<DocumentProperty::get_Name>, &text);
            if (!list->insert(list->count(), entry)) {
                free_handle(entry);
                throw PythonErrorPending{};
            }
        }
        try {
            keep_property_value(*object_of(entry), std::move(value));
        } catch (...) {
            free_handle(entry);
            throw;
        }
        free_handle(entry);
    });
}

// A text property reads any other value as its text.
template <class Get>
ClrPyObject get_text_property(ClrHandle self) {
    return read_entry<Get>(self, none, [](ClrObject* entry) {
        return answer<ClrPyObject>(nullptr, [&] {
            engine::CellValue value = property_value(*entry);
            if (std::holds_alternative<std::monostate>(value)) return none();
            return py_value(engine::CellValue(engine::read_string(value)));
        });
    });
}
template <class Get>
void set_text_property(ClrHandle self, const PyStringArg* value) {
    std::optional<std::string> text = text_of(value);
    write_entry<Get>(self, text ? engine::CellValue(*text) : engine::CellValue());
}

template <class Get>
int32_t get_int_property(ClrHandle self) { return read_entry<Get>(self, [] { return int32_t(0); }, property_to_int); }
template <class Get>
void set_int_property(ClrHandle self, int32_t value) { write_entry<Get>(self, value); }
template <class Get>
double get_double_property(ClrHandle self) { return read_entry<Get>(self, [] { return 0.0; }, property_to_double); }
template <class Get>
void set_double_property(ClrHandle self, double value) { write_entry<Get>(self, value); }
template <class Get>
bool get_bool_property(ClrHandle self) { return read_entry<Get>(self, [] { return false; }, property_to_bool); }
template <class Get>
void set_bool_property(ClrHandle self, bool value) { write_entry<Get>(self, value); }
template <class Get>
void get_date_property(ClrHandle self, ClrDateTimeValue* out) {
    out->ticks = 0;
    read_entry<Get>(self, [] { return 0; }, [&](ClrObject* entry) { return property_to_date_time(entry, out), 0; });
}
template <class Get>
void set_date_property(ClrHandle self, ClrDateTimeArg value) {
    write_entry<Get>(self, engine::DateTime::from_word(static_cast<uint64_t>(value)));
}

// The engine workbook of the collection; null for one of no workbook.
BookPtr book_of(ClrHandle self) {
    const std::shared_ptr<const void> root = handle_anchor(peek_object(self)->id);
    return placed_book(static_cast<const engine::Workbook*>(root.get()));
}

// Read as the workbook's wall clock (a local time) or as UTC.
template <bool Universal>
void get_created(ClrHandle self, ClrDateTimeValue* out) {
    using Get = std::conditional_t<Universal, B::get_CreatedUniversalTime, B::get_CreatedTime>;
    out->ticks = 0;
    auto kept_entry = [&](ClrObject* entry) { return property_to_date_time(entry, out), true; };
    if (read_entry<Get>(self, [] { return false; }, kept_entry)) return;
    if (BookPtr book = book_of(self))
        out->ticks = int64_t(Universal ? book->created().word : engine::wall_clock_of(book->created()).word);
}

template <class Get, class Set>
void add(std::vector<Behaviour>& out) {
    using G = typename Get::type;
    if constexpr (std::is_same_v<G, ClrPyObject(ClrHandle)>) {
        out.push_back(logged<Get, get_text_property<Get>>());
        out.push_back(logged<Set, set_text_property<Get>>());
    } else if constexpr (std::is_same_v<G, int32_t(ClrHandle)>) {
        out.push_back(logged<Get, get_int_property<Get>>());
        out.push_back(logged<Set, set_int_property<Get>>());
    } else if constexpr (std::is_same_v<G, double(ClrHandle)>) {
        out.push_back(logged<Get, get_double_property<Get>>());
        out.push_back(logged<Set, set_double_property<Get>>());
    } else if constexpr (std::is_same_v<G, bool(ClrHandle)>) {
        out.push_back(logged<Get, get_bool_property<Get>>());
        out.push_back(logged<Set, set_bool_property<Get>>());
    } else {
        static_assert(std::is_same_v<G, void(ClrHandle, ClrDateTimeValue*)>, "a built-in property of another kind");
        out.push_back(logged<Get, get_date_property<Get>>());
        out.push_back(logged<Set, set_date_property<Get>>());
    }
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        add<B::get_Language, B::set_Language>(entries);
        add<B::get_Author, B::set_Author>(entries);
        add<B::get_Bytes, B::set_Bytes>(entries);
        add<B::get_Characters, B::set_Characters>(entries);
        add<B::get_CharactersWithSpaces, B::set_CharactersWithSpaces>(entries);
        add<B::get_Comments, B::set_Comments>(entries);
        add<B::get_Category, B::set_Category>(entries);
        add<B::get_ContentType, B::set_ContentType>(entries);
        add<B::get_ContentStatus, B::set_ContentStatus>(entries);
        add<B::get_Company, B::set_Company>(entries);
        add<B::get_HyperlinkBase, B::set_HyperlinkBase>(entries);
        entries.push_back(logged<B::get_CreatedTime, get_created<false>>());
        entries.push_back(logged<B::set_CreatedTime, set_date_property<B::get_CreatedTime>>());
        entries.push_back(logged<B::get_CreatedUniversalTime, get_created<true>>());
        entries.push_back(logged<B::set_CreatedUniversalTime, set_date_property<B::get_CreatedUniversalTime>>());
        add<B::get_Keywords, B::set_Keywords>(entries);
        add<B::get_LastPrinted, B::set_LastPrinted>(entries);
        add<B::get_LastPrintedUniversalTime, B::set_LastPrintedUniversalTime>(entries);
        add<B::get_LastSavedBy, B::set_LastSavedBy>(entries);
        add<B::get_LastSavedTime, B::set_LastSavedTime>(entries);
        add<B::get_LastSavedUniversalTime, B::set_LastSavedUniversalTime>(entries);
        add<B::get_Lines, B::set_Lines>(entries);
        add<B::get_Manager, B::set_Manager>(entries);
        add<B::get_NameOfApplication, B::set_NameOfApplication>(entries);
        add<B::get_Pages, B::set_Pages>(entries);
        add<B::get_Paragraphs, B::set_Paragraphs>(entries);
        add<B::get_RevisionNumber, B::set_RevisionNumber>(entries);
        add<B::get_Subject, B::set_Subject>(entries);
        add<B::get_Template, B::set_Template>(entries);
        add<B::get_Title, B::set_Title>(entries);
        add<B::get_TotalEditingTime, B::set_TotalEditingTime>(entries);
        add<B::get_Version, B::set_Version>(entries);
        add<B::get_DocumentVersion, B::set_DocumentVersion>(entries);
        add<B::get_ScaleCrop, B::set_ScaleCrop>(entries);
        add<B::get_LinksUpToDate, B::set_LinksUpToDate>(entries);
        add<B::get_Words, B::set_Words>(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
