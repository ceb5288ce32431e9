// Protecting and unprotecting sheets and workbooks, and the views that read
// what is protected. A sheet's protection (the Protection object its sheet
// hands out) keeps which of its contents, objects and scenarios are
// protected, as the three editing permissions it takes away; the sheet is
// protected while one of them is. Each permission is one value that both
// its names (allow_..., is_..._allowed) read and write. A workbook's
// structure and windows are kept protected on its settings, with the
// password of that protection; the sheet's password is its protection's.
#include <optional>
#include <string>
#include <vector>

#include "../core/behaviour.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using api::Protection;
using api::Workbook;
using api::WorkbookSettings;
using api::Worksheet;

// The values of ProtectionType.
enum Kind : int32_t { kAll = 0, kContents = 1, kObjects = 2, kScenarios = 3, kStructure = 4, kWindows = 5, kNone = 6 };

constexpr PrivateSlot kContentsKept("Protected.Contents");
constexpr PrivateSlot kObjectsKept("Protected.Objects");
constexpr PrivateSlot kScenariosKept("Protected.Scenarios");
constexpr PrivateSlot kStructureKept("Protected.Structure");
constexpr PrivateSlot kWindowsKept("Protected.Windows");
constexpr PrivateSlot kBookPasswordKept("Protected.Password");

[[noreturn]] void refuse(const std::string& message) { engine::fail(engine::exception_types::kArgument, message); }

// A child object of `owner` (its one identity), for as long as the call runs.
class ChildOf {
public:
    ChildOf(const ClrObject& owner, const char* property, const char* type)
        : handle_(get_child(&owner, property, type)) {}
    ~ChildOf() { free_handle(handle_); }
    ChildOf(const ChildOf&) = delete;
    ChildOf& operator=(const ChildOf&) = delete;
    ClrObject& operator*() const { return *object_of(handle_); }

private:
    ClrHandle handle_;
};

std::u16string text_in(const ClrObject& object, const char* property) {
    std::u16string text;
    return get_text(&object, property, text) ? text : std::u16string{};
}
// Whether `given` opens what the password kept under `property` closes: no
// password and an empty one are alike, and what has none opens with any.
bool opens(const ClrObject& object, const char* property, const PyStringArg* given) {
    const std::u16string held = text_in(object, property);
    return held.empty() || to_utf16(text_of(given).value_or("")) == held;
}

// Runs `work` on the child that the getter `ChildGet` of `owner` hands out.
template <class ChildGet, class F>
void on_child(const ClrObject& owner, F&& work) {
    answer_void([&] {
        ChildOf child(owner, kept<ChildGet>, ChildGet::of);
        work(*child);
    });
}

// ---- sheets ----------------------------------------------------------------------------------
template <class F>
void on_protection(const SheetObject* sheet, F&& work) {
    on_child<Worksheet::get_Protection>(*sheet, work);
}

bool sheet_is_protected(const ClrObject& protection) {
    return get_int(&protection, kContentsKept) || get_int(&protection, kObjectsKept) || get_int(&protection, kScenariosKept);
}

void protect_sheet(ClrObject& protection, int32_t type) {
    switch (type) {
        case kAll:
            for (const PrivateSlot& part : {kContentsKept, kObjectsKept, kScenariosKept}) set_int(&protection, part, 1);
            return;
        case kContents: return set_int(&protection, kContentsKept, 1);
        case kObjects: return set_int(&protection, kObjectsKept, 1);
        case kScenarios: return set_int(&protection, kScenariosKept, 1);
        case kNone: return;
        case kStructure:
        case kWindows: refuse("A sheet protects its contents, objects and scenarios, not a workbook's structure or windows.");
    }
    engine::fail(engine::exception_types::kArgumentOutOfRange, "No ProtectionType has the value " + std::to_string(type));
}

