// The lists .NET keeps of its own objects: the defined names and the table
// styles of a workbook, the scenarios of a sheet and the input cells of a
// scenario, and the name of a range, which is the defined name that refers
// to it. Every list belongs to one identity (the
// collection's), which a workbook or sheet hands out again and again; its
// elements are held in the collection's typed list, so that the list
// protocol sees what the add members put in, and are identities whose
// properties the fallback behaviour keeps.
#include <algorithm>
#include <map>

#include "../../engine/formula_references.h"
#include "../adapter/engine_copies.h"
#include "../../engine/name_rules.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "../core/list_keys.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "defined_names.h"
#include "sheet_collections.h"
#include "cell_copies.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_tables.h"

using namespace standin;

namespace {



constexpr const char* kNameType = api::Name::name;
constexpr const char* kRefersTo = kept<api::Name::get_RefersTo>;
constexpr const char* kText = kept<api::Name::get_Text>;
constexpr const char* kNameCollectionType = api::NameCollection::name;
constexpr const char* kScenarioType = api::Scenario::name;
constexpr const char* kInputType = api::ScenarioInputCell::name;

// The one collection identity of an owner (a workbook, a sheet), made on
// first use; a freed owner's address may come back, so its pointer is checked.
template <class Owner>
struct Kept {
    std::weak_ptr<Owner> owner;
    uint64_t id;
};
template <class Owner>
std::map<std::pair<const Owner*, std::string>, Kept<Owner>>& kept_collections() {
    static auto* collections = new std::map<std::pair<const Owner*, std::string>, Kept<Owner>>;
    return *collections;
}
// An owner that goes takes its entries along (the collections' identities go
// with the owner's).
template <class Owner>
void forget_collections(const void* place) {
    auto& collections = kept_collections<Owner>();
    const auto* owner = static_cast<const Owner*>(place);
    for (auto it = collections.lower_bound({owner, std::string()}); it != collections.end() && it->first.first == owner;) it = collections.erase(it);
}
template <class Owner>
size_t owners_with_collections() {
    return kept_collections<Owner>().size();
}
template <class Owner>
uint64_t collection_of(const std::shared_ptr<Owner>& owner, const char* type_name) {
    Kept<Owner>& entry = kept_collections<Owner>()[{owner.get(), type_name}];
    if (entry.owner.lock() != owner) entry = Kept<Owner>{owner, new_identity(type_name)};
    return entry.id;
}

// A copy of the owner holds copies of the source's lists (of their
// elements), tied to the copy (`copy_id`, 0 while no object stands for it);
// a list the copy had already stays, taking the copies in place of its own
// elements (emptied where the source had none), so that a handle held of it
// sees them. A list type in `apart` has a copy step of its own.
template <class Owner>
void copy_collections(const Owner& source, const std::shared_ptr<Owner>& owner, uint64_t copy_id,
                      const char* apart = nullptr) {
    auto& collections = kept_collections<Owner>();
    const Owner& copy = *owner;
    const auto listed = [&](const Owner* of, std::map<std::string, uint64_t>& out) {
        for (auto it = collections.lower_bound({of, std::string()}); it != collections.end() && it->first.first == of; ++it)
            if (!it->second.owner.expired() && !(apart && it->first.second == apart)) out[it->first.second] = it->second.id;
    };
    std::map<std::string, uint64_t> from, held;
    listed(&source, from);
    listed(&copy, held);
    if (!copy_id) {
        for (const auto& [type, id] : held) collections.erase({&copy, type});
        return;
    }
    for (const auto& [type, id] : held) {
        auto source_list = from.find(type);
        copy_state_into(source_list == from.end() ? 0 : source_list->second, id);
    }
    for (const auto& [type, id] : from) {
        if (held.count(type)) continue;
        const uint64_t copied = copy_tied_state(id);
        tie_identity(copied, copy_id);
        collections[{&copy, type}] = Kept<Owner>{owner, copied};
    }
}
void copy_sheet_lists(const engine::Worksheet& source, const engine::Worksheet& copy) {
    copy_collections(source, std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this()), placed_sheet_identity(copy));
}
// The workbook's names have a copy step of their own (copy_defined_names).
void copy_book_lists(const BookPtr& source, const BookPtr& copy) {
    copy_collections(*source, copy, book_identity(copy), kNameCollectionType);
}

