// The names copies of sheets take: "<name> (2)", "<name> (3)", ..., the
// first that no sheet has in any case, the name cut (never its suffix) to
// keep within the length of a sheet name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

// Names copies against a set of taken names: each cut of a name remembers
// the first of its numbers not yet found taken, so that copies of one sheet,
// or of names alike in their first characters, look past each other's
// numbers once, not once a copy. The record lives as long as the set: told
// of every name the set lets go, it never skips a free number.
class CopyNamer {
public:
    // `taken`: whether a name, as upper_case folds it, is a sheet's.
    explicit CopyNamer(std::function<bool(const std::string& folded)> taken) : taken_(std::move(taken)) {}

    // The first free name for a copy of `base`, of a set of `taken_count`
    // names. A caller that does not take it, a refused copy, leaves the
    // record right: the name is tried first next time.
    std::string name_for(const std::string& base, size_t taken_count);
    // The set let `name` go (a sheet removed or renamed): its number is
    // free again for its cut.
    void freed(const std::string& name);
    // The set let every name go.
    void forget() { next_.clear(); }

private:
    std::function<bool(const std::string&)> taken_;
    // The first number each cut has yet to try, by the digits of its
    // suffix and the cut as upper_case folds it.
    std::unordered_map<std::string, int64_t> next_;
};

}  // namespace engine
