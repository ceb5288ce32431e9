// The styles a workbook names: its default style, whose font is the
// workbook's default font until a script sets another, and the styles made
// with create_style, which get_named_style finds by the name they carry at
// the time of the search, in any case. A name is their key: one that
// another of them has, in any case, is refused. A style's number format
// tells whether it shows percentages and whether it shows dates.
#include <string>

#include "../core/behaviour.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../../engine/letter_case.h"
#include "../adapter/engine_answers.h"
#include "../adapter/engine_objects.h"
#include "../../engine/number_format.h"
#include "number_formats.h"
#include "keys/zorvex_velto.h"
#include "named_style_index.h"
#include "workbook_styles.h"

using namespace standin;

namespace {

constexpr const char* kStyleType = api::Style::name;
constexpr const char* kFontType = api::Font::name;
// The default font of a new workbook, and the name of its default style.
constexpr char16_t kDefaultStyleName[] = u"Normal";
// What the workbook keeps of the styles it made: their number, and each as
// a child named with its index.
constexpr PrivateSlot kMadeCount("MadeStyles.Count");
constexpr PrivateSlot kMadeStyle("MadeStyles");
constexpr PrivateSlot kDefaultsGiven("Defaults.Given");
std::string made_style(int64_t index) { return keyed_slot(kMadeStyle, std::to_string(index)); }

// Once per default style: a font and name nobody set yet become the
// workbook's defaults; what a script sets later stays.
void give_defaults(ClrHandle style) {
    const ClrObject* object = peek_object(style);
    if (!object || get_int(object, kDefaultsGiven)) return;
    set_int(object, kDefaultsGiven, 1);
    if (!stored_text(object->id, kept<api::Style::get_Name>)) store_text(object->id, kept<api::Style::get_Name>, kDefaultStyleName);
    ClrHandle font = get_child(object, kept<api::Style::get_Font>, kFontType);
    if (const ClrObject* f = peek_object(font)) {
        if (!stored_text(f->id, kept<api::Font::get_Name>)) store_text(f->id, kept<api::Font::get_Name>, kDefaultFontName);
        if (!get_int(f, kept<api::Font::get_Size>)) {
            set_int(f, kept<api::Font::get_Size>, kDefaultFontSize);
            set_double(f, kept<api::Font::get_DoubleSize>, kDefaultFontSize);
        }
    }
    free_handle(font);
}

// The default style is a child of the workbook, as a style set on it is;
// null where it was set to None.
ClrHandle default_child(const ClrObject* book) {
    ClrHandle style = get_child(book, kept<api::Workbook::get_DefaultStyle>, kStyleType);
    give_defaults(style);
    return style;
}

// What the index of the named styles reads of a workbook: the styles it
// made and its default style, each given its defaults.
NamedStyleList listed_styles(uint64_t book) {
    NamedStyleList list;
    HeldHandle owner(handle_to(book, api::Workbook::name));
    const ClrObject* object = peek_object(owner.get());
    const int64_t count = get_int(object, kMadeCount);
    for (int64_t i = 0; i < count; ++i) list.made.push_back(stored_child(book, made_style(i).c_str()));
    HeldHandle style(default_child(object));
    list.default_style = style ? peek_object(style.get())->id : 0;
    return list;
}

// The default style, known to the index as the workbook's.
ClrHandle default_style(ClrObject* book) {
    ClrHandle style = default_child(book);
    if (const ClrObject* object = peek_object(style)) style_entered(book->id, object->id, kAsDefault);
    return style;
}

// A new style, kept by the workbook among those it made.
ClrHandle create_style(ClrObject* book) {
    const int64_t count = get_int(book, kMadeCount);
    ClrHandle style = get_child(book, made_style(count).c_str(), kStyleType);
    set_int(book, kMadeCount, count + 1);
    style_entered(book->id, peek_object(style)->id, count);
    return style;
}

// The default style's name is given as it is read: every look-up and check
// of a name reads it first.
void give_default_name(const ClrObject* book) { HeldHandle style(default_child(book)); }

// The style that get_named_style finds by the name, null for none.
ClrHandle style_named(ClrObject* book, const std::string& wanted) {
    give_default_name(book);
    int64_t made_at = kAsDefault;
    if (!style_named_in(book->id, wanted, made_at)) return nullptr;
    return made_at == kAsDefault ? default_child(book) : get_child(book, made_style(made_at).c_str(), kStyleType);
}

// None (.NET's null) when no style has the name.
ClrHandle named_style(ClrObject* book, const PyStringArg* name) {
    std::optional<std::string> text = text_of(name);
    return text ? style_named(book, *text) : nullptr;
}

// In every workbook whose list holds the style, no other style has the name
// it would take; a null or empty name is none.
void check_name_free(const ClrObject& style, const std::optional<std::string>& name) {
    if (!name || name->empty()) return;
    for (uint64_t book : books_naming(style.id)) {
        HeldHandle owner(handle_to(book, api::Workbook::name));
        give_default_name(peek_object(owner.get()));
        if (style_name_taken(book, *name, style.id, false)) refuse_taken_style_name(*name);
    }
}

void set_name(ClrObject* style, const PyStringArg* name) {
    const bool free = answer(false, [&] {
        check_name_free(*style, text_of(name));
        return true;
    });
    if (free) set_string(style, kept<api::Style::set_Name>, name);
}

// The style set as the default one stands in for the one it replaces: the
// name it carries, or takes as a default style, is free among the styles
// the workbook made, or it is one of them.
void set_default_style(ClrObject* book, ClrHandle style) {
    const ClrObject* given = peek_object(style);
    std::optional<std::u16string> name = given ? stored_text(given->id, kept<api::Style::get_Name>) : std::nullopt;
    if (given && !name && !get_int(given, kDefaultsGiven)) name = kDefaultStyleName;
    const auto check = [&] {
        if (name && !name->empty() && style_name_taken(book->id, text_of(*name), given->id, true))
            refuse_taken_style_name(text_of(*name));
        return true;
    };
    if (!answer(false, check)) return;
    const uint64_t replaced = stored_child(book->id, kept<api::Workbook::get_DefaultStyle>);
    set_child(book, kept<api::Workbook::set_DefaultStyle>, style);
    if (replaced) default_style_left(book->id, replaced);
    if (given) style_entered(book->id, given->id, kAsDefault);
}

// Runs `f` on the object standing for the workbook.
template <class F>
auto on_book(const BookPtr& book, F&& f) {
    ClrHandle owner = handle_to(book_identity(book), api::Workbook::name);
    struct Release {
        ClrHandle handle;
        ~Release() { free_handle(handle); }
    } release{owner};
    return f(peek_object(owner));
}

// A percent format has a '%' outside quoted text and escapes.
bool shows_percent(const std::string& format) {
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (c == '%') return true;
    }
    return false;
}

