// A revision record knows its kind: an object of one of the twelve kind
// classes answers that kind's RevisionType, through the base's getter as
// well as through its own, so that a script can read the kind of a record
// that left its collection as the base and cast it accordingly. A record of
// the base class itself (an undone change, one of no known kind) answers
// the type it was given. The logs and record collections search and copy
// the records they hold.
#include <string>
#include <utility>
#include <vector>

#include "list_members.h"

using namespace standin;

namespace {

#define ZVX_REVISIONS "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Revisions."
constexpr char kRevision[] = ZVX_REVISIONS "WrpCs_Revision_66822B09";
constexpr char kLogs[] = ZVX_REVISIONS "WrpCs_Revision_F4EAE682";
constexpr char kRecords[] = ZVX_REVISIONS "WrpCs_Revision_681CDA98";

struct Kind {
    const char* delegate;
    const char* type_name;
    int32_t type;  // its RevisionType value
};
constexpr Kind kKinds[] = {
    {ZVX_REVISIONS "WrpCs_Revision_DA345AFA", "Zorvex.Velto.Revisions.RevisionAutoFormat", 3},
    {ZVX_REVISIONS "WrpCs_Revision_A60A3DD5", "Zorvex.Velto.Revisions.RevisionCellChange", 2},
    {ZVX_REVISIONS "WrpCs_Revision_E35EB7DF", "Zorvex.Velto.Revisions.RevisionCellComment", 5},
    {ZVX_REVISIONS "WrpCs_Revision_8975EED0", "Zorvex.Velto.Revisions.RevisionCellMove", 8},
    {ZVX_REVISIONS "WrpCs_Revision_C8DBEE2D", "Zorvex.Velto.Revisions.RevisionCustomView", 0},
    {ZVX_REVISIONS "WrpCs_Revision_D0AF2922", "Zorvex.Velto.Revisions.RevisionDefinedName", 1},
    {ZVX_REVISIONS "WrpCs_Revision_D5C4E5B1", "Zorvex.Velto.Revisions.RevisionFormat", 6},
    {ZVX_REVISIONS "WrpCs_Revision_68020F6A", "Zorvex.Velto.Revisions.RevisionInsertDelete", 11},
    {ZVX_REVISIONS "WrpCs_Revision_2E735401", "Zorvex.Velto.Revisions.RevisionInsertSheet", 7},
    {ZVX_REVISIONS "WrpCs_Revision_08E19EBC", "Zorvex.Velto.Revisions.RevisionMergeConflict", 4},
    {ZVX_REVISIONS "WrpCs_Revision_C2AEF7A1", "Zorvex.Velto.Revisions.RevisionQueryTable", 10},
    {ZVX_REVISIONS "WrpCs_Revision_013E24E5", "Zorvex.Velto.Revisions.RevisionRenameSheet", 12},
};
#undef ZVX_REVISIONS
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

int32_t type_of_record(const ClrObject* record) {
    for (const Kind& kind : kKinds)
        if (record->type_name == kind.type_name) return kind.type;
    return static_cast<int32_t>(get_int(record, "Type"));
}

// `Delegate` is the class whose getter was called: the base or a kind.
int32_t record_type(const char* delegate, ClrHandle self) {
    if (announce(delegate, "get_Type", self)) return 0;
    const ClrObject* record = require_object(self);
    return record ? type_of_record(record) : 0;
}
int32_t base_type(ClrHandle self) { return record_type(kRevision, self); }
template <size_t I>
int32_t kind_type(ClrHandle self) {
    return record_type(kKinds[I].delegate, self);
}

template <size_t... I>
void add_kinds(std::vector<MemberEntry>& entries, std::index_sequence<I...>) {
    (entries.push_back({kKinds[I].delegate, "get_Type", reinterpret_cast<void*>(kind_type<I>)}), ...);
}

struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries = {{kRevision, "get_Type", reinterpret_cast<void*>(base_type)}};
        add_kinds(entries, std::make_index_sequence<kKindCount>{});
        Lists<kLogs>::add_to(entries);
        Lists<kRecords>::add_to(entries);
        static std::vector<MemberEntry> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
