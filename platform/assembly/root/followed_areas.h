// What a sheet keeps in its collections over areas of its cells
// (conditional formats, validation rules, edit ranges, cell watches) stays
// on those cells, all by one road (rule_area_moves.cpp): the areas move,
// grow and shrink with lines and cell shifts and go with cut and paste, an
// element whose areas all went leaves its collection, and a shift or move
// that would split an area is refused before anything changes. Otherwise a
// protected sheet would let users edit cells its ranges never named, and a
// rule would judge cells it was never given.
#pragma once

#include <cstdint>
#include <vector>

#include "../../engine/cell_area.h"

namespace standin {

// One kind of such element, as the road reaches it: each family's own file
// defines its record and registers it.
struct AreaFamily {
    const char* member;  // the sheet getter whose collection holds the elements
    const char* type;    // that collection's .NET type
    const char* called;  // one of them in a refusal, with its article: "a validation rule"
    // An element's areas as it keeps them, and its areas set anew once they
    // moved; none when all of them went, as the element leaves its
    // collection.
    std::vector<engine::CellArea> (*areas)(uint64_t element);
    void (*place)(uint64_t element, const std::vector<engine::CellArea>& areas);
};

// Puts the family on the road; once, from its registrar.
void follow_cells(const AreaFamily& family);

}  // namespace standin