bool is_percent(ClrObject* style) {
    std::optional<std::string> code = number_format_code(style->id);
    return code && shows_percent(*code);
}

// A style shows dates when its format has date or time codes.
bool is_date_time(ClrObject* style) {
    std::optional<std::string> code = number_format_code(style->id);
    return code && engine::is_date_time_format(*code);
}

}  // namespace

uint64_t standin::default_style_of(uint64_t book) {
    ClrHandle owner = handle_to(book, api::Workbook::name);
    ClrHandle style = default_child(peek_object(owner));
    const uint64_t id = peek_object(style)->id;
    free_handle(style);
    free_handle(owner);
    return id;
}

// The workbook keeps its styles, so the identity outlives the handle.
uint64_t standin::named_style_of(const BookPtr& book, const std::u16string& name) {
    return on_book(book, [&](ClrObject* object) {
        ClrHandle style = style_named(object, text_of(name));
        const uint64_t id = style ? peek_object(style)->id : 0;
        free_handle(style);
        return id;
    });
}

void standin::add_named_style(const BookPtr& book, uint64_t style) {
    on_book(book, [&](ClrObject* object) {
        HeldHandle made(create_style(object));
        copy_all_properties(style, peek_object(made.get())->id);
        return 0;
    });
}

void standin::refuse_taken_style_name(const std::string& name) {
    engine::fail(engine::exception_types::kArgument, std::string("The collection already holds a ") + kStyleType +
                                                         " whose Name '" + name + "'; the key of an element is unique in it.");
}

uint64_t standin::copy_of_default_style(uint64_t book) { return copy_state(default_style_of(book)); }

namespace {

const std::vector<Behaviour> kEntries = {
    logged<api::Workbook::get_DefaultStyle, default_style>(),
    logged<api::Workbook::CreateStyle_000, create_style>(),
    logged<api::Workbook::GetNamedStyle_000, named_style>(),
    logged<api::Workbook::set_DefaultStyle, set_default_style>(),
    logged<api::Style::set_Name, set_name>(),
    logged<api::Style::get_IsPercent, is_percent>(),
    logged<api::Style::get_IsDateTime, is_date_time>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        read_named_styles_with(&listed_styles);
    }
} g_registrar;

}  // namespace
