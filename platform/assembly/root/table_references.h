// The texts of references that families keep beside a sheet's cells (a
// defined name's, a rule's, a validation's, a chart's data) are read as a
// cell's formula is, where they are given, before anything keeps them: one
// that does not read as a whole, or refers to a table (the engine reads
// none), is refused; no edit that moves or renames references could follow
// it.
#pragma once

#include <optional>
#include <string>

#include "../../engine/formula_syntax.h"
#include "../core/logged.h"

namespace standin {

// The member a text is given to, as a refusal names it: "Validation.Formula1".
template <class Key>
std::string member_name() {
    const std::string type = Key::owner::name;
    return type.substr(type.rfind('.') + 1) + "." + Key::net_name;
}

// Refuses the text (a null one passes) that a cell would refuse as its
// formula, or that refers to a table.
inline void check_reference_text(const PyStringArg* value, const std::string& holder) {
    if (std::optional<std::string> text = text_of(value)) engine::refuse_unread_formula(*text, holder);
}

// The setter of a string property that keeps a text of references.
template <class Key>
void set_reference_text(ClrObject* object, const PyStringArg* value) {
    answer_void([&] {
        check_reference_text(value, member_name<Key>());
        set_string(object, kept<Key>, value);
    });
}

}  // namespace standin
