// A sheet leaves its workbook only where everything that refers to it can
// say so: what keeps references beside the cells (defined names, rules,
// validations, charts, sparklines, print settings) turns them into #REF!,
// as the engine does for the cells' formulas.
#pragma once

#include "../../engine/workbook.h"
#include "../adapter/engine_objects.h"

namespace standin {

// Refuses (an EngineError), before anything changes, the removal of `sheet`
// from `book` while a reference kept beside the cells of any sheet of it, or
// a defined name's, could not follow it.
void check_references_follow_removal(const BookPtr& book, const engine::Worksheet& sheet);

}  // namespace standin
