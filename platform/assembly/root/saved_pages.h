// What a workbook saved as pages prints (engine/printed_pages.h).
#pragma once

#include "../binding/binding.h"
#include "../../engine/printed_pages.h"

namespace standin {

// For a save with these options (null for none): the page settings every
// save of pages honours, and the options' own choice of blank pages.
engine::PrintedOutput saved_pages(ClrHandle options);

}  // namespace standin
