// The keepers of state beside the stored values, told of each copy made.
#include "../../engine/listeners.h"
#include "standin.h"

namespace standin {

namespace {

// Filled by static registrars; never torn down, since copies may be made
// from exit-time destructors.
engine::Listeners<CopyHook> g_hooks;

}  // namespace

void add_copy_hook(CopyHook hook) { g_hooks.add(hook); }

void identity_copied(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) { g_hooks.tell(from, to, copy); }

}  // namespace standin
