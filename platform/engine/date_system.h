// The date system of a workbook, the one setting that every conversion
// between a serial number and a date or time of its cells reads: 1900, or
// 1904 when the workbook says so. A sheet of no workbook counts from 1900.
#pragma once

#include "date_time.h"

namespace engine {

class Workbook;
class Worksheet;

bool uses_1904_dates(const Workbook* book);
bool uses_1904_dates(const Worksheet& sheet);

// The serial of a date-time in the workbook's system, and the date-time of a
// serial; what parsers and imports call to turn a date into a cell's number
// and back.
double serial_of(const Workbook* book, DateTime value);
DateTime date_time_of(const Workbook* book, double serial);

}  // namespace engine
