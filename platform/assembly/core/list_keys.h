// The declared keys of the lists (generic/list_rules.h): no two elements of
// one list share one. Every road in checks it (the admission's key check,
// installed here), and so does every change of a key property of an
// element that a list holds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../generic/lists.h"

#include "behaviour.h"

namespace standin {

// Refuses (engine::EngineError) the property's new value where it is a key
// of the list that holds the element and another element there has the key
// it would give, or where it breaks the key's naming rules.
void check_key_text(const ClrObject& element, const char* property, const std::u16string& text);
// The same for new numbers of several properties at once (a place's row and
// column), the key read with all of them.
void check_key_numbers(const ClrObject& element, const std::vector<std::pair<const char*, int64_t>>& numbers);

// Copies `properties` of `from` onto the element (copy_properties) once the
// key they give it is free in the list that holds it: a copy is a rename of
// every key property it takes. Refuses (engine::EngineError) with nothing
// changed otherwise.
void copy_keyed_properties(uint64_t from, const ClrObject& element, const std::vector<std::string>& properties);

// The same for the fallback setters, which answer no engine error: false
// with the .NET exception raised.
bool key_text_allowed(const ClrObject& element, const char* property, const PyStringArg* text);
bool key_number_allowed(const ClrObject& element, const char* property, int64_t number);

// An index of elements by a text they keep, compared in any case (a name),
// for a family's own key check; keep it for the life of the process.
KeyIndex text_in_any_case(const char* property);
// The elements of the list whose text is `text` in any case, `self` aside.
std::vector<uint64_t> elements_named(const ElementList& list, const KeyIndex& index, const std::u16string& text,
                                     uint64_t self);

}  // namespace standin