// A name's text in any case, which the workbook's lists are searched by.
const KeyIndex kNameTexts = text_in_any_case(kText);

std::vector<uint64_t> names_with(const ElementList& list, const std::u16string& text, uint64_t self) {
    return elements_named(list, kNameTexts, text, self);
}

// The position of the name with that text, or -1; the name `self` aside.
int32_t find_name(const ElementList& list, const std::u16string& text, uint64_t self = 0) {
    return first_position(list, names_with(list, text, self));
}

// A workbook's name is one of its kind whatever its case: the check of every
// road to a name, its add, a store into the list and a new text.
void check_name_free(const ElementList& list, const std::u16string& text, uint64_t self) {
    if (!names_with(list, text, self).empty())
        engine::fail(engine::exception_types::kArgument, "The name '" + text_of(text) + "' already exists.");
}
void admit_name(const ElementList& list, uint64_t, const ClrObject& name, int32_t) {
    if (std::optional<std::u16string> text = stored_text(name.id, kText)) check_name_free(list, *text, name.id);
}

// ---- the owners -------------------------------------------------------------------
// What keeps a sheet list's lists, and a sheet's.
const BookPtr& owner_of(const SheetsObject& o) { return o.book; }
const engine::WorksheetPtr& owner_of(const SheetObject& o) { return o.sheet; }

// A new handle to the list of type `List` that the owner of `object` keeps.
template <class List, class T>
ClrHandle owned_list(T* object) {
    const uint64_t list = collection_of(owner_of(*object), List::name);
    tie_identity(list, object->id);  // the list goes with its workbook
    return handle_to(list, List::name);
}

