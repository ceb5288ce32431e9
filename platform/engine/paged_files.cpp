// A workbook saved as pages: a PDF with the pages of every printed sheet,
// each showing its cells' texts at their places, a TIFF with one white
// picture per page, or the active sheet's first page as one white PNG or
// JPEG picture. Hidden sheets are not printed, nor, unless the output asks
// for blank pages, sheets without a cell; each page has its sheet's paper
// and orientation (printed_pages.h), at 96 dots an inch in pictures. What
// the engine cannot put on a page (a chart or shape, what a page would show
// beyond its cells' texts, a cell's text in a picture) is refused by name
// before a byte is written.
#include "paged_files.h"

#include <atomic>
#include <vector>

#include "errors.h"
#include "picture_files.h"
#include "workbook.h"

namespace engine {
namespace {

constexpr double kPointsPerInch = 72, kDotsPerInch = 96;
constexpr char kNoDrawing[] = "the engine lays out no chart or shape";

std::atomic<InformationReader> g_information{nullptr};

// A sheet's pages in a document: a blank one shows the sheet's name, as a
// page that stands for the sheet; the others the texts of their cells.
void add_pdf_pages(const SheetPages& printed, const PrintedOutput& output, std::vector<PdfPage>& pages) {
    if (!printed.drawn.empty()) refuse_unprinted(output, printed.drawn + " on " + printed.sheet->name(), kNoDrawing);
    PdfPage page;
    page.width = printed.page.width_inches * kPointsPerInch;
    page.height = printed.page.height_inches * kPointsPerInch;
    const std::vector<CellArea> areas = page_areas(printed);
    if (printed.undrawn) refuse_unprinted(output, printed.undrawn->what, printed.undrawn->why.c_str());
    if (areas.empty()) {
        page.title = printed.sheet->name();
        pages.insert(pages.end(), static_cast<size_t>(printed.count), page);
        return;
    }
    for (const CellArea& area : areas) {
        PdfPage filled = page;
        for (PlacedText& text : page_texts(printed.sheet, area, printed.page, output))
            filled.texts.push_back(PdfText{text.x, text.y, text.size, std::move(text.text)});
        pages.push_back(std::move(filled));
    }
}

std::string pdf_of(const Workbook& workbook, const PrintedOutput& output, const std::string& producer) {
    const std::vector<SheetPages> sheets = printed_sheets(workbook, output);  // every page setting checked first
    std::vector<PdfPage> pages;
    for (const SheetPages& printed : sheets) add_pdf_pages(printed, output, pages);
    check_some_page(static_cast<int32_t>(pages.size()));
    const InformationReader reader = g_information.load();
    PdfInformation information = reader ? reader(workbook) : PdfInformation{};
    information.producer = producer;
    return pdf_document(pages, information);
}

// A white picture shows a page only where the page holds nothing to draw.
void check_white(const SheetPages& printed, const CellArea* area, const PrintedOutput& output) {
    const std::string refused = picture_refusal(printed, area, output);
    if (!refused.empty()) fail(exception_types::kNotSupported, refused);
}

PictureSize pixels_of(const PrintedPage& page) {
    return {picture_side(page.width_inches * kDotsPerInch), picture_side(page.height_inches * kDotsPerInch)};
}

std::string tiff_of(const Workbook& workbook, const PrintedOutput& output) {
    const std::vector<SheetPages> sheets = printed_sheets(workbook, output);
    std::vector<PictureSize> pages;
    for (const SheetPages& printed : sheets) {
        check_white(printed, nullptr, output);
        pages.insert(pages.end(), static_cast<size_t>(printed.count), pixels_of(printed.page));
    }
    check_some_page(static_cast<int32_t>(pages.size()));
    return white_tiff(pages);
}

}  // namespace

void set_information_reader(InformationReader reader) { g_information.store(reader); }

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
    const std::vector<CellArea> areas = page_areas(active);
    check_white(active, areas.empty() ? nullptr : &areas.front(), output);
    const PictureSize size = pixels_of(active.page);
    return format == formats::kJpg ? white_jpeg(size.width, size.height) : white_png(size.width, size.height);
}

}  // namespace engine
