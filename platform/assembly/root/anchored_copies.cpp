#include "anchored_copies.h"

#include <vector>

namespace standin {
namespace {

std::vector<AnchoredCopier>& copiers() {
    static auto* all = new std::vector<AnchoredCopier>;  // filled by static registrars
    return *all;
}

}  // namespace

void add_anchored_copier(AnchoredCopier copier) { copiers().push_back(copier); }

void check_anchored_copies(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                           int32_t rows, int32_t columns, const char* member) {
    for (const AnchoredCopier& copier : copiers()) copier.check(source, area, target, rows, columns, member);
}

void copy_anchored(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                   int32_t rows, int32_t columns) {
    for (const AnchoredCopier& copier : copiers()) copier.copy(source, area, target, rows, columns);
}

}  // namespace standin
