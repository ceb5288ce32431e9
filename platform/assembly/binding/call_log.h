// The call log, which the tests read to see which entry points a script
// reached and with what: off unless asked for, and bounded.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "standin.h"

namespace standin {

// Logs the call; true when the member was told to throw now (it has raised
// and the caller returns its default result).
bool enter(const char* type_name, const char* member, std::vector<std::string> args = {});
// Whether a call is worth announcing: the log is on, or some member was told
// to throw. Callers test it first, so that a quiet call builds no arguments.
bool call_watched();

// A fixed entry point's call, logged under its key's member (enter): handles
// and records shown by what they refer to, numbers as they are.
inline std::string fixed_shown(ClrHandle handle) { return describe_handle(handle); }
inline std::string fixed_shown(const VariantArg* value) { return value ? describe_handle(value->value) : "null"; }
inline std::string fixed_shown(int64_t value) { return std::to_string(value); }
template <class Key, class... V>
bool fixed_refused(const char* type_name, V... shown) {
    return call_watched() && enter(type_name, Key::member, {fixed_shown(shown)...});
}

// What each argument reads as in the log. Each text is empty while no call is watched (call_watched()).
std::string show(const PyStringArg* value);
// A password: "<password>", or None for a null one; never its text.
std::string show_secret(const PyStringArg* value);
std::string show(const VariantArg* value);
std::string show(const ShlColorObject* value);
std::string show_handle(ClrHandle handle);
std::string show_int(int64_t value);
std::string show_double(double value);
std::string show_bool(bool value);
std::string show_char(char16_t value);
// The bytes of a record in memory order, as hexadecimal digits.
std::string show_record(const void* value, size_t size);
// A collection argument (streams, lists, arrays): kind 0 carries a handle,
// kinds 2 and 3 a Python list or sequence.
std::string show_collection(const VariantArg* value);
// b'<hex>' for a byte array, None for a null one.
std::string show(const PyBytesArg* value);
// (1, 2, 3) for a version, None for a null one.
std::string show(const PySysVersionArg* value);

// A collection argument as the log shows it (show_collection), where its
// record alone would read as a plain object.
struct LoggedCollection {
    const VariantArg* value;
};
inline LoggedCollection as_collection(const VariantArg* value) { return {value}; }
// A password argument, which the log shows as present or absent only.
struct LoggedSecret {
    const PyStringArg* value;
};
inline LoggedSecret as_secret(const PyStringArg* value) { return {value}; }

// One argument as the log shows it, chosen by its native type.
template <typename T>
std::string show_value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return show_bool(value);
    else if constexpr (std::is_same_v<T, char16_t>) return show_char(value);
    else if constexpr (std::is_floating_point_v<T>) return show_double(value);
    else if constexpr (std::is_integral_v<T>) return show_int(value);
    else if constexpr (std::is_same_v<T, ClrHandle>) return show_handle(value);
    else if constexpr (std::is_same_v<T, ClrGuidValue>) return show_record(&value, sizeof value);
    else if constexpr (std::is_same_v<T, const ClrDecimalValue*>) return show_record(value, sizeof *value);
    else if constexpr (std::is_same_v<T, LoggedCollection>) return show_collection(value.value);
    else if constexpr (std::is_same_v<T, LoggedSecret>) return show_secret(value.value);
    else return show(value);  // strings, objects, colours, byte arrays, versions
}

// The hook at the start of every generated entry point: logs the call and
// answers whether it was told to throw now (it has then raised). While
// nobody watches, no argument is shown and nothing is built.
template <typename... Args>
inline bool announce(const char* type_name, const char* member, const Args&... args) {
    if (!call_watched()) return false;
    if constexpr (sizeof...(Args) == 0) return enter(type_name, member);
    else return enter(type_name, member, {show_value(args)...});
}

}  // namespace standin
