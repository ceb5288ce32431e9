// A workbook saved as pages: a PDF with the pages of every printed sheet,
// each naming its sheet, a TIFF with one white picture per page, or the
// active sheet's first page as one white PNG or JPEG picture. Hidden sheets
// are not printed, nor, unless the output asks for blank pages, sheets
// without a cell; each page has its sheet's paper and orientation
// (printed_pages.h), at 96 dots an inch in pictures.
#include "paged_files.h"

#include <vector>

#include "errors.h"
#include "picture_files.h"
#include "workbook.h"

namespace engine {
namespace {

constexpr double kPointsPerInch = 72, kDotsPerInch = 96;

std::string pdf_of(const Workbook& workbook, const PrintedOutput& output, const std::string& producer) {
    std::vector<PdfPage> pages;
    for (const SheetPages& printed : printed_sheets(workbook, output)) {
        PdfPage page;
        page.width = printed.page.width_inches * kPointsPerInch;
        page.height = printed.page.height_inches * kPointsPerInch;
        page.title = printed.sheet->name();
        pages.insert(pages.end(), static_cast<size_t>(printed.count), page);
    }
    check_some_page(static_cast<int32_t>(pages.size()));
    return pdf_document(pages, producer);
}

PictureSize pixels_of(const PrintedPage& page) {
    return {picture_side(page.width_inches * kDotsPerInch), picture_side(page.height_inches * kDotsPerInch)};
}

std::string tiff_of(const Workbook& workbook, const PrintedOutput& output) {
    std::vector<PictureSize> pages;
    for (const SheetPages& printed : printed_sheets(workbook, output))
        pages.insert(pages.end(), static_cast<size_t>(printed.count), pixels_of(printed.page));
    check_some_page(static_cast<int32_t>(pages.size()));
    return white_tiff(pages);
}

}  // namespace

bool paged_format(int32_t format) {
    return format == formats::kPdf || format == formats::kTiff || format == formats::kJpg || format == formats::kPng;
}

std::string paged_bytes(const Workbook& workbook, int32_t format, const PrintedOutput& output,
                        const std::string& producer) {
    if (format == formats::kPdf) return pdf_of(workbook, output, producer);
    if (format == formats::kTiff) return tiff_of(workbook, output);
    const WorksheetCollection& sheets = workbook.worksheets();
    const SheetPages active = sheet_pages(sheets.get(sheets.active_sheet_index()), output);
    check_some_page(active.count);
    const PictureSize size = pixels_of(active.page);
    return format == formats::kJpg ? white_jpeg(size.width, size.height) : white_png(size.width, size.height);
}

}  // namespace engine
