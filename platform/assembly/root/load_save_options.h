// What the load and save options tell the engine: the workbook's loads and
// saves read their format, separator, encoding and quoting from them.
#pragma once

#include <string>
#include <vector>

#include "../../engine/workbook_io.h"
#include "../binding/standin.h"

namespace standin {

// The properties of the load and save options that the workbook's loads
// and saves honour (options_taken.h); the binding refuses any other one set
// away from what a new object reads, and the load or save does nothing.
const std::vector<std::string>& load_honoured();
const std::vector<std::string>& save_honoured();
// The settings of a load-options object; defaults for a null handle.
engine::TextLoadOptions text_load_options(ClrHandle options);
// The settings of a save-options object; defaults for a null handle.
engine::TextSaveOptions text_save_options(ClrHandle options);

}  // namespace standin
