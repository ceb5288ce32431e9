// A workbook saved as pages: a PDF with one page per sheet, each naming its
// sheet, a TIFF with one white page per sheet, or the active sheet's page as
// one white PNG or JPEG picture. Pages are US letter at 96 dots an inch.
#include "paged_files.h"

#include <vector>

#include "picture_files.h"
#include "workbook.h"

namespace engine {
namespace {

constexpr int32_t kPageWidth = 816, kPageHeight = 1056;

std::string pdf_of(const Workbook& workbook) {
    std::vector<PdfPage> pages;
    const WorksheetCollection& sheets = workbook.worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i) {
        PdfPage page;
        page.title = sheets.get(i)->name();
        pages.push_back(page);
    }
    return pdf_document(pages);
}

}  // namespace

bool paged_format(int32_t format) {
    return format == formats::kPdf || format == formats::kTiff || format == formats::kJpg || format == formats::kPng;
}

std::string paged_bytes(const Workbook& workbook, int32_t format) {
    switch (format) {
        case formats::kPdf: return pdf_of(workbook);
        case formats::kTiff: return white_tiff(kPageWidth, kPageHeight, workbook.worksheets().count());
        case formats::kJpg: return white_jpeg(kPageWidth, kPageHeight);
        default: return white_png(kPageWidth, kPageHeight);
    }
}

}  // namespace engine
