// The admission of elements into the lists whose elements the stand-in
// holds: the families' own checks, the holder of every admitted element,
// and the one check every road into such a list runs.
#include "admission.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace standin {

namespace {

struct Holder {
    uint64_t collection = 0;  // or what holds the element apart from every list
    std::string type;
    bool apart = false;
};
struct Admissions {
    std::mutex mutex;
    std::map<std::string, Admission> checks;  // .NET collection type name
    std::map<std::string, Membership> observers;
    std::map<uint64_t, Holder> holders;       // element identity: its admitting collection
    std::map<uint64_t, std::string> left;     // element identity that stands in none: the type of the last it left
};
// Never destroyed: collections may be released from exit-time destructors.
Admissions& admissions() {
    static auto* a = new Admissions;
    return *a;
}

std::atomic<KeyCheck> g_key_check{nullptr};

}  // namespace

void register_admission(const char* collection_type, Admission check) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().checks[collection_type] = check;
}

void register_membership(const char* collection_type, Membership observer) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().observers[collection_type] = observer;
}

Membership membership_of(const std::string& collection_type) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().observers.find(collection_type);
    return found == admissions().observers.end() ? nullptr : found->second;
}

bool admission_of(const std::string& collection_type, Admission& check) {
    const ListRule* rule = list_rule(collection_type);
    if (rule && rule->twins) return false;
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().checks.find(collection_type);
    check = found == admissions().checks.end() ? nullptr : found->second;
    return true;
}

bool admits(const std::string& collection_type) {
    Admission check = nullptr;
    return admission_of(collection_type, check);
}

uint64_t holder_of(uint64_t element) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().holders.find(element);
    return found == admissions().holders.end() ? 0 : found->second.collection;
}

std::string holder_type(uint64_t element) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().holders.find(element);
    return found == admissions().holders.end() ? std::string() : found->second.type;
}

uint64_t holder_of_type(uint64_t element, const std::string& type) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto found = admissions().holders.find(element);
    return found == admissions().holders.end() || found->second.type != type ? 0 : found->second.collection;
}

void hold(uint64_t element, uint64_t collection, const std::string& collection_type) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().holders[element] = Holder{collection, collection_type};
    admissions().left.erase(element);
}

void hold_apart(uint64_t element, uint64_t holder, const std::string& holder_type) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().holders[element] = Holder{holder, holder_type, true};
    admissions().left.erase(element);
}

void release_hold(uint64_t element, uint64_t collection) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    auto held = admissions().holders.find(element);
    if (held == admissions().holders.end() || held->second.collection != collection) return;
    if (written_noun(held->second.type)) admissions().left[element] = held->second.type;
    admissions().holders.erase(held);
}

void forget_holder(uint64_t element) {
    std::lock_guard<std::mutex> lock(admissions().mutex);
    admissions().holders.erase(element);
    admissions().left.erase(element);
}

void check_still_placed(uint64_t element) {
    std::string type;
    {
        std::lock_guard<std::mutex> lock(admissions().mutex);
        auto found = admissions().left.find(element);
        if (found == admissions().left.end()) return;
        type = found->second;
    }
    std::string noun = written_noun(type);
    if (!noun.empty() && noun[0] >= 'a' && noun[0] <= 'z') noun[0] = char(noun[0] - 'a' + 'A');
    engine::fail(engine::exception_types::kInvalidOperation, noun + " is no longer on its sheet.");
}

void set_key_check(KeyCheck check) { g_key_check.store(check); }

namespace {

[[noreturn]] void refuse_standing(const ClrObject& element) {
    engine::fail(engine::exception_types::kInvalidOperation,
                 "The " + element.type_name + " stands in this collection already; an element stands in one place only.");
}

// An element another list holds, or what holds it apart from every list,
// comes into this one by no road.
void refuse_held(const ClrObject& element, uint64_t collection) {
    Holder holder;
    {
        std::lock_guard<std::mutex> lock(admissions().mutex);
        auto found = admissions().holders.find(element.id);
        if (found != admissions().holders.end()) holder = found->second;
    }
    if (!holder.collection || holder.collection == collection) return;
    if (holder.apart)
        engine::fail(engine::exception_types::kInvalidOperation, "The " + element.type_name + " belongs to a " + holder.type +
                                                                     "; take it out of there before adding it to a collection.");
    engine::fail(engine::exception_types::kInvalidOperation,
                 "The " + element.type_name + " belongs to another collection; add a new one to this collection instead.");
}

// The family's own check, which words the refusal of a key it keeps
// itself; then the declared key.
void check_family(const ElementList& list, uint64_t collection, const std::string& collection_type, const ClrObject& element,
                  int32_t replacing, Admission check) {
    if (check) check(list, collection, element, replacing);
    const ListRule* rule = list_rule(collection_type);
    // A view takes only the engine's own edits, which name what they add apart
    // from what is there (a table's next free ColumnN), so its keys are held
    // where a script changes one, by a rename; checking each of a large
    // edit's new elements against all the others would make it quadratic.
    if (KeyCheck keys = g_key_check.load(); rule && rule->key[0] && !rule->view && keys)
        keys(*rule, list, element, replacing);
}

}  // namespace

// An element stands in one list, once; then the family's own checks.
void admit(const ElementList& list, uint64_t collection, const std::string& collection_type, const ClrObject& element,
           int32_t replacing, bool stands_here, Admission check) {
    if (stands_here) refuse_standing(element);
    refuse_held(element, collection);
    check_family(list, collection, collection_type, element, replacing, check);
}

// What its giver holds passes as the giver's own; the list's rule decides
// the rest as it does on every road in.
void check_given_back(const ElementList& list, uint64_t collection, const ClrObject& element, uint64_t giver) {
    const std::string type = list.collection_type();
    Admission check = nullptr;
    if (!admission_of(type, check)) return;
    if (list.position_of(element.id) >= 0) refuse_standing(element);
    if (holder_of(element.id) != giver) refuse_held(element, collection);
    check_family(list, collection, type, element, -1, check);
}

}  // namespace standin
