// What a behaviour does with an options or settings object it takes: the
// properties it honours, declared beside its registration. Any other
// property that a script set away from what a new object reads would change
// what the behaviour should do, so the call is refused, naming it, before
// the behaviour changes anything, rather than answered as if it had been
// honoured. The binding holds every options parameter of a key (its
// options[] marks, from the descriptions) to this before the work runs, so
// a behaviour that declares nothing honours nothing.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../binding/binding.h"
#include "../rows/row_keys.h"
#include "lettered_parameters.h"

namespace standin {

struct TakenOptions {
    std::string member;                 // the behaviour, as "Workbook.Replace"
    std::vector<std::string> honoured;  // property names (kept<Getter>)
};

// Whether the options may be taken (a null handle may): false with a
// NotSupportedException raised that names the behaviour and the property.
// What a child of the options holds, made on a first read (an image save's
// image options), is held to the same list.
bool options_taken(ClrHandle options, const TakenOptions& taken);

struct SetValue;
// Whether a value kept on an object of `type` is other than what a new
// object reads: any value but a number is.
bool away_from_default(const std::string& type, const SetValue& value);
// "Type.Property", the type without its namespace, as refusals name a property.
std::string property_name(const std::string& type, const std::string& property);

// Listed for the tests by "delegate class.member" (standin_declared_options).
void note_declared(const std::string& entry, const TakenOptions* taken);

// What the behaviour of a key declared it honours (`logged<Key, Work>(...)`),
// nothing until it does.
template <class Key>
TakenOptions& declared_options() {
    static TakenOptions taken = [] {
        const char* type = std::strrchr(Key::owner::name, '.');
        std::string member = type ? type + 1 : Key::owner::name;
        if constexpr (!std::is_same_v<typename Key::role, rows::Constructor>) member += std::string(".") + Key::net_name;
        return TakenOptions{member, {}};
    }();
    static const bool noted = (note_declared(std::string(Key::owner::delegate) + "." + Key::member, &taken), true);
    (void)noted;
    return taken;
}

template <class Key>
constexpr bool takes_options = std::is_array_v<decltype(Key::options)>;

// Declared beside the key's registration, before any call.
template <class Key>
void declare_honoured(std::vector<std::string> honoured) {
    static_assert(takes_options<Key>, "the entry point takes no options");
    declared_options<Key>().honoured = std::move(honoured);
}

// The native parameters of the key's entry point after its object: false,
// with the exception raised, when an options object among them holds what
// the key's behaviour does not honour.
template <class Key, class... P>
bool options_held(const P&... p) {
    if constexpr (!takes_options<Key>) return true;
    else
        return each_lettered<ClrHandle>(
            Key::options, [](char, ClrHandle value) { return options_taken(value, declared_options<Key>()); }, p...);
}

}  // namespace standin
