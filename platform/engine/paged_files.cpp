// A workbook saved as pages: a PDF with one page per printed sheet, each
// naming its sheet, a TIFF with one white page per printed sheet, or the
// active sheet's page as one white PNG or JPEG picture. Hidden sheets are
// not printed; each page has its sheet's paper and orientation
// (printed_pages.h), at 96 dots an inch in pictures.
#include "paged_files.h"

#include <vector>

#include "errors.h"
#include "picture_files.h"
#include "printed_pages.h"
#include "workbook.h"

namespace engine {
namespace {

constexpr double kPointsPerInch = 72, kDotsPerInch = 96;

std::string pdf_of(const Workbook& workbook, const std::string& producer) {
    std::vector<PdfPage> pages;
    for (const auto& [sheet, printed] : printed_sheets(workbook)) {
        PdfPage page;
        page.width = printed.width_inches * kPointsPerInch;
        page.height = printed.height_inches * kPointsPerInch;
        page.title = sheet->name();
        pages.push_back(page);
    }
    return pdf_document(pages, producer);
}

PictureSize pixels_of(const PrintedPage& page) {
    return {picture_side(page.width_inches * kDotsPerInch), picture_side(page.height_inches * kDotsPerInch)};
}

std::string tiff_of(const Workbook& workbook) {
    std::vector<PictureSize> pages;
    for (const auto& printed : printed_sheets(workbook)) pages.push_back(pixels_of(printed.second));
    return white_tiff(pages);
}

}  // namespace

bool paged_format(int32_t format) {
    return format == formats::kPdf || format == formats::kTiff || format == formats::kJpg || format == formats::kPng;
}

std::string paged_bytes(const Workbook& workbook, int32_t format, const std::string& producer) {
    if (format == formats::kPdf) return pdf_of(workbook, producer);
    if (format == formats::kTiff) return tiff_of(workbook);
    const PictureSize size = pixels_of(printed_page(*workbook.worksheets().get(workbook.worksheets().active_sheet_index())));
    return format == formats::kJpg ? white_jpeg(size.width, size.height) : white_png(size.width, size.height);
}

}  // namespace engine
