// The generated entry points as rows: each key (row_keys.h) names its role
// and the kind of its values, and the templates here answer it with the
// fallback behaviour, its parameters deduced from the key's function type.
// Every entry point announces itself first (the call log, exceptions on
// demand), then finds its object (require_object) where it has one; a
// failed call answers nothing, a null handle or object, or zero. A method
// (the members every object has aside), and a getter whose result stands
// for engine state (row_keys.h), then refuses: no fallback answer would be
// right.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "behaviour.h"
#include "boxed_values.h"
#include "cast_entries.h"
#include "format_codes.h"
#include "text_limits.h"
#include "list_capacity.h"
#include "options_taken.h"
#include "printed_classes.h"
#include "refused_properties.h"
#include "../rows/row_keys.h"

namespace standin {
namespace rows {

template <class R>
R failure() {
    return R();
}

// Whether the fallback answer of a method refuses (the call logged, the
// object found): every method but the members every object has, since no
// fallback answer would be the work it names, and one of those too where
// its result would be a blank engine object.
template <class Key>
constexpr bool method_refuses() {
    return !Key::object_member || Key::engine_result;
}

// The object that holds a type's static properties.
template <class Owner>
const ClrObject* static_object() {
    static const ClrObject* object = new ClrObject(std::string(Owner::name) + " (static)");
    return object;
}

// ---- the kinds of values ------------------------------------------------------
// get answers a getter (or an indexer's element), store keeps what a setter
// was given, result answers a method; `of` is what the values are made of
// (the key's of[], null where it has none).
struct Zero {
    template <class R>
    static R result(const char*) {
        return static_cast<R>(0);
    }
};
struct NoneResult {
    template <class R>
    static R result(const char*) {
        return none();
    }
};
// A value kept under the property's name by a pair of the fallback
// behaviour's functions.
template <auto Read, auto Write>
struct Kept {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char*) {
        return static_cast<R>(Read(object, property));
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char*, V value) {
        Write(object, property, value);
    }
};
// A number that starts with `initial` until something is set.
template <auto ReadOr>
struct Initially {
    template <class R>
    static R initially(const ClrObject* object, const char* property, double initial) {
        return static_cast<R>(ReadOr(object, property, initial));
    }
};
struct Integer : Kept<get_int, set_int>, Initially<get_int_or>, Zero {};
struct Real : Kept<get_double, set_double>, Initially<get_double_or>, Zero {};
struct Text : Kept<get_string, set_string>, NoneResult {};
struct Variant : Kept<get_object, set_object>, NoneResult {};
struct Bytes : Kept<get_bytes, set_bytes>, NoneResult {};
// The same, read into the caller's record.
template <auto Read, auto Write>
struct KeptInRecord {
    template <class R, class Out>
    static R get(const ClrObject* object, const char* property, const char*, Out* out) {
        Read(object, property, out);
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char*, V value) {
        Write(object, property, value);
    }
};
struct Stream : KeptInRecord<get_stream, set_stream> {};
struct Nothing {
    template <class R, class... Out>
    static R get(const ClrObject*, const char*, const char*, Out...) {}
    template <class R, class... Out>
    static R result(const char*, Out...) {}
};
// A new empty collection, whatever was set.
template <auto Make>
struct Made {
    template <class R>
    static R get(const ClrObject*, const char*, const char*, CollectionOutRecord* out) {
        Make(out);
    }
    template <class R>
    static R result(const char*, CollectionOutRecord* out) {
        Make(out);
    }
};
struct Listing : Made<empty_array_list> {};
struct Enumerator : Made<empty_enumerator> {};
struct DateTime {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char*, ClrDateTimeValue* out) {
        out->ticks = get_int(object, property);
    }
};
struct Ticks {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char*, int64_t* out) {
        *out = get_int(object, property);
    }
};
// Decimals and versions come by address, GUIDs by value.
struct Record {
    template <class R, class Out>
    static R get(const ClrObject* object, const char* property, const char*, Out* out) {
        get_record(object, property, out, sizeof *out);
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char*, const V& value) {
        if constexpr (std::is_pointer_v<V>) set_record(object, property, value, sizeof *value);
        else set_record(object, property, &value, sizeof value);
    }
};
struct Colour : KeptInRecord<get_color, set_color> {};
struct Ignored {
    template <class V>
    static void store(const ClrObject*, const char*, const char*, V) {}
};
struct EmptyArray {
    template <class R>
    static R get(const ClrObject*, const char*, const char* of) {
        return empty_array(of);
    }
    template <class R>
    static R result(const char* of) {
        return empty_array(of);
    }
};
struct Array {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char*) {
        return get_array(object, property);
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char* of, V value) {
        set_array(object, property, value, of);
    }
};
// A class's objects come as handles, a value type's and an interface's as
// values.
struct Child {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char* of) {
        return get_child(object, property, of);
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char*, V value) {
        if constexpr (std::is_same_v<V, ClrHandle>) set_child(object, property, value);
        else set_child(object, property, value ? value->value : nullptr);
    }
    // Whether it holds one already (child_kept).
    static bool holds(const ClrObject* object, const char* property) { return child_kept(object, property); }
    // The new object a method answers is referred to by nothing in .NET:
    // it goes with its last handle.
    template <class R>
    static R result(const char* of) {
        return construct_owned(of);
    }
};
// A value type's value, copied in and out of its boxes.
struct Boxed {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char*) {
        return get_boxed(object, property);
    }
    template <class V>
    static void store(const ClrObject* object, const char* property, const char*, V value) {
        set_boxed(object, property, value);
    }
    static bool holds(const ClrObject* object, const char* property) { return boxed_kept(object, property); }
};
struct ChildRecord : Nothing {
    template <class R>
    static R get(const ClrObject* object, const char* property, const char* of, ObjectOutRecord* out) {
        out->handle = get_child(object, property, of);
        out->type_id = 0;
    }
    using Nothing::result;
};

