// The date system of a workbook, the one setting that every conversion
// between a serial number and a date or time of its cells reads: 1900, or
// 1904 when the workbook says so. A sheet of no workbook counts from 1900.
#pragma once


namespace engine {

class Workbook;
class Worksheet;

bool uses_1904_dates(const Workbook* book);
bool uses_1904_dates(const Worksheet& sheet);

}  // namespace engine