void sheet_protect_000(SheetObject* sheet, int32_t type) {
    on_protection(sheet, [&](ClrObject& protection) { protect_sheet(protection, type); });
}
// The old password must be the one the sheet has, if it has one.
void sheet_protect_001(SheetObject* sheet, int32_t type, const PyStringArg* password, const PyStringArg* old_password) {
    on_protection(sheet, [&](ClrObject& protection) {
        const char* password_slot = kept<Protection::get_Password>;
        if (!opens(protection, password_slot, old_password))
            refuse("The old password is not the password of the sheet's protection.");
        protect_sheet(protection, type);
        set_string(&protection, password_slot, password);
    });
}
// Without the password, only a sheet that has none is unprotected.
void unprotect_sheet(ClrObject& protection, const PyStringArg* password) {
    const char* password_slot = kept<Protection::get_Password>;
    if (!sheet_is_protected(protection)) return;
    if (!opens(protection, password_slot, password))
        refuse(password ? "The password is not the password of the sheet's protection."
                        : "The sheet is protected with a password: unprotecting it takes the password.");
    for (const PrivateSlot& part : {kContentsKept, kObjectsKept, kScenariosKept}) set_int(&protection, part, 0);
    set_string(&protection, password_slot, nullptr);
}
void sheet_unprotect_000(SheetObject* sheet) {
    on_protection(sheet, [&](ClrObject& protection) { unprotect_sheet(protection, nullptr); });
}
void sheet_unprotect_001(SheetObject* sheet, const PyStringArg* password) {
    on_protection(sheet, [&](ClrObject& protection) { unprotect_sheet(protection, password); });
}
bool sheet_protected(SheetObject* sheet) {
    bool out = false;
    on_protection(sheet, [&](ClrObject& protection) { out = sheet_is_protected(protection); });
    return out;
}

// ---- the permissions: one value under two names ----------------------------------------------
// Where a permission is kept: under its allow_ property, or, for what a
// protection takes away, as the part protected (so a new sheet allows it).
template <class AllowKey>
struct AllowedAs {
    static constexpr bool inverted = false;
    static const char* property() { return kept<AllowKey>; }
};
template <const PrivateSlot& Kept>
struct ProtectedAs {
    static constexpr bool inverted = true;
    static const char* property() { return Kept.name(); }
};

// The names every permission, and the password, are kept under.
std::vector<std::string>& kept_settings() {
    static auto* names = new std::vector<std::string>{kept<Protection::get_Password>};
    return *names;
}

template <class Where>
bool permitted(ClrObject* protection) {
    return (get_int(protection, Where::property()) != 0) != Where::inverted;
}
template <class Where>
void permit(ClrObject* protection, bool value) {
    set_int(protection, Where::property(), value != Where::inverted);
}

template <class Get, class Set, class Where>
void add_permission(std::vector<Behaviour>& out) {
    out.push_back(logged<Get, permitted<Where>>());
    out.push_back(logged<Set, permit<Where>>());
}
// The is_..._allowed name of a permission reads what its allow_ name keeps.
template <class AllowGet, class IsGet, class IsSet>
void add_alias(std::vector<Behaviour>& out) {
    add_permission<IsGet, IsSet, AllowedAs<AllowGet>>(out);
    kept_settings().push_back(AllowedAs<AllowGet>::property());
}
template <const PrivateSlot& Kept, class AllowGet, class AllowSet, class IsGet, class IsSet>
void add_protected_part(std::vector<Behaviour>& out) {
    add_permission<AllowGet, AllowSet, ProtectedAs<Kept>>(out);
    add_permission<IsGet, IsSet, ProtectedAs<Kept>>(out);
    kept_settings().push_back(Kept.name());
}

// Another protection's permissions, what it protects and its password.
void copy_protection(ClrObject* protection, ClrHandle source) {
    if (!source) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'source')");
    if (const ClrObject* from = require_object(source)) copy_properties(from->id, protection->id, kept_settings());
}

// ---- workbooks ----------------------------------------------------------------------------
template <class F>
void on_settings(const BookObject* book, F&& work) {
    on_child<Workbook::get_Settings>(*book, work);
}
bool book_is_protected(const ClrObject& settings) {
    return get_int(&settings, kStructureKept) || get_int(&settings, kWindowsKept);
}