// ---- names ----------------------------------------------------------------------------
ClrHandle names_get_index(ClrHandle self, int32_t index) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        if (index < 0 || index >= list->count()) fail_out_of_range("index");
        return list->handle_at(index);
    });
}
// No name of that text (or a null text) gives no name, not an exception.
ClrHandle names_get_text(ClrHandle self, const PyStringArg* text) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    std::optional<std::string> wanted = text_of(text);
    if (!list || !wanted) return nullptr;
    int32_t at = find_name(*list, to_utf16(*wanted));
    return at < 0 ? nullptr : list->handle_at(at);
}
// "Sheet1!Total" (a sheet, then a name within the rules) asks for a name
// that only its sheet sees; the stand-in keeps the workbook's names alone.
// Any other text is judged by the naming rules.
bool scoped_to_a_sheet(const std::string& name) {
    const size_t bang = name.rfind('!');
    if (bang == std::string::npos || bang == 0) return false;
    try {
        engine::validate_defined_name(name.substr(bang + 1));
        return true;
    } catch (const engine::EngineError&) {
        return false;
    }
}
[[noreturn]] void refuse_scoped_name(const std::string& quoted) {
    engine::fail(engine::exception_types::kNotSupported,
                 "The stand-in does not keep names scoped to a sheet ('" + quoted + "').");
}
void check_name_text(const std::string& name) {
    if (scoped_to_a_sheet(name)) refuse_scoped_name(name);
    engine::validate_defined_name(name);
}
// Whether a name as the script gives it reads as scoped to a sheet, read
// from its last '!' on: what follows it is a name within the rules.
bool scoped_as_given(const engine::LentText& name) {
    size_t after = name.size;
    while (after > 0 && name[after - 1] != '!') --after;
    if (after < 2) return false;
    const int64_t most = engine::limits::kNameLength.most;
    return engine::utf16_length(name.part(after, name.size), most) <= most &&
           scoped_to_a_sheet(engine::utf8_of(name.part(after - 2, name.size)));
}
// A name far past its length is refused where the script keeps it, before
// it is copied, in the words the check of its text would use.
void check_name_as_given(const engine::LentText& name) {
    if (!engine::far_past_name_length(name)) return;
    if (scoped_as_given(name)) refuse_scoped_name(engine::quoted_head(name, engine::limits::kNameLength.most));
    engine::refuse_long_defined_name(name);
}
std::string name_text_of(const PyStringArg* name) { return *text_within(name, check_name_as_given); }
// A new name of that text at the end of the list; its position.
int32_t add_name(ElementList& list, const std::string& name) {
    std::u16string units = to_utf16(name);
    if (name.empty()) engine::fail(engine::exception_types::kArgument, "The name is empty.");
    check_name_text(name);
    check_name_free(list, units, 0);
    uint64_t element = new_identity(kNameType);
    store_text(element, kText, units);
    store_int(element, kept<api::Name::get_IsVisible>, 1);  // a new name is shown
    return append_new_identity(list, element, kNameType);
}
int32_t names_add(ClrHandle self, const PyStringArg* text) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list || !require_given(text, "text")) return 0;
    return answer(0, [&] { return add_name(*list, name_text_of(text)); });
}
// The formulas of the name's workbook that use it, as they read once they
// follow its new text: worked out and measured before the name changes.
struct NameFollow {
    BookPtr book;
    engine::BookRewrites followers;
};
NameFollow name_follow(uint64_t name, const std::optional<std::u16string>& old_text, const std::string& text) {
    const BookPtr book = old_text ? book_of_defined_name(name) : nullptr;
    if (!book || text_of(*old_text) == text) return {};
    return {book, engine::name_followers(*book, text_of(*old_text), text)};
}
// A name given a new text keeps to the rules an added one does.
void set_name_text(ClrObject* name, const PyStringArg* value) {
    if (!require_given(value, "value")) return;
    answer_void([&] {
        const std::string text = name_text_of(value);
        check_name_text(text);
        if (std::unique_ptr<ElementList> list = element_list_of(holder_of(name->id), kNameCollectionType))
            check_name_free(*list, to_utf16(text), name->id);
        const std::optional<std::u16string> old_text = stored_text(name->id, kText);
        const NameFollow follow = name_follow(name->id, old_text, text);
        set_string(name, kText, value);
        if (follow.book) engine::follow_renamed_name(*follow.book, follow.followers, text_of(*old_text), text);
    });
}
// Removing a name that is not there changes nothing.
void names_remove(ClrHandle self, const PyStringArg* text) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    std::string name;
    if (!list || !require_text(text, "text", name)) return;
    int32_t at = find_name(*list, to_utf16(name));
    if (at >= 0) list->erase(at);
}
// Each text of the array as RemoveAName takes it; a null text is refused
// before any name goes.
void names_remove_array(ClrHandle self, const VariantArg* texts) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    std::vector<Slot> read;
    bool is_null = false;
    if (!list || !read_array_argument(*generic_element(api::elements::String), texts, read, is_null)) return;
    if (is_null) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'names')");
    for (const Slot& slot : read)
        if (slot.null_text) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'names')");
    for (const Slot& slot : read) {
        int32_t at = find_name(*list, slot.text);
        if (at >= 0) list->erase(at);
    }
}
// A name whose text an earlier name already has goes; the first one stays.
void names_remove_duplicates(ClrHandle self) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return;
    std::vector<uint64_t> ids = identities(*list);
    for (int32_t i = list->count() - 1; i > 0; --i) {
        std::optional<std::u16string> own = ids[size_t(i)] ? stored_text(ids[size_t(i)], kText) : std::nullopt;
        if (own && find_name(*list, *own) < i) list->erase(i);
    }
}

// ---- the name of a range: the defined name that refers to it -------------------------------
// The workbook's names, seen from a range of one of its sheets or from a
// copy of the workbook: the list, and the names in it, go with the workbook
// whichever road made it.
std::unique_ptr<ElementList> names_of(const BookPtr& book) {
    const uint64_t list = collection_of(book, kNameCollectionType);
    tie_identity(list, book_identity(book));
    return element_list_of(list, kNameCollectionType);
}

// The text of the first name that refers to the range alone, or None.
ClrPyObject range_name(RangeObject* range) {
    std::unique_ptr<ElementList> names = names_of(range->book);
    const engine::WorksheetPtr& sheet = range->range.worksheet();
    for (uint64_t id : identities(*names)) {
        std::optional<std::vector<engine::Range>> areas = id ? ranges_of(range->book, id, sheet) : std::nullopt;
        if (!areas || areas->size() != 1 || (*areas)[0].worksheet() != sheet || (*areas)[0].area() != range->range.area())
            continue;
        if (std::optional<std::u16string> text = stored_text(id, kText))
            return python().str_builder(text->data(), static_cast<int32_t>(text->size()));
    }
    return none();
}

