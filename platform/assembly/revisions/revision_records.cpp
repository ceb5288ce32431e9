// A revision record knows its kind: an object of one of the twelve kind
// classes answers that kind's RevisionType, through the base's getter as
// well as through its own, so that a script can read the kind of a record
// that left its collection as the base and cast it accordingly. A record of
// the base class itself (an undone change, one of no known kind) answers
// the type it was given. The logs and record collections search and copy
// the records they hold.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../core/list_members.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_revisions.h"

using namespace standin;

namespace {

namespace revisions = api::Revisions;

struct Kind {
    const char* type_name;
    int32_t type;  // its RevisionType value
};
constexpr Kind kKinds[] = {
    {api::Revisions::RevisionAutoFormat::name, 3},
    {api::Revisions::RevisionCellChange::name, 2},
    {api::Revisions::RevisionCellComment::name, 5},
    {api::Revisions::RevisionCellMove::name, 8},
    {api::Revisions::RevisionCustomView::name, 0},
    {api::Revisions::RevisionDefinedName::name, 1},
    {api::Revisions::RevisionFormat::name, 6},
    {api::Revisions::RevisionInsertDelete::name, 11},
    {api::Revisions::RevisionInsertSheet::name, 7},
    {api::Revisions::RevisionMergeConflict::name, 4},
    {api::Revisions::RevisionQueryTable::name, 10},
    {api::Revisions::RevisionRenameSheet::name, 12},
};
// The delegate classes of the kinds above, in their order.
using KindClasses = std::tuple<revisions::RevisionAutoFormat, revisions::RevisionCellChange, revisions::RevisionCellComment, revisions::RevisionCellMove, revisions::RevisionCustomView, revisions::RevisionDefinedName, revisions::RevisionFormat, revisions::RevisionInsertDelete, revisions::RevisionInsertSheet, revisions::RevisionMergeConflict, revisions::RevisionQueryTable, revisions::RevisionRenameSheet>;
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];
static_assert(kKindCount == std::tuple_size_v<KindClasses>, "a kind without its class");

int32_t type_of_record(ClrObject* record) {
    for (const Kind& kind : kKinds)
        if (record->type_name == kind.type_name) return kind.type;
    return static_cast<int32_t>(get_int(record, kept<api::Revisions::Revision::get_Type>));
}

template <size_t... I>
void add_kinds(std::vector<Behaviour>& entries, std::index_sequence<I...>) {
    (entries.push_back(logged<typename std::tuple_element_t<I, KindClasses>::get_Type, type_of_record>()), ...);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {logged<api::Revisions::Revision::get_Type, type_of_record>()};
        add_kinds(entries, std::make_index_sequence<kKindCount>{});
        Lists<api::Revisions::RevisionLogCollection>::add_to(entries);
        Lists<api::Revisions::RevisionCollection>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
