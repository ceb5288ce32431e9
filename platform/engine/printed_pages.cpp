#include "printed_pages.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<PageReader> g_reader{nullptr};

}  // namespace

void set_page_reader(PageReader reader) { g_reader.store(reader); }

PrintedPage printed_page(const Worksheet& sheet) {
    const PageReader reader = g_reader.load();
    return reader ? reader(sheet) : PrintedPage{};
}

std::vector<std::pair<WorksheetPtr, PrintedPage>> printed_sheets(const Workbook& workbook) {
    std::vector<std::pair<WorksheetPtr, PrintedPage>> out;
    const WorksheetCollection& sheets = workbook.worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i) {
        WorksheetPtr sheet = sheets.get(i);
        const PrintedPage page = printed_page(*sheet);
        if (page.printed) out.emplace_back(std::move(sheet), page);
    }
    return out;
}

}  // namespace engine
