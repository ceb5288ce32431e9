// The name a behaviour keeps a value of its own under, beside the properties
// of an object: a page size a renderer worked out, whether a sheet's type was
// ever set, a gradient given in one call. Such a value lives in the same
// store as the properties, so it goes with its identity and a copy of the
// identity carries it, but its name starts with a mark no .NET property name
// can hold, so it never reads or overwrites a property of the same object.
// A described property is kept under its key (kept<Key>, logged.h), never
// under a slot.
#pragma once

#include <cstddef>
#include <string>

namespace standin {

class PrivateSlot {
public:
    static constexpr char kMark = '#';

    template <size_t N>
    constexpr explicit PrivateSlot(const char (&name)[N]) : name_{} {
        static_assert(N > 1 && N < kCapacity, "a slot's name is short and not empty");
        name_[0] = kMark;
        for (size_t i = 0; i + 1 < N; ++i) name_[i + 1] = name[i];
    }

    constexpr const char* name() const { return name_; }
    // Where the store asks for a property's name.
    constexpr operator const char*() const { return name_; }

private:
    static constexpr size_t kCapacity = 32;
    char name_[kCapacity];
};

// One slot of many built while running, one per key: the style a workbook
// made n-th, the tags of one cell.
inline std::string keyed_slot(const PrivateSlot& slot, const std::string& key) { return std::string(slot.name()) + ' ' + key; }

}  // namespace standin
