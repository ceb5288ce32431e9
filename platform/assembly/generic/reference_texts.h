// The text properties that hold a reference to cells, as the API
// descriptions declare them (api/generic/reference_texts.tab): every edit of
// the sheets they name rewrites them as it rewrites a cell's formula.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace standin {

// How a declared text is read: as a cell's formula reads its references, as
// a block of cells (A1 or R1C1), or as a block only where it is written as
// a formula ("=Data!B1"), any other text being a name of its own.
enum class ReferenceForm { formula, block, named_block };

struct ReferenceText {
    const char* type;      // .NET full name
    const char* property;  // .NET name, which the stand-in keeps it under
    ReferenceForm form;
};
void register_reference_texts(const ReferenceText* texts, size_t count);
// Each declared property name once, its first declaration standing for
// all (the descriptions hold a name to one form), for a copy of state,
// which knows no type.
const std::vector<ReferenceText>& reference_properties();
// Those of one type (.NET full name).
std::vector<ReferenceText> reference_texts_of(const std::string& type);
// Whether `text`, kept under a declared property, names cells.
bool names_cells(const ReferenceText& declared, const std::u16string& text);

}  // namespace standin
