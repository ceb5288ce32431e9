// List<T>'s IndexOf and LastIndexOf over the identities of a list's
// elements, for every stand-in list that answers its searches itself.
#pragma once

#include <cstdint>
#include <vector>

#include "../binding/standin.h"

namespace standin {

// List<T>'s ArgumentOutOfRange for that parameter, for the behaviours that
// check their indexes as it does.
using engine::fail_out_of_range;

// Which of the arguments an overload has; the others follow from the size.
enum class SearchForm { kIndex, kIndexCount, kNothingBackwards, kIndexBackwards, kIndexCountBackwards };

// The position of `item` among `ids`, from `index` onwards (backwards for
// the last) over `count` elements, or -1; a null item finds a null element. Positions outside the list fail with .NET's
// ArgumentOutOfRange (engine::fail), as List<T> checks them first.
int32_t search_identities(const std::vector<uint64_t>& ids, ClrHandle item, SearchForm form, int32_t index,
                          int32_t count);

// List<T>.BinarySearch with the default comparer over elements that have
// no order of their own: an element compares equal to itself and a null
// one first, and any other pair fails as .NET fails it
// (InvalidOperation, engine::fail). The position found, or the complement
// of where the item would go.
int32_t binary_search_identities(const std::vector<uint64_t>& ids, ClrHandle item);

}  // namespace standin
