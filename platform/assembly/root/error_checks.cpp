// A sheet's error-check options: the kinds of check each switches, and the
// cell areas it covers, which live in the store every rule's areas share.
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "../core/logged.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"

using namespace standin;
using namespace standin::rules;

namespace {

struct Checks {
    std::mutex mutex;
    std::map<uint64_t, std::map<int32_t, bool>> switched;  // check kinds of an option, by its identity
};
Checks& checks() {
    static auto* c = new Checks;
    return *c;
}

// What an option switched goes with it.
void forget(uint64_t id) {
    std::lock_guard<std::mutex> lock(checks().mutex);
    checks().switched.erase(id);
}

// A copied option keeps its own checks.
void copy_kept(uint64_t from, uint64_t to, uint64_t (*)(uint64_t)) {
    std::lock_guard<std::mutex> lock(checks().mutex);
    if (auto it = checks().switched.find(from); it != checks().switched.end()) checks().switched[to] = it->second;
}

ClrHandle sheet_error_checks(ClrHandle self) { return per_sheet<api::Worksheet::get_ErrorCheckOptions>(self); }

int32_t checks_add(ClrHandle self) {
    return append_new(self, api::ErrorCheckOption::name, nothing_more);
}
// Every kind of check is on until an option switches it off.
bool is_error_check(ClrHandle self, int32_t type) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return false;
    std::lock_guard<std::mutex> lock(checks().mutex);
    auto& switched = checks().switched[*id];
    auto found = switched.find(type);
    return found == switched.end() || found->second;
}
void set_error_check(ClrHandle self, int32_t type, bool on) {
    std::optional<uint64_t> id = identity(self);
    if (!id) return;
    std::lock_guard<std::mutex> lock(checks().mutex);
    checks().switched[*id][type] = on;
}
int32_t check_range_count(ClrHandle self) {
    return area_count(self);
}
int32_t check_add_range(ClrHandle self, const VariantArg* area) {
    return add_area(self, area);
}
ClrHandle check_range(ClrHandle self, int32_t index) {
    return area_at(self, index);
}
void check_remove_range(ClrHandle self, int32_t index) {
    remove_area_at(self, index);
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_ErrorCheckOptions>(sheet_error_checks),
    logged<api::ErrorCheckOptionCollection::Add_000, checks_add>(),
    logged<api::ErrorCheckOption::IsErrorCheck_000, is_error_check>(),
    logged<api::ErrorCheckOption::SetErrorCheck_000, set_error_check>(),
    logged<api::ErrorCheckOption::GetCountOfRange_000, check_range_count>(),
    logged<api::ErrorCheckOption::AddRange_000, check_add_range>(),
    logged<api::ErrorCheckOption::GetRange_000, check_range>(),
    logged<api::ErrorCheckOption::RemoveRange_000, check_remove_range>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_release_hook(&forget);
        add_copy_hook(&copy_kept);
    }
} g_registrar;

}  // namespace
