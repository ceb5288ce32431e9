#include "anchored_copies.h"

#include "../../engine/listeners.h"

namespace standin {
namespace {

engine::Listeners<AnchoredCopier> g_copiers;  // filled by static registrars

}  // namespace

void add_anchored_copier(AnchoredCopier copier) { g_copiers.add(copier); }

void check_anchored_copies(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                           int32_t rows, int32_t columns, const char* member) {
    for (const AnchoredCopier& copier : g_copiers) copier.check(source, area, target, rows, columns, member);
}

void copy_anchored(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                   int32_t rows, int32_t columns) {
    for (const AnchoredCopier& copier : g_copiers) copier.copy(source, area, target, rows, columns);
}

}  // namespace standin
