// What the slicers and timelines read of a pivot table the stand-in built
// (pivot_area_fields.cpp): its base fields and the items of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PivotBaseField {
    std::string name;
    std::vector<std::u16string> items;  // their names, in order
    std::vector<uint64_t> item_ids;     // the identities of those items
};

// False when `table` is no pivot table the stand-in built.
bool pivot_base_fields(uint64_t table, std::vector<PivotBaseField>& out);
// The base index of a field object of that table; -1 for any other object.
int32_t pivot_field_index(uint64_t table, uint64_t field);

}  // namespace standin
