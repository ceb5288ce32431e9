#include "generic_callbacks.h"

#include "../runtime/abi/records.h"

namespace {

// List readers first, then sequence readers. Until the typed element
// readers exist every entry is null, which .NET treats as unavailable.
const void* m_pygn_element_readers[ZVX_GENERIC_TABLE_SIZE][1] = {};

const void* const* make_generic_table() {
    static const void* table[ZVX_GENERIC_TABLE_SIZE];
    for (int i = 0; i < ZVX_GENERIC_TABLE_SIZE; ++i) table[i] = m_pygn_element_readers[i];
    return table;
}

}  // namespace

extern "C" const void* const* get_all_pygn_generic_callbacks() {
    static const void* const* table = make_generic_table();
    return table;
}
