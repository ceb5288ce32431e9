// What the load and save options tell the engine: the workbook's loads and
// saves read their format, separator, encoding and quoting from them.
#pragma once

#include "../../engine/workbook_io.h"
#include "../binding/standin.h"

namespace standin {

// False, with a NotSupportedException raised that names the setting, when
// the options (null: none) hold a setting the engine's text loads and saves
// do not do, set away from its default; the load or save then does nothing.
bool options_honoured(ClrHandle options);
// The settings of a load-options object; defaults for a null handle.
engine::TextLoadOptions text_load_options(ClrHandle options);
// The settings of a save-options object; defaults for a null handle.
engine::TextSaveOptions text_save_options(ClrHandle options);

}  // namespace standin
