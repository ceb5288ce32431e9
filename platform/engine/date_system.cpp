/*
 * Answers whether dates count from 1904; without a workbook they do not.
 */
#include "date_system.h"

#include "workbook.h"

namespace engine {

bool uses_1904_dates(const Workbook* book) { return book && book->date1904(); }
bool uses_1904_dates(const Worksheet& sheet) { return uses_1904_dates(sheet.workbook()); }

}  // namespace engine
