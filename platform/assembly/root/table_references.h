// The texts of references that families keep beside a sheet's cells (a
// defined name's, a rule's, a validation's, a chart's data): the engine
// reads no tables, so a text that refers to one is refused where it is
// given, before anything keeps it, as a cell's formula is; no edit that
// moves or renames references could follow it.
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

// Refuses the text (a null one passes) when it refers to a table.
inline void check_reference_text(const PyStringArg* value, const std::string& holder) {
    if (std::optional<std::string> text = text_of(value)) engine::refuse_table_references(*text, holder);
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
