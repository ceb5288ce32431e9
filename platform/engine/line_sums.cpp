/*
 * Keeps a binary tree over the line indexes in one vector, where nodes name each other by position
 * rather than by pointer. A put walks down from the root, writes or adds the line's leaf, then
 * sums again the nodes it passed, deepest first. A query walks down the same tree and stops at
 * nodes wholly inside or outside its run. A put removes no node: a line back at the standard room
 * keeps its leaf with a zero sum.
 */
#include "line_sums.h"

namespace engine {

int32_t LineSums::place(int32_t apart, int32_t index, const Sum& sum) {
    const int32_t line = int32_t(nodes_.size());
    nodes_.push_back({index, 0, {kNone, kNone}, sum});
    if (apart == kNone) return line;
    const uint32_t differ = uint32_t(index ^ nodes_[size_t(apart)].low);
    int32_t high_bit = 30;  // indexes are below 2^31
    while (!(differ >> high_bit)) --high_bit;
    Node both{int32_t(uint32_t(index) & ~((uint32_t(2) << high_bit) - 1)), high_bit + 1, {apart, apart}, {}};
    both.halves[(index >> high_bit) & 1] = line;
    nodes_.push_back(both);
    return line + 1;
}

void LineSums::put(int32_t index, std::optional<double> room) {
    if (index < 0 || index > last_) return;
    const Sum sum = room ? Sum{1, *room} : Sum{};
    int32_t path[32];  // the halves above the line, at most one a level
    int depth = 0;
    int32_t node = root_;
    while (node != kNone && covers(nodes_[size_t(node)], index) && nodes_[size_t(node)].level > 0) {
        path[depth++] = node;
        const Node& here = nodes_[size_t(node)];
        node = here.halves[half_of(here, index)];
    }
    if (node != kNone && covers(nodes_[size_t(node)], index)) {
        nodes_[size_t(node)].sum = sum;
    } else {
        if (!room) return;  // a line never set stays at the standard room
        const int32_t placed = place(node, index, sum);
        if (depth == 0) {
            root_ = placed;
        } else {
            // Taken only after place, whose push_back may move the nodes and leave an earlier
            // reference dangling.
            Node& parent = nodes_[size_t(path[depth - 1])];
            parent.halves[half_of(parent, index)] = placed;
        }
        // A node that parts two lines comes from place with a zero sum, so it joins the path to be
        // summed first.
        if (node != kNone) path[depth++] = placed;
    }
    while (depth > 0) {
        Node& up = nodes_[size_t(path[--depth])];
        Sum total;
        total += nodes_[size_t(up.halves[0])].sum;
        total += nodes_[size_t(up.halves[1])].sum;
        up.sum = total;
    }
}

LineSums::Sum LineSums::within(int32_t first, int32_t end) const {
    if (root_ == kNone || first >= end) return {};
    return within(root_, first, end);
}

LineSums::Sum LineSums::within(int32_t node, int64_t first, int64_t end) const {
    const Node& here = nodes_[size_t(node)];
    // In 64 bits because a node of level 31 ends at 2^31, one past the largest int32_t.
    const int64_t low = here.low, high = low + (int64_t(1) << here.level);
    if (end <= low || high <= first) return {};
    if (first <= low && high <= end) return here.sum;
    Sum sum;
    sum += within(here.halves[0], first, end);
    sum += within(here.halves[1], first, end);
    return sum;
}

}  // namespace engine
