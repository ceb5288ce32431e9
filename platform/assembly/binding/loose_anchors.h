// The anchors of what was taken out of what kept it: each such removal of
// an identity makes one, which the live handles of the identity, and of
// what is tied below it, hold beside the anchor each held before. A handle
// holds only those still current, so that an element taken out and put
// back, again and again, while a handle of it lives keeps no more than one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace standin {

// The end of a loose anchor: `gone(root, mark)`, `mark` being the anchor's
// own pointer, which the root's tie keeps while it is that root's anchor.
using LooseAnchorGone = void (*)(uint64_t root, const char* mark);
std::shared_ptr<const void> new_loose_anchor(uint64_t root, LooseAnchorGone gone);

// Whether the loose anchor of `root` with that mark is the one the root
// lives on now.
using LooseAnchorCurrent = std::function<bool(uint64_t root, const void* mark)>;

// What a handle that holds `held` holds once it holds the loose anchor
// `added` too: what it held before, the loose anchors among it that are
// still current and `added`. The anchors it no longer holds end with the
// last reference to `held`, which the caller gives up outside any lock
// their ends take.
std::shared_ptr<const void> with_loose_anchor(const std::shared_ptr<const void>& held,
                                              const std::shared_ptr<const void>& added,
                                              const LooseAnchorCurrent& current);

// How many loose anchors live.
int64_t live_loose_anchors();

}  // namespace standin
