// The passwords of a sheet's protection, of its editable ranges and of a
// workbook's write protection: each object keeps the password it was given
// (the generic string property) and answers from it whether it is protected
// and whether a password matches. No password and an empty one are alike.
#include <optional>
#include <string>

#include "../core/behaviour.h"
#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// The password a protection of type T keeps.
template <class T>
std::u16string password_of(const ClrObject* object) {
    std::u16string text;
    return get_text(object, kept<typename T::get_Password>, text) ? text : std::u16string{};
}

template <class T>
bool protected_with(ClrObject* object) {
    return !password_of<T>(object).empty();
}
template <class T>
bool matches(ClrObject* object, const PyStringArg* password) {
    std::optional<std::string> given = text_of(password);
    return to_utf16(given.value_or("")) == password_of<T>(object);
}

// A 32-bit FNV-1a hash of the password's UTF-16 units, 0 without a password;
// its sign is what the bits give, so a hash may well be negative.
int32_t sheet_hash(ClrObject* object) {
    std::u16string password = password_of<api::Protection>(object);
    if (password.empty()) return 0;
    uint32_t hash = 2166136261u;
    for (char16_t unit : password) {
        hash ^= static_cast<uint32_t>(unit);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Protection::get_IsProtectedWithPassword, protected_with<api::Protection>>(),
    logged<api::Protection::VerifyPassword_000, matches<api::Protection>>(),
    logged<api::Protection::GetPasswordHash_000, sheet_hash>(),
    logged<api::ProtectedRange::get_IsProtectedWithPassword, protected_with<api::ProtectedRange>>(),
    logged<api::WriteProtection::get_IsWriteProtected, protected_with<api::WriteProtection>>(),
    logged<api::WriteProtection::ValidatePassword_000, matches<api::WriteProtection>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
