// The passwords of a sheet's protection, of its editable ranges and of a
// workbook's write protection: each object keeps the password it was given
// (the generic string property) and answers from it whether it is protected
// and whether a password matches. No password and an empty one are alike.
#include <optional>
#include <string>

#include "behaviour.h"
#include "engine_objects.h"

using namespace standin;

namespace {

constexpr char kProtection[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Protecti_E82F90DE";
constexpr char kRange[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Protecte_D6B1EFD9";
constexpr char kWrite[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_WritePro_B5279791";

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
    return Passwords<kProtection>::protected_with(self, "get_IsProtectedWithPassword");
}
bool sheet_verify(ClrHandle self, const PyStringArg* password) {
    return Passwords<kProtection>::matches(self, "call_000_VerifyPassword", password);
}
bool range_protected(ClrHandle self) { return Passwords<kRange>::protected_with(self, "get_IsProtectedWithPassword"); }
bool book_protected(ClrHandle self) { return Passwords<kWrite>::protected_with(self, "get_IsWriteProtected"); }
bool book_validate(ClrHandle self, const PyStringArg* password) {
    return Passwords<kWrite>::matches(self, "call_000_ValidatePassword", password);
}

// A 32-bit FNV-1a hash of the password's UTF-16 units, 0 without a password;
// its sign is what the bits give, so a hash may well be negative.
int32_t sheet_hash(ClrHandle self) {
    if (entered(kProtection, "call_000_GetPasswordHash", self, no_args)) return 0;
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

#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY(kProtection, "get_IsProtectedWithPassword", sheet_protected),
    ZVX_ENTRY(kProtection, "call_000_VerifyPassword", sheet_verify),
    ZVX_ENTRY(kProtection, "call_000_GetPasswordHash", sheet_hash),
    ZVX_ENTRY(kRange, "get_IsProtectedWithPassword", range_protected),
    ZVX_ENTRY(kWrite, "get_IsWriteProtected", book_protected),
    ZVX_ENTRY(kWrite, "call_000_ValidatePassword", book_validate),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
