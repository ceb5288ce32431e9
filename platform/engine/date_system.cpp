#include "date_system.h"

#include "workbook.h"

namespace engine {

bool uses_1904_dates(const Workbook* book) { return book && book->date1904(); }
bool uses_1904_dates(const Worksheet& sheet) { return uses_1904_dates(sheet.workbook()); }

double serial_of(const Workbook* book, DateTime value) { return date_time_to_serial(value, uses_1904_dates(book)); }
DateTime date_time_of(const Workbook* book, double serial) { return serial_to_date_time(serial, uses_1904_dates(book)); }

}  // namespace engine