// A workbook protected with a password takes no other one.
void book_protect(BookObject* book, int32_t type, const PyStringArg* password) {
    on_settings(book, [&](ClrObject& settings) {
        if (type < kAll || type > kNone) engine::fail(engine::exception_types::kArgumentOutOfRange, "No ProtectionType has the value " + std::to_string(type));
        if (type >= kContents && type <= kScenarios)
            refuse("A workbook protects its structure and windows, not a sheet's contents, objects or scenarios.");
        if (type == kNone) return;
        if (book_is_protected(settings) && !opens(settings, kBookPasswordKept, password))
            refuse("The workbook is protected with another password.");
        if (type == kAll || type == kStructure) set_int(&settings, kStructureKept, 1);
        if (type == kAll || type == kWindows) set_int(&settings, kWindowsKept, 1);
        set_string(&settings, kBookPasswordKept, password);
    });
}
void book_unprotect(BookObject* book, const PyStringArg* password) {
    on_settings(book, [&](ClrObject& settings) {
        if (!book_is_protected(settings)) return;
        if (!opens(settings, kBookPasswordKept, password)) refuse("The password is not the password of the workbook's protection.");
        set_int(&settings, kStructureKept, 0);
        set_int(&settings, kWindowsKept, 0);
        set_string(&settings, kBookPasswordKept, nullptr);
    });
}
bool book_protected_with_password(BookObject* book) {
    bool out = false;
    on_settings(book, [&](ClrObject& settings) {
        out = book_is_protected(settings) && !text_in(settings, kBookPasswordKept).empty();
    });
    return out;
}
int32_t settings_protection_type(ClrObject* settings) {
    const bool structure = get_int(settings, kStructureKept), windows = get_int(settings, kWindowsKept);
    return structure && windows ? kAll : structure ? kStructure : windows ? kWindows : kNone;
}
bool settings_protected(ClrObject* settings) {
    return book_is_protected(*settings);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<Worksheet::Protect_000, sheet_protect_000>(),
            logged<Worksheet::Protect_001, sheet_protect_001>(),
            logged<Worksheet::Unprotect_000, sheet_unprotect_000>(),
            logged<Worksheet::Unprotect_001, sheet_unprotect_001>(),
            logged<Worksheet::get_IsProtected, sheet_protected>(),
            logged<Workbook::Protect_000, book_protect>(),
            logged<Workbook::Unprotect_000, book_unprotect>(),
            logged<Workbook::get_IsWorkbookProtectedWithPassword, book_protected_with_password>(),
            logged<WorkbookSettings::get_ProtectionType, settings_protection_type>(),
            logged<WorkbookSettings::get_IsProtected, settings_protected>(),
            logged<Protection::Copy_000, copy_protection>(),
        };
        using P = Protection;
        add_protected_part<kContentsKept, P::get_AllowEditingContent, P::set_AllowEditingContent, P::get_IsEditingContentsAllowed,
                           P::set_IsEditingContentsAllowed>(entries);
        add_protected_part<kObjectsKept, P::get_AllowEditingObject, P::set_AllowEditingObject, P::get_IsEditingObjectsAllowed,
                           P::set_IsEditingObjectsAllowed>(entries);
        add_protected_part<kScenariosKept, P::get_AllowEditingScenario, P::set_AllowEditingScenario,
                           P::get_IsEditingScenariosAllowed, P::set_IsEditingScenariosAllowed>(entries);
        add_alias<P::get_AllowDeletingColumn, P::get_IsDeletingColumnsAllowed, P::set_IsDeletingColumnsAllowed>(entries);
        add_alias<P::get_AllowDeletingRow, P::get_IsDeletingRowsAllowed, P::set_IsDeletingRowsAllowed>(entries);
        add_alias<P::get_AllowFiltering, P::get_IsFilteringAllowed, P::set_IsFilteringAllowed>(entries);
        add_alias<P::get_AllowFormattingCell, P::get_IsFormattingVevadAllowed, P::set_IsFormattingVevadAllowed>(entries);
        add_alias<P::get_AllowFormattingColumn, P::get_IsFormattingColumnsAllowed, P::set_IsFormattingColumnsAllowed>(entries);
        add_alias<P::get_AllowFormattingRow, P::get_IsFormattingRowsAllowed, P::set_IsFormattingRowsAllowed>(entries);
        add_alias<P::get_AllowInsertingColumn, P::get_IsInsertingColumnsAllowed, P::set_IsInsertingColumnsAllowed>(entries);
        add_alias<P::get_AllowInsertingHyperlink, P::get_IsInsertingHyperlinksAllowed, P::set_IsInsertingHyperlinksAllowed>(entries);
        add_alias<P::get_AllowInsertingRow, P::get_IsInsertingRowsAllowed, P::set_IsInsertingRowsAllowed>(entries);
        add_alias<P::get_AllowSorting, P::get_IsSortingAllowed, P::set_IsSortingAllowed>(entries);
        add_alias<P::get_AllowUsingPivotTable, P::get_IsUsingPivotTablesAllowed, P::set_IsUsingPivotTablesAllowed>(entries);
        add_alias<P::get_AllowSelectingLockedCell, P::get_IsSelectingLockedVevadAllowed, P::set_IsSelectingLockedVevadAllowed>(entries);
        add_alias<P::get_AllowSelectingUnlockedCell, P::get_IsSelectingUnlockedVevadAllowed,
                  P::set_IsSelectingUnlockedVevadAllowed>(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
