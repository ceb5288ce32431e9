// Strings crossing between .NET's arguments and results and the engine's
// text.
#pragma once

#include <optional>
#include <string>

#include "../../engine/lent_text.h"
#include "../binding/binding.h"

namespace standin {

// A string argument read where the interpreter keeps it, for a call that
// needs only part of a long one or builds a capped text from it; a null
// string is an empty text.
engine::LentText lent(const PyStringArg* value);
// A string argument as the engine keeps text (UTF-8, lone surrogates kept);
// nullopt for a null string.
std::optional<std::string> text_of(const PyStringArg* value);
// A string argument that a limit holds, as text_of gives it once `hold` has
// measured it where the script keeps it: `hold` throws the refusal of one
// past the limit before anything copies it, so that a refused text costs
// the limit and not its own length.
template <class Hold>
std::optional<std::string> text_within(const PyStringArg* value, Hold&& hold) {
    hold(lent(value));
    return text_of(value);
}
// Kept UTF-16 text (a stored string property) as the engine keeps text.
std::string text_of(const std::u16string& units);
// False, raising ArgumentNullException, for a null string.
bool require_given(const PyStringArg* value, const char* parameter);
// As text_of, raising ArgumentNullException for a null string.
bool require_text(const PyStringArg* value, const char* parameter, std::string& out);
// The same for a file name, as the bytes the interpreter would give the system.
bool require_path(const PyStringArg* value, const char* parameter, std::string& out);

// A new Python str, or None when the engine gives no text.
ClrPyObject py_text(const std::string& text);

}  // namespace standin
