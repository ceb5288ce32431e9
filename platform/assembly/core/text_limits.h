// A text a script hands in that a limit declared beside the descriptions
// holds (api/generic/text_limits.tab): the generator gives the entry
// point's key one letter per native parameter after the object in
// `limits[]`, and the binding counts each such text, each element of an
// array of texts, in UTF-16 units where the script keeps it, before the
// behaviour, generated or hand-written through `logged`, copies or
// converts any of it. One past its limit is
// refused in the words the behaviour would refuse it in, quoting no more
// than the limit's worth of it, so that it costs the limit and not its
// own length; one the entry point only looks up (a capital letter) names
// nothing, and the call answers its failure (null, zero) without a refusal,
// as it answers a name it does not find.
//
// The letters (text_limits.cpp holds each limit's count and refusal):
//   a  a cell's name             r  an area's address
//   s  a sheet's name looked up  c  a table column's name
//   n  a defined name            d  a chart's data range
//   o  a pivot table's source    f  a pivot field's name
//   i  a pivot item's name       p  a file's path
#pragma once

#include <type_traits>

#include "../adapter/engine_texts.h"
#include "lettered_parameters.h"

namespace standin {

enum class TextHeld { Taken, Refused, Absent };

// The check of one text under the limit of that letter: Refused with the
// refusal raised; a null text is Taken, for the behaviour to refuse.
TextHeld text_held(char limit, const PyStringArg* value);
// An array of texts of that letter (null, a .NET array, a list or a
// sequence): each element held as text_held holds the text, where the
// script keeps it; the first past the limit answers for the array.
TextHeld texts_held_each(char limit, const VariantArg* value);

template <class Key>
constexpr bool holds_texts = std::is_array_v<decltype(Key::limits)>;

// The letters text_limits.cpp holds a limit for, each also as its capital
// for a text looked up: a key the generator marks otherwise fails to compile.
template <size_t N>
constexpr bool limits_known(const char (&letters)[N]) {
    constexpr const char known[] = "-arscndofip";
    for (size_t i = 0; i + 1 < N; ++i) {
        const char letter = letters[i] >= 'A' && letters[i] <= 'Z' ? char(letters[i] - 'A' + 'a') : letters[i];
        bool found = false;
        for (size_t k = 0; k + 1 < sizeof known && !found; ++k) found = letter == known[k];
        if (!found) return false;
    }
    return true;
}

// The native parameters of the key's entry point after its object: false,
// with the refusal raised or the text found to name nothing, when a text
// among them is past its declared limit.
template <class Key, class... P>
bool texts_held(const P&... p) {
    if constexpr (!holds_texts<Key>) return true;
    else {
        static_assert(limits_known(Key::limits), "the key names a text limit that text_limits.cpp does not hold");
        return each_lettered<const PyStringArg*>(
                   Key::limits,
                   [](char limit, const PyStringArg* value) { return text_held(limit, value) == TextHeld::Taken; },
                   p...) &&
               each_lettered<const VariantArg*>(
                   Key::limits,
                   [](char limit, const VariantArg* value) { return texts_held_each(limit, value) == TextHeld::Taken; },
                   p...);
    }
}

}  // namespace standin
