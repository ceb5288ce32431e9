// What other layers register with the engine to be asked before an edit is
// made (a check, which may refuse it with an EngineError) or told once it was
// made or an object ends (an observer, which never throws): one registry for
// every kind, each kind an instance of its own. The stand-in's own
// registries of hooks, copiers and keepers are instances too.
#pragma once

#include <cstdlib>

namespace engine {

// Constant-initialized and never torn down, so that behaviours may register
// from their static initializers, and edits and ends may run from exit-time
// destructors. The registrations are the stand-in's own, a handful a kind.
template <class Listener, int Capacity = 32>
class Listeners {
public:
    constexpr Listeners() = default;

    void add(Listener listener) {
        if (count_ == Capacity) std::abort();  // a registration the capacity did not foresee
        listeners_[count_++] = listener;
    }

    template <class... Args>
    void tell(Args&&... args) const {
        for (int i = 0; i < count_; ++i) listeners_[i](args...);
    }

    // For a registry whose entries are records, or whose walk may stop early.
    const Listener* begin() const { return listeners_; }
    const Listener* end() const { return listeners_ + count_; }

private:
    Listener listeners_[Capacity] = {};
    int count_ = 0;
};

}  // namespace engine