// Names the range: a name of that text is made, or the one there is
// refers to this range from now on.
void set_range_name(RangeObject* range, const PyStringArg* value) {
    std::string text;
    if (!require_text(value, "value", text)) return;
    answer_void([&] {
        std::unique_ptr<ElementList> names = names_of(range->book);
        int32_t at = find_name(*names, to_utf16(text));
        if (at < 0) at = add_name(*names, text);
        store_text(identities(*names)[size_t(at)], kRefersTo, to_utf16(range->range.refers_to()));
    });
}

// The words of a name's reference text that a defined name could be, in
// any case: a rename of one rewrites only the names whose text holds it,
// found through the list's index rather than by reading every text.
const KeyIndex kNameWords{[](uint64_t id) {
    std::vector<std::string> words;
    if (const std::optional<std::string> text = id ? refers_to_of(id) : std::nullopt)
        for (const std::string& word : engine::name_words(*text)) words.push_back(folded(word));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}};

// The names an edit may change: for a renamed defined name those whose text
// holds it, for any other edit every one.
std::vector<uint64_t> names_edited(const ElementList& names, const engine::ReferenceEdit& edit) {
    if (edit.kind == engine::ReferenceEdit::Kind::Name) return elements_keyed(names, kNameWords, folded(edit.old_name));
    return identities(names);
}

// What `change` makes of each of the defined names' reference texts that it
// changes; a change that refuses (a reference it cannot move faithfully)
// leaves the text as it is.
template <class F>
std::vector<std::pair<uint64_t, std::string>> rewritten_names(const std::vector<uint64_t>& ids, F&& change) {
    std::vector<std::pair<uint64_t, std::string>> rewritten;
    for (uint64_t id : ids) {
        std::optional<std::string> text = id ? refers_to_of(id) : std::nullopt;
        if (!text || text->empty()) continue;
        try {
            if (std::string changed = change(*text); changed != *text) rewritten.emplace_back(id, std::move(changed));
        } catch (const engine::EngineError&) {
        }
    }
    return rewritten;
}

// The workbook whose names were read and which holds `sheet`, with the
// sheet; nothing while no such workbook lives.
template <class Is>
std::pair<BookPtr, engine::WorksheetPtr> named_book_of(Is&& is_the_sheet) {
    for (const auto& [key, entry] : kept_collections<engine::Workbook>()) {
        BookPtr book = key.second == kNameCollectionType ? entry.owner.lock() : nullptr;
        if (!book) continue;
        const engine::WorksheetCollection& sheets = book->worksheets();
        for (int32_t i = 0; i < sheets.count(); ++i)
            if (engine::WorksheetPtr sheet = sheets.get(i); is_the_sheet(*sheet)) return {book, sheet};
    }
    return {};
}

// What `edit` of the sheet, which is to be named `sheet_name`, makes of the
// reference texts of the defined names of the workbook holding it: a
// reference the edit deletes becomes #REF!.
std::vector<std::pair<uint64_t, std::string>> names_after(const engine::Worksheet& edited,
                                                         const engine::ReferenceEdit& edit,
                                                         const std::string& sheet_name) {
    auto [book, sheet] = named_book_of([&](const engine::Worksheet& s) { return &s == &edited; });
    if (!book) return {};
    return rewritten_names(names_edited(*names_of(book), edit), [&](const std::string& text) {
        return engine::edited_references(text, edit, sheet_name, false);
    });
}

// An edit that would grow a defined name's formula past what a name holds
// is refused before it changes anything, as one that would grow a cell's.
void names_hold_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit, const std::string& sheet_name) {
    for (const auto& [id, text] : names_after(edited, edit, sheet_name)) {
        const std::optional<std::u16string> own = stored_text(id, kText);
        engine::check_name_rewrite_held(text, own ? text_of(*own) : std::string());
    }
}

// A defined name's references to the edited sheet move with its cells, and
// follow its new name, whenever the formulas' references do.
void names_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    for (const auto& [id, text] : names_after(edited, edit, edited.name())) store_text(id, kRefersTo, to_utf16(text));
}

struct Followers {
    Followers() {
        engine::add_reference_edit_check(names_hold_edit);
        engine::add_reference_edit_observer(names_follow_edit);
    }
} g_followers;

}  // namespace

std::unique_ptr<ElementList> standin::defined_names(const BookPtr& book) { return names_of(book); }

