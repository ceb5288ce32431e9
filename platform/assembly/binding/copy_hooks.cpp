// The keepers of state beside the stored values, told of each copy made.
#include <mutex>
#include <vector>

#include "standin.h"

namespace standin {

namespace {

struct Hooks {
    std::mutex mutex;
    std::vector<CopyHook> all;
};
// Never destroyed: copies may be made from exit-time destructors.
Hooks& hooks() {
    static auto* h = new Hooks;
    return *h;
}

}  // namespace

void add_copy_hook(CopyHook hook) {
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().all.push_back(hook);
}

void identity_copied(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) {
    std::vector<CopyHook> all;
    {
        std::lock_guard<std::mutex> lock(hooks().mutex);
        all = hooks().all;
    }
    for (CopyHook hook : all) hook(from, to, copy);
}

}  // namespace standin