// ---- the arguments ----------------------------------------------------------------
// Whether a key has letters for its parameters, and the letter of one.
// A key with letters declares params[] as an array, hiding the rows' null
// pointer; told by its type, since comparing an address is no constant
// expression under the undefined-behaviour sanitizer.
template <class Key>
constexpr bool lettered() {
    return std::is_array_v<std::remove_reference_t<decltype(Key::params)>>;
}
template <class Key>
constexpr char letter(size_t i) {
    return lettered<Key>() ? Key::params[i] : 'v';
}
constexpr bool is_slot(char l) {
    return l != 'v' && l != 'c' && l != 's' && l != 'e' && l != 'o';
}
template <class Key, size_t... I>
constexpr bool echoes(std::index_sequence<I...>) {
    return lettered<Key>() && ((is_slot(letter<Key>(I)) || letter<Key>(I) == 'e') || ...);
}

// A slot or out record, which the log does not show.
struct Unshown {};

// An argument as the log shows it.
template <char L, class T>
auto shown(const T& value) {
    if constexpr (L == 'c') return as_collection(value);
    else if constexpr (L == 's') return as_secret(value);
    else if constexpr (L == 'v' || L == 'e') return value;
    else return Unshown();
}

inline void add_shown(std::vector<std::string>&, Unshown) {}
template <class T>
void add_shown(std::vector<std::string>& out, const T& value) {
    out.push_back(show_value(value));
}

// announce, for arguments of which some are not shown.
template <class... Args>
bool announce_shown(const char* type_name, const char* member, const Args&... args) {
    if (!call_watched()) return false;
    std::vector<std::string> texts;
    (add_shown(texts, args), ...);
    return enter(type_name, member, std::move(texts));
}

template <class Key, size_t Skip, class... P, size_t... I>
bool announce_lettered(std::index_sequence<I...>, const P&... p) {
    static_assert(sizeof Key::params == sizeof...(P) - Skip + 1, "one letter per parameter after the object");
    return announce_shown(Key::owner::delegate, Key::member, shown<(I < Skip ? 'v' : letter<Key>(I - Skip))>(p)...);
}

// A call's arguments logged as the key's letters say, where it has them;
// the `Skip` leading ones (the object) are shown as their type says.
template <class Key, size_t Skip = 0, class... P>
bool announce_row(const P&... p) {
    if constexpr (!lettered<Key>()) {
        return announce(Key::owner::delegate, Key::member, p...);
    } else {
        return announce_lettered<Key, Skip>(std::index_sequence_for<P...>(), p...);
    }
}

