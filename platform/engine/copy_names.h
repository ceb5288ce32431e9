// The names copies of sheets take: "<name> (2)", "<name> (3)", ..., the
// first that no sheet has in any case, the name cut (never its suffix) to
// keep within the length of a sheet name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

// Names copies against a set of taken names that only grows while the
// namer lives: each cut of a name remembers where its numbers were last
// found taken, so that copies whose names share a cut (long names alike in
// their first characters) look past each other's numbers once, not once a
// copy.
class CopyNamer {
public:
    // `taken`: whether a name, as upper_case folds it, is a sheet's.
    explicit CopyNamer(std::function<bool(const std::string& folded)> taken) : taken_(std::move(taken)) {}

    // The first free name for a copy of `base`; the caller takes it before
    // asking for the next.
    std::string name_for(const std::string& base);

private:
    std::function<bool(const std::string&)> taken_;
    // The first number each cut has yet to try, by the digits of its
    // suffix and the cut as upper_case folds it.
    std::unordered_map<std::string, int64_t> next_;
};

}  // namespace engine
