#include "line_sums.h"

#include <algorithm>

namespace engine {

LineSums::LineSums(int32_t last_index) : nodes_(1) {
    while (span_ <= last_index) span_ *= 2;
}

void LineSums::clear() { nodes_.assign(1, Node{}); }

void LineSums::put(int32_t index, std::optional<double> room) {
    if (index < 0 || index >= span_) return;
    int32_t path[64];
    int depth = 0;
    int32_t node = 0;
    for (int64_t low = 0, high = span_; high - low > 1;) {
        path[depth++] = node;
        const int64_t middle = low + (high - low) / 2;
        const int half = index < middle ? 0 : 1;
        (half ? low : high) = middle;
        if (!nodes_[size_t(node)].halves[half]) {
            if (!room) return;  // a line never set stays at the standard room
            nodes_[size_t(node)].halves[half] = int32_t(nodes_.size());
            nodes_.emplace_back();
        }
        node = nodes_[size_t(node)].halves[half];
    }
    nodes_[size_t(node)].sum = room ? Sum{1, *room} : Sum{};
    while (depth > 0) {
        Node& up = nodes_[size_t(path[--depth])];
        Sum sum;
        for (int32_t half : up.halves)
            if (half) sum += nodes_[size_t(half)].sum;
        up.sum = sum;
    }
}

LineSums::Sum LineSums::within(int32_t first, int32_t end) const {
    return within(0, 0, span_, std::max<int64_t>(first, 0), std::min<int64_t>(end, span_));
}

LineSums::Sum LineSums::within(int32_t node, int64_t low, int64_t high, int64_t first, int64_t end) const {
    if (first >= end || end <= low || high <= first) return {};
    const Node& here = nodes_[size_t(node)];
    if (first <= low && high <= end) return here.sum;
    const int64_t middle = low + (high - low) / 2;
    Sum sum;
    for (int half = 0; half < 2; ++half) {
        if (!here.halves[half]) continue;
        sum += half ? within(here.halves[1], middle, high, first, end) : within(here.halves[0], low, middle, first, end);
    }
    return sum;
}

}  // namespace engine