template <char L, class A, class R>
void echo(const A& a, R* r) {
    if constexpr (L == '=') *r = static_cast<R>(a);
    else if constexpr (L == '*') *r = *a;
    else if constexpr (L == 't') r->ticks = a;
    else if constexpr (L == 'h') *r = a ? alias(object_of(a)) : nullptr;
    else if constexpr (L == 'w') *r = a && a->value ? alias(object_of(a->value)) : nullptr;
    else if constexpr (L == 'y') *r = a && a->kind == 0 && a->value ? alias(object_of(a->value)) : nullptr;
    else if constexpr (L == 'i') {
        r->handle = a && a->value ? alias(object_of(a->value)) : nullptr;
        r->type_id = 0;
    }
}

// The outgoing slots, in order, then the out record where the result echoes
// an argument.
template <class Key, size_t I, class Args>
void echo_at(Args& args) {
    constexpr char L = letter<Key>(I);
    if constexpr (L == 'e') *std::get<std::tuple_size_v<Args> - 1>(args) = *std::get<I>(args);
    else if constexpr (I > 0 && is_slot(L)) echo<L>(std::get<I - 1>(args), std::get<I>(args));
}
template <class Key, size_t... I, class... P>
void echo_arguments(std::index_sequence<I...>, P&... p) {
    auto args = std::tie(p...);
    (echo_at<Key, I>(args), ...);
}

// A method's result, written into its out record where it has one (the
// last parameter).
template <class Key, class R, class... P>
R method_result(P&... p) {
    constexpr size_t n = sizeof...(P);
    if constexpr (n > 0 && letter<Key>(n - 1) == 'o')
        return Key::kind::template result<R>(Key::of, std::get<n - 1>(std::tie(p...)));
    else return Key::kind::template result<R>(Key::of);
}

// ---- the roles --------------------------------------------------------------------
// Each answer is the entry point itself: its parameters come from the key's
// function type where it is registered, and `Local` is a type of the unit
// that registers it, so that the entry point stays inside that unit as a
// hand-written one in an anonymous namespace would.
struct Constructor {
    template <class Key, class Local, class R, class... P>
    static R answer(P... p) {
        if (announce_row<Key>(p...) || !options_held<Key>(p...) || !texts_held<Key>(p...)) return failure<R>();
        return construct_owned(Key::owner::name);
    }
};
struct Method {
    template <class Key, class Local, class R, class... P>
    static R answer(ClrHandle self, P... p) {
        if (announce_row<Key, 1>(self, p...) || !texts_held<Key>(p...)) return failure<R>();
        if (!require_object(self)) return failure<R>();
        if constexpr (method_refuses<Key>()) {
            if (refuse_undone(Key::owner::name, Key::net_name)) return failure<R>();
        }
        if constexpr (echoes<Key>(std::index_sequence_for<P...>()))
            echo_arguments<Key>(std::index_sequence_for<P...>(), p...);
        return method_result<Key, R>(p...);
    }
};
struct StaticMethod {
    template <class Key, class Local, class R, class... P>
    static R answer(P... p) {
        if (announce_row<Key>(p...) || !texts_held<Key>(p...)) return failure<R>();
        if constexpr (method_refuses<Key>()) {
            if (refuse_undone(Key::owner::name, Key::net_name)) return failure<R>();
        }
        if constexpr (echoes<Key>(std::index_sequence_for<P...>()))
            echo_arguments<Key>(std::index_sequence_for<P...>(), p...);
        return method_result<Key, R>(p...);
    }
};
// A property's name follows get_ or set_ in its entry point's, getsa_ or
// setsa_ for a static one.
struct Getter {
    template <class Key, class Local, class R, class... Out>
    static R answer(ClrHandle self, Out... out) {
        if (announce(Key::owner::delegate, Key::member, self)) return failure<R>();
        ClrObject* object = require_object(self);
        if (!object) return failure<R>();
        // What was set is read back; nothing else stands for engine state.
        if constexpr (Key::engine_result) {
            if (!Key::kind::holds(object, Key::net_name) && refuse_undone(Key::owner::name, Key::net_name))
                return failure<R>();
        }
        if constexpr (Key::initial != 0) return Key::kind::template initially<R>(object, Key::net_name, Key::initial);
        else if constexpr (is_capacity(Key::net_name) && std::is_same_v<R, int32_t>)
            return capacity_read(object, Key::kind::template get<R>(object, Key::net_name, Key::of, out...));
        else return Key::kind::template get<R>(object, Key::net_name, Key::of, out...);
    }
};
struct StaticGetter {
    template <class Key, class Local, class R, class... Out>
    static R answer(Out... out) {
        if (announce(Key::owner::delegate, Key::member)) return failure<R>();
        return Key::kind::template get<R>(static_object<typename Key::owner>(), Key::net_name, Key::of, out...);
    }
};
struct Setter {
    template <class Key, class Local, class R, class V>
    static R answer(ClrHandle self, V value) {
        if (announce_row<Key, 1>(self, value) || !texts_held<Key>(value)) return;
        ClrObject* object = require_object(self);
        if (!object) return;
        if (!refused_setter_takes<Key>(object, value)) return;
        if constexpr (Key::format_code && std::is_same_v<V, const VariantArg*>) {
            keep_format_codes(object, Key::net_name, value, Key::of);
            return;
        } else if (!format_code_setter_takes<Key>(value)) {
            return;
        }
        if constexpr (is_capacity(Key::net_name) && std::is_same_v<V, int32_t>)
            if (!capacity_taken(object, value)) return;
        Key::kind::store(object, Key::net_name, Key::of, value);
    }
};
struct StaticSetter {
    template <class Key, class Local, class R, class V>
    static R answer(V value) {
        if (announce_row<Key>(value) || !texts_held<Key>(value)) return;
        Key::kind::store(static_object<typename Key::owner>(), Key::net_name, Key::of, value);
    }
};
// The element at an index of a type with an indexer: a child object, or a
// finished object for other elements.
struct Item {
    template <class Key, class Local, class R, class E>
    static R answer(ClrHandle self, int32_t index, E* element) {
        if (announce(Key::owner::delegate, Key::member, self, index)) return 0;
        ClrObject* object = require_object(self);
        if (!object) return 0;
        if (index < 0) return 2;
        std::string item = "Item[" + std::to_string(index) + "]";
        *element = Key::kind::template get<E>(object, item.c_str(), Key::of);
        return 0;
    }
};
// A member described later: it only announces itself.
struct Pending {
    template <class Key, class Local, class R>
    static R answer() {
        if (announce(Key::owner::delegate, Key::member)) return 0;
        return 0;
    }
};

