// Hand-written behaviour that holds only its work: `logged<Key, Work>()`
// registers an entry point that logs its call as the key's row logs it and
// finds its object, as the generated rows do, and then runs `Work`.
//
// Work takes the entry point's own parameters, but for the object it is
// called on: a ClrHandle (the handle as given), or a pointer to the kind of
// object the member belongs to (ClrObject* or an engine object such as
// SheetObject*), found before the work runs; a missing object or one of
// another kind raises the .NET exception and answers nothing, null or zero.
// A collection's member may take the ElementList& of the elements it holds
// instead. A static member's work takes the parameters as they are. An
// engine refusal, or any other C++ exception, that a work lets through
// becomes its .NET exception (answer), and the member answers its failure.
//
// A member whose failure answer is not the type's zero (-1 for "no row",
// a status code) names it: `logged<Key, Work, -1>()`.
//
// A key whose entry point takes options or settings objects (its options[]
// marks) has them held to what the behaviour declares it honours before the
// work runs (options_taken.h): `logged<Key, Work>({kept<Options::get_X>, ...})`;
// without a list it honours none of them.
//
// A key whose texts a declared limit holds (its limits[] letters) has each
// counted where the script keeps it before the work runs (text_limits.h).
//
// A property is kept under its key's name (`kept<Key>`), so that a behaviour
// reads and writes what the generated rows of the same property keep.
#pragma once

#include <tuple>
#include <type_traits>

#include "../adapter/engine_objects.h"
#include "../generic/admission.h"
#include "../generic/lists.h"
#include "behaviour.h"
#include "entry_rows.h"
#include "format_codes.h"
#include "options_taken.h"
#include "refused_properties.h"
#include "text_limits.h"

namespace standin {

// The name a property's value is kept under: the property's .NET name, which
// its getter's and setter's keys carry.
template <class Key>
constexpr const char* kept = Key::net_name;

namespace logging {

template <class Role>
constexpr bool on_object = std::is_same_v<Role, rows::Method> || std::is_same_v<Role, rows::Getter> ||
                           std::is_same_v<Role, rows::Setter> || std::is_same_v<Role, rows::Item>;

// The object the work is given for the handle, or null after raising.
template <class Self>
Self found(ClrHandle self) {
    if constexpr (std::is_same_v<Self, ClrHandle>) return require_object(self) ? self : nullptr;
    else if constexpr (std::is_same_v<Self, ClrObject*>) return require_object(self);
    else return target<std::remove_pointer_t<Self>>(self);
}

// Whether the element behind the handle may still write into its sheet;
// false with the refusal raised.
inline bool still_placed(ClrHandle self) {
    const ClrObject* object = peek_object(self);
    return !object || answer(false, [&] {
        check_still_placed(object->id);
        return true;
    });
}

template <class F>
struct FirstParameter;
template <class R, class First, class... A>
struct FirstParameter<R (*)(First, A...)> {
    using type = First;
};

template <class Key, auto Work, class Signature, auto... Failed>
struct Entry;

template <class Key, auto Work, class R, class... A, auto... Failed>
struct Entry<Key, Work, R(A...), Failed...> {
    static R failed() {
        if constexpr (sizeof...(Failed) > 0) return R(Failed...);
        else return R();
    }

    // No C++ exception crosses the entry point: what a work lets through
    // becomes its .NET exception (memory running out, an engine failure).
    template <class F>
    static R guarded(F&& work) {
        if constexpr (std::is_void_v<R>) answer_void(work);
        else return answer<R>(failed(), work);
    }

    static R call(A... a) {
        using Role = typename Key::role;
        if constexpr (on_object<Role>) return on(a...);
        else {
            bool refused;
            if constexpr (std::is_same_v<Role, rows::StaticGetter>) refused = announce(Key::owner::delegate, Key::member);
            else refused = rows::announce_row<Key>(a...);
            if (refused || !options_held<Key>(a...) || !texts_held<Key>(a...)) return failed();
            return guarded([&] { return Work(a...); });
        }
    }

    template <class... P>
    static R on(ClrHandle self, P... p) {
        using Role = typename Key::role;
        // As the rows log them: a getter's out record and an indexer's element
        // slot are not shown.
        bool refused;
        if constexpr (std::is_same_v<Role, rows::Getter>) refused = announce(Key::owner::delegate, Key::member, self);
        else if constexpr (std::is_same_v<Role, rows::Item>)
            refused = announce(Key::owner::delegate, Key::member, self, std::get<0>(std::tie(p...)));
        else refused = rows::announce_row<Key, 1>(self, p...);
        if (refused || !options_held<Key>(p...) || !texts_held<Key>(p...)) return failed();
        // A hand-written setter of a property classed refused takes no more
        // than the generated one would.
        if constexpr (std::is_same_v<Role, rows::Setter> && Key::refused) {
            const ClrObject* object = require_object(self);
            if (!object || !refused_setter_takes<Key>(object, p...)) return failed();
        }
        // And one of a property declared format-code holds the code as the
        // generated one does.
        if constexpr (std::is_same_v<Role, rows::Setter>)
            if (!format_code_setter_takes<Key>(p...)) return failed();
        // A member through which a listed element writes into its sheet
        // refuses once the element has left its list.
        if constexpr (Key::placed)
            if (!still_placed(self)) return failed();
        using Self = typename FirstParameter<decltype(Work)>::type;
        if constexpr (std::is_same_v<Self, ElementList&>) {
            std::unique_ptr<ElementList> list = element_list_of(self);
            if (!list) return failed();
            return guarded([&] { return Work(*list, p...); });
        } else {
            Self object = found<Self>(self);
            if (!object) return failed();
            return guarded([&] { return Work(object, p...); });
        }
    }
};

}  // namespace logging

template <class Key, auto Work, auto... Failed>
Behaviour logged() {
    return override<Key>(&logging::Entry<Key, Work, typename Key::type, Failed...>::call);
}

// The same, for a behaviour that honours these properties of the options
// it takes.
template <class Key, auto Work, auto... Failed>
Behaviour logged(std::vector<std::string> honoured) {
    declare_honoured<Key>(std::move(honoured));
    return logged<Key, Work, Failed...>();
}

}  // namespace standin
