// Members the stand-in does not do: each logs its call as the generated entry
// point would and raises System.NotSupportedException with a text that says
// what the stand-in does not keep, whatever the member's signature.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "behaviour.h"

namespace standin {

namespace refusals {

// Result records are filled, not shown. A variant is shown as the array or
// list argument it is in every refused member.
template <class T>
void push_shown(std::vector<std::string>& out, const T& value) {
    if constexpr (std::is_same_v<T, const VariantArg*>) out.push_back(show_collection(value));
    else if constexpr (!std::is_same_v<T, CollectionOutRecord*>) out.push_back(show_value(value));
}

template <class Key, const char* Text, class Signature>
struct Refusal;

template <class Key, const char* Text, class R, class... A>
struct Refusal<Key, Text, R(A...)> {
    static R call(A... args) {
        if (call_watched()) {
            std::vector<std::string> shown;
            (push_shown(shown, args), ...);
            if (enter(Key::owner::delegate, Key::member, std::move(shown))) return R();
        }
        raise_exception("System.NotSupportedException", Text);
        return R();
    }
};

}  // namespace refusals

// The behaviour of `Key` that refuses with `Text`.
template <class Key, const char* Text>
Behaviour refuse() {
    return override<Key>(&refusals::Refusal<Key, Text, typename Key::type>::call);
}

}  // namespace standin