// ---- registration -----------------------------------------------------------------
// A type's entry points in binding order.
template <class... Keys>
struct Rows {
    template <class Local>
    static void add(std::vector<MemberEntry>& out) {
        if constexpr (sizeof...(Keys) > 0) {
            // The cast to the key's function type chooses the answer's
            // parameters, and fails to compile where they cannot match.
            const MemberEntry entries[] = {{Keys::owner::delegate, Keys::member,
                                            reinterpret_cast<void*>(static_cast<typename Keys::type*>(
                                                &Keys::role::template answer<Keys, Local>))}...};
            out.insert(out.end(), std::begin(entries), std::end(entries));
        }
    }
    static void add_initials() { (add_initial<Keys>(), ...); }
    template <class Key>
    static void add_initial() {
        if constexpr (std::is_same_v<typename Key::role, Getter> && Key::initial != 0)
            register_initial(Key::owner::name, Key::net_name, Key::initial);
        if constexpr (std::is_same_v<typename Key::role, Getter> && Key::page != 0)
            register_page_class(Key::owner::name, Key::net_name, Key::page);
    }
};

template <class T, class = void>
struct EnumMembers {
    static void add() {}
};
template <class T>
struct EnumMembers<T, std::void_t<decltype(T::members)>> {
    static void add() { register_enum(T::name, T::members, std::size(T::members)); }
};

// The types of a unit, each with its `entries` (Rows), the keys of its type
// and, for an enumeration, its `members`: their entry points, casts, places
// in the type hierarchy and enumeration members, registered at load.
template <class... Types>
struct Registrar {
    Registrar() {
        std::vector<MemberEntry> members;
        (Types::entries::template add<Types>(members), ...);
        (Types::entries::add_initials(), ...);
        (Types::add_casts(members), ...);
        register_members(members.data(), members.size());
        const TypeInfo types[] = {{Types::name, Types::base, Types::kind}...};
        register_types(types, sizeof...(Types));
        (EnumMembers<Types>::add(), ...);
    }
};

}  // namespace rows

}  // namespace standin
