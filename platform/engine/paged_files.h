// The save formats that write a workbook's pages rather than its cells.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Workbook;

namespace paged {
inline constexpr int32_t kPdf = 13;
inline constexpr int32_t kTiff = 21;
inline constexpr int32_t kJpg = 261;
inline constexpr int32_t kPng = 262;
}  // namespace paged

bool paged_format(int32_t format);
// The file of a paged format (paged_format(format) holds).
std::string paged_bytes(const Workbook& workbook, int32_t format);

}  // namespace engine
