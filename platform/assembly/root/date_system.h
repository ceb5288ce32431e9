// Which date system a workbook's serial numbers follow, as its settings say.
#pragma once

#include <memory>

#include "../../engine/workbook.h"

namespace standin {

// True when the workbook's settings ask for the 1904 date system; a
// workbook whose settings were never read keeps the 1900 one.
bool uses_1904_dates(const std::shared_ptr<engine::Workbook>& book);

}  // namespace standin
