// Whether two identities keep the same state: what a copy into another
// workbook asks before it lets a style of one workbook stand for the
// other's style of that name.
#include "state_compare.h"
#include "value_store.h"

#include <set>

namespace standin {

using namespace store;

namespace {

using Values = std::map<std::pair<uint64_t, std::string>, Stored>;

// What one identity keeps, a behaviour's private slots aside; 0 keeps nothing.
std::map<std::string, const Stored*> kept_by(const Values& values, uint64_t id) {
    std::map<std::string, const Stored*> out;
    if (!id) return out;
    for (auto it = values.lower_bound({id, std::string()}); it != values.end() && it->first.first == id; ++it)
        if (!it->first.second.empty() && it->first.second[0] != '#') out[it->first.second] = &it->second;
    return out;
}

uint64_t child_of(const Stored& s) { return s.child == UINT64_MAX ? 0 : s.child; }

// A child made on a first read and never changed keeps what no child keeps,
// so the two compare by what they hold rather than by whether one was read.
bool same_tree(const Values& values, uint64_t a, uint64_t b, std::set<std::pair<uint64_t, uint64_t>>& seen) {
    if (a == b || !seen.insert({a, b}).second) return true;
    static const Stored kUnset;
    const std::map<std::string, const Stored*> left = kept_by(values, a), right = kept_by(values, b);
    std::set<std::string> properties;
    for (const auto& [name, stored] : left) properties.insert(name);
    for (const auto& [name, stored] : right) properties.insert(name);
    for (const std::string& name : properties) {
        auto l = left.find(name), r = right.find(name);
        const Stored& x = l == left.end() ? kUnset : *l->second;
        const Stored& y = r == right.end() ? kUnset : *r->second;
        const bool same = x.integer == y.integer && x.real == y.real && x.null_text == y.null_text && x.text == y.text &&
                          x.object == y.object && x.net_object == y.net_object && x.record == y.record &&
                          x.null_bytes == y.null_bytes && x.bytes == y.bytes && x.array == y.array &&
                          x.color.argb == y.color.argb && x.color.known_color == y.color.known_color &&
                          x.color.is_empty == y.color.is_empty;
        if (!same || !same_tree(values, child_of(x), child_of(y), seen)) return false;
    }
    return true;
}

}  // namespace

bool same_state(uint64_t a, uint64_t b) {
    std::lock_guard<std::mutex> lock(world().mutex);
    std::set<std::pair<uint64_t, uint64_t>> seen;
    return same_tree(world().values, a, b, seen);
}

}  // namespace standin
