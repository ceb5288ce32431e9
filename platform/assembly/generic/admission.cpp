// The admission of elements into the lists of the admitting families: the
// registered checks, the holder of every admitted element, and the one check
// every road into such a list runs.
#include "admission.h"

#include <map>
#include <mutex>

namespace standin {

namespace {

struct Admissions {
    std::mutex mutex;
    std::map<std::string, Admission> checks;  // .NET collection type name
    std::map<uint64_t, uint64_t> holders;     // element identity: its admitting collection
};
// Never destroyed: collections may be released from exit-time destructors.
Admissions& admissions() {
    static auto* a = new Admissions;
    return *a;
}

}  // namespace

void register_admission(const char* collection_type, Admission check) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().checks[collection_type] = check;
}

bool admission_of(const std::string& collection_type, Admission& check) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().checks.find(collection_type);
    if (found == admissions().checks.end()) return false;
    check = found->second;
    return true;
}

bool admits(const std::string& collection_type) {
    Admission check = nullptr;
    return admission_of(collection_type, check);
}

uint64_t holder_of(uint64_t element) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().holders.find(element);
    return found == admissions().holders.end() ? 0 : found->second;
}

void hold(uint64_t element, uint64_t collection) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().holders[element] = collection;
}

void release_hold(uint64_t element, uint64_t collection) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto held = admissions().holders.find(element);
    if (held != admissions().holders.end() && held->second == collection) admissions().holders.erase(held);
}

void forget_holder(uint64_t element) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().holders.erase(element);
}

// An element stands in one list, once; then the family's own check.
void admit(const ElementList& list, uint64_t collection, const ClrObject& element, int32_t replacing,
           bool stands_here, Admission check) {
    if (stands_here)
        engine::fail(engine::exception_types::kInvalidOperation,
                     "The " + element.type_name + " stands in this collection already; an element stands in one place only.");
    const uint64_t holder = holder_of(element.id);
    if (holder && holder != collection)
        engine::fail(engine::exception_types::kInvalidOperation,
                     "The " + element.type_name + " belongs to another collection; add a new one to this collection instead.");
    if (check) check(list, collection, element, replacing);
}

}  // namespace standin
