// Members the stand-in does not do: each logs its call as the generated entry
// point would and raises System.NotSupportedException with a text that says
// what the stand-in does not keep, whatever the member's signature.
#pragma once

#include "behaviour.h"
#include "entry_rows.h"

namespace standin {

namespace refusals {

template <class Key, const char* Text, class Signature>
struct Refusal;

// The call is logged as the key's row would log it (`rows::announce_row`).
template <class Key, const char* Text, class R, class... A>
struct Refusal<Key, Text, R(ClrHandle, A...)> {
    static R call(ClrHandle self, A... args) {
        if (rows::announce_row<Key, 1>(self, args...)) return R();
        raise_exception(engine::exception_types::kNotSupported, Text);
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