int32_t standin::find_defined_name(const ElementList& names, const std::u16string& text) { return find_name(names, text); }

// The list that holds the name is known to the list it stands in: the
// workbook is found among the workbooks, not by a walk of every name of
// each, which every rename of many names asks for.
BookPtr standin::book_of_defined_name(uint64_t name) {
    const uint64_t list = name ? holder_of(name) : 0;
    if (!list) return nullptr;
    for (const auto& [key, entry] : kept_collections<engine::Workbook>())
        if (entry.id == list && key.second == kNameCollectionType) return entry.owner.lock();
    return nullptr;
}

std::optional<std::string> standin::refers_to_of(uint64_t name) {
    std::optional<std::u16string> units = stored_text(name, kRefersTo);
    if (!units) return std::nullopt;
    return text_of(*units);
}

void standin::copy_defined_names(const BookPtr& source, const BookPtr& copy) {
    if (source == copy) return;
    std::unique_ptr<ElementList> from = names_of(source), to = names_of(copy);
    while (to->count() > 0) to->erase(to->count() - 1);
    for (uint64_t id : identities(*from))
        if (id) append_identity(*to, copy_state(id), kNameType);
}

namespace {

// ---- scenarios ----------------------------------------------------------------------
// A new input cell: its row, its column and their name.
uint64_t input_cell(int32_t row, int32_t column) {
    using Input = api::ScenarioInputCell;
    engine::check_row_index(row);
    engine::check_column_index(column);
    uint64_t element = new_identity(kInputType);
    store_int(element, kept<Input::get_Row>, row);
    store_int(element, kept<Input::get_Column>, column);
    store_text(element, kept<Input::get_Name>, to_utf16(engine::cell_index_to_name(row, column)));
    return element;
}
int32_t scenarios_add(ClrHandle self, const PyStringArg* name) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    std::string text;
    if (!list || !require_text(name, "name", text)) return 0;
    return answer(0, [&] {
        uint64_t element = new_identity(kScenarioType);
        store_text(element, kept<api::Scenario::get_Name>, to_utf16(text));
        return append_new_identity(*list, element, kScenarioType);
    });
}
int32_t inputs_add(ClrHandle self, int32_t row, int32_t column, const PyStringArg* value) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return 0;
    return answer(0, [&] {
        uint64_t element = input_cell(row, column);
        if (std::optional<std::string> text = text_of(value))
            store_text(element, kept<api::ScenarioInputCell::get_Value>, to_utf16(*text));
        return append_new_identity(*list, element, kInputType);
    });
}

struct Registrar {
    Registrar() {
        add_place_keeper({&forget_collections<engine::Workbook>, &owners_with_collections<engine::Workbook>});
        add_place_keeper({&forget_collections<engine::Worksheet>, &owners_with_collections<engine::Worksheet>});
        add_sheet_copier({nullptr, &copy_sheet_lists});
        add_book_copier({nullptr, &copy_book_lists});
        std::vector<Behaviour> entries = {
            logged<api::WorksheetCollection::get_Names, owned_list<api::NameCollection, SheetsObject>>(),
            logged<api::WorksheetCollection::get_TableStyles, owned_list<api::Tables::TableStyleCollection, SheetsObject>>(),
            logged<api::Worksheet::get_Scenarios, owned_list<api::ScenarioCollection, SheetObject>>(),
            logged<api::NameCollection::Get_000, names_get_index>(),
            logged<api::NameCollection::Get_001, names_get_text>(),
            logged<api::NameCollection::Add_000, names_add>(),
            logged<api::Name::set_Text, set_name_text>(),
            logged<api::NameCollection::RemoveAName_000, names_remove>(),
            logged<api::NameCollection::RemoveNamesByArray_000, names_remove_array>(),
            logged<api::NameCollection::RemoveDuplicateNames_000, names_remove_duplicates>(),
            logged<api::Range::get_Name, range_name>(),
            logged<api::Range::set_Name, set_range_name>(),
            logged<api::ScenarioCollection::Add_000, scenarios_add>(),
            logged<api::ScenarioInputCellCollection::Add_000, inputs_add>(),
        };
        Lists<api::NameCollection>::add_to(entries);
        Lists<api::ScenarioCollection>::add_to(entries);
        Lists<api::ScenarioInputCellCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(kNameCollectionType, admit_name);
    }
} g_registrar;

}  // namespace
