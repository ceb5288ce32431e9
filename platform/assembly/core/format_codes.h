// A number format code a user hands in is held to what a cell's number
// format holds wherever it comes in: a property the table declares
// format-code (api/generic/properties.tab) on its generated and its
// hand-written setter alike, and a method that hands one on. One check, so
// that a chart's or a pivot field's code is refused in the words a cell
// style's is.
#pragma once

#include <string>
#include <type_traits>

#include "behaviour.h"

namespace standin {

// VevadException for a code longer than a spreadsheet's number format holds.
void check_format_code(const std::string& code);

// The same for a code as handed in: false with the refusal raised, so that
// the caller keeps nothing; a null code is taken.
bool format_code_taken(const PyStringArg* value);

// The check every setter of a text property declared format-code runs
// before it keeps anything.
template <class Key, class V>
bool format_code_setter_takes(const V& value) {
    if constexpr (!Key::format_code) return true;
    else {
        static_assert(std::is_same_v<V, const PyStringArg*>, "an array of codes is held as it is kept");
        return format_code_taken(value);
    }
}

// The setter of an array of codes: the array is read once and kept only
// when each of its codes is taken.
void keep_format_codes(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id);

}  // namespace standin
