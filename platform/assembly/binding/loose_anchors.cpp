// The loose anchors and what a handle holds of them beside its own anchor.
// Each is told apart from any other anchor by the type of its deleter, so
// that a handle's anchor needs no mark of its own.
#include "loose_anchors.h"

#include <atomic>
#include <utility>
#include <vector>

namespace standin {

namespace {

std::atomic<int64_t> g_live{0};

struct LooseEnd {
    uint64_t root;
    LooseAnchorGone gone;
    void operator()(const char* mark) const {
        g_live.fetch_sub(1, std::memory_order_relaxed);
        gone(root, mark);
    }
};

// A handle's anchor once it holds loose anchors beside the one it held.
struct LooseHold {
    std::shared_ptr<const void> before;
    std::vector<std::shared_ptr<const void>> loose;
};
struct LooseHoldEnd {
    void operator()(const LooseHold* hold) const { delete hold; }
};

}  // namespace

std::shared_ptr<const void> new_loose_anchor(uint64_t root, LooseAnchorGone gone) {
    g_live.fetch_add(1, std::memory_order_relaxed);
    return std::shared_ptr<const char>(new char(0), LooseEnd{root, gone});
}

std::shared_ptr<const void> with_loose_anchor(const std::shared_ptr<const void>& held,
                                              const std::shared_ptr<const void>& added,
                                              const LooseAnchorCurrent& current) {
    auto hold = std::make_unique<LooseHold>();
    auto keep = [&](const std::shared_ptr<const void>& loose) {
        const LooseEnd* end = std::get_deleter<LooseEnd>(loose);
        if (loose != added && current(end->root, loose.get())) hold->loose.push_back(loose);
    };
    if (std::get_deleter<LooseHoldEnd>(held)) {
        const auto* was = static_cast<const LooseHold*>(held.get());
        hold->before = was->before;
        for (const std::shared_ptr<const void>& loose : was->loose) keep(loose);
    } else if (std::get_deleter<LooseEnd>(held)) {
        keep(held);
    } else {
        hold->before = held;
    }
    if (!hold->before && hold->loose.empty()) return added;
    hold->loose.push_back(added);
    return std::shared_ptr<const LooseHold>(hold.release(), LooseHoldEnd{});
}

int64_t live_loose_anchors() { return g_live.load(std::memory_order_relaxed); }

}  // namespace standin
