// What the load and save options tell the engine: the workbook's loads and
// saves read their format, separator, encoding and quoting from them.
#pragma once

#include "../engine/text_options.h"
#include "standin.h"

namespace standin {

// The settings of a load-options object; defaults for a null handle. The
// second answer says whether they ask for anything the engine's own format
// guess would not do (a named format, a separator, an encoding).
engine::TextLoadOptions text_load_options(ClrHandle options, bool& steers);
// The settings of a save-options object; defaults for a null handle.
engine::TextSaveOptions text_save_options(ClrHandle options);

}  // namespace standin
