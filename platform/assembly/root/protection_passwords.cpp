// The passwords of a sheet's protection, of its editable ranges and of a
// workbook's write protection: each object keeps the password it was given
// (the generic string property) and answers from it whether it is protected
// and whether a password matches. No password and an empty one are alike.
#include <optional>
#include <string>

#include "../core/behaviour.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kProtection = api::Protection::delegate;
constexpr const char* kRange = api::ProtectedRange::delegate;
constexpr const char* kWrite = api::WriteProtection::delegate;

std::u16string password_of(const ClrObject* object) {
    std::u16string text;
    return get_text(object, "Password", text) ? text : std::u16string{};
}

template <const char* Delegate>
struct Passwords {
    // `member` names the "is protected" getter of the type.
    static bool protected_with(ClrHandle self, const char* member) {
        if (entered(Delegate, member, self, no_args)) return false;
        const ClrObject* object = require_object(self);
        return object && !password_of(object).empty();
    }
    static bool matches(ClrHandle self, const char* member, const PyStringArg* password) {
        if (entered(Delegate, member, self, [&] { return Shown{show_secret(password)}; })) return false;
        const ClrObject* object = require_object(self);
        if (!object) return false;
        std::optional<std::string> given = text_of(password);
        return to_utf16(given.value_or("")) == password_of(object);
    }
};

bool sheet_protected(ClrHandle self) {
    return Passwords<kProtection>::protected_with(self, api::Protection::get_IsProtectedWithPassword::member);
}
bool sheet_verify(ClrHandle self, const PyStringArg* password) {
    return Passwords<kProtection>::matches(self, api::Protection::VerifyPassword_000::member, password);
}
bool range_protected(ClrHandle self) { return Passwords<kRange>::protected_with(self, api::ProtectedRange::get_IsProtectedWithPassword::member); }
bool book_protected(ClrHandle self) { return Passwords<kWrite>::protected_with(self, api::WriteProtection::get_IsWriteProtected::member); }
bool book_validate(ClrHandle self, const PyStringArg* password) {
    return Passwords<kWrite>::matches(self, api::WriteProtection::ValidatePassword_000::member, password);
}

// A 32-bit FNV-1a hash of the password's UTF-16 units, 0 without a password;
// its sign is what the bits give, so a hash may well be negative.
int32_t sheet_hash(ClrHandle self) {
    if (entered(kProtection, api::Protection::GetPasswordHash_000::member, self, no_args)) return 0;
    const ClrObject* object = require_object(self);
    if (!object) return 0;
    std::u16string password = password_of(object);
    if (password.empty()) return 0;
    uint32_t hash = 2166136261u;
    for (char16_t unit : password) {
        hash ^= static_cast<uint32_t>(unit);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

const Behaviour kEntries[] = {
    override<api::Protection::get_IsProtectedWithPassword>(sheet_protected),
    override<api::Protection::VerifyPassword_000>(sheet_verify),
    override<api::Protection::GetPasswordHash_000>(sheet_hash),
    override<api::ProtectedRange::get_IsProtectedWithPassword>(range_protected),
    override<api::WriteProtection::get_IsWriteProtected>(book_protected),
    override<api::WriteProtection::ValidatePassword_000>(book_validate),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
