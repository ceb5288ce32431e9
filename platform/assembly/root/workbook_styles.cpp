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
// The workbook that names the style, kept on each style it made and on its
// default style; a copy of one carries it along, so it only says where to
// look.
constexpr PrivateSlot kNamingBook("NamedStyle.Book");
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

// Null where the default style was set to None.
ClrHandle named_by(ClrObject* book, ClrHandle style) {
    if (const ClrObject* object = peek_object(style)) set_int(object, kNamingBook, int64_t(book->id));
    return style;
}

// The default style is a child of the workbook, as a style set on it is.
ClrHandle default_style(ClrObject* book) {
    ClrHandle style = get_child(book, kept<api::Workbook::get_DefaultStyle>, kStyleType);
    give_defaults(style);
    return named_by(book, style);
}

// A new style, kept by the workbook among those it made.
ClrHandle create_style(ClrObject* book) {
    const int64_t count = get_int(book, kMadeCount);
    ClrHandle style = get_child(book, made_style(count).c_str(), kStyleType);
    set_int(book, kMadeCount, count + 1);
    return named_by(book, style);
}

bool named(ClrHandle style, const std::string& name) {
    std::u16string units;
    return get_text(peek_object(style), kept<api::Style::get_Name>, units) && engine::same_in_any_case(text_of(units), name);
}

// The styles the workbook names, those it made in their order and then its
// default style (unless `made_only`), until `stop` takes one: that one, else
// null.
template <class F>
ClrHandle first_style(ClrObject* book, F&& stop, bool made_only = false) {
    const int64_t count = get_int(book, kMadeCount);
    for (int64_t i = 0; i < count + (made_only ? 0 : 1); ++i) {
        ClrHandle style = i < count ? get_child(book, made_style(i).c_str(), kStyleType) : default_style(book);
        if (style && stop(style)) return style;
        free_handle(style);  // a default style set to None is no style
    }
    return nullptr;
}

// The first style made by the workbook that carries the name, else the
// default style by its name; null when no style has it.
ClrHandle style_named(ClrObject* book, const std::string& wanted) {
    return first_style(book, [&](ClrHandle style) { return named(style, wanted); });
}

// None (.NET's null) when no style has the name.
ClrHandle named_style(ClrObject* book, const PyStringArg* name) {
    std::optional<std::string> text = text_of(name);
    return text ? style_named(book, *text) : nullptr;
}

// Whether `self` is one of the styles the workbook names, and whether
// another of them has the name.
struct Naming {
    bool own = false, taken = false;
};
Naming naming(ClrObject* book, uint64_t self, const std::string& name, bool made_only) {
    Naming out;
    first_style(book, [&](ClrHandle other) {
        if (peek_object(other)->id == self) out.own = true;
        else out.taken = out.taken || named(other, name);
        return false;
    }, made_only);
    return out;
}

// Where the style is one the workbook names, no other of them has the name
// it would take; a null or empty name is none.
void check_name_free(const ClrObject& style, const std::optional<std::string>& name) {
    const uint64_t book = uint64_t(get_int(&style, kNamingBook));
    if (!book || !name || name->empty() || !one_anchor(style.id, book)) return;
    ClrHandle owner = handle_to(book, api::Workbook::name);
    const Naming found = naming(peek_object(owner), style.id, *name, false);
    free_handle(owner);
    if (found.own && found.taken) refuse_taken_style_name(*name);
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
        if (name && !name->empty() && naming(book, given->id, text_of(*name), true).taken) refuse_taken_style_name(text_of(*name));
        return true;
    };
    if (answer(false, check)) set_child(book, kept<api::Workbook::set_DefaultStyle>, style);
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
    ClrHandle style = default_style(peek_object(owner));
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
        ClrHandle made = create_style(object);
        copy_all_properties(style, peek_object(made)->id);
        free_handle(named_by(object, made));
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
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
