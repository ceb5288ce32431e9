#include "printed_pages.h"

#include <atomic>
#include <mutex>
#include <set>

#include "errors.h"

namespace engine {
namespace {

std::atomic<PageReader> g_reader{nullptr};

struct DrawingReaders {
    std::mutex mutex;
    std::vector<DrawingReader> all;
};
DrawingReaders& drawing_readers() {
    static auto* kept = new DrawingReaders;  // filled while the units load, read until exit
    return *kept;
}

bool drawn_on(const Worksheet& sheet) {
    std::vector<DrawingReader> readers;
    {
        std::lock_guard<std::mutex> lock(drawing_readers().mutex);
        readers = drawing_readers().all;
    }
    for (DrawingReader reader : readers)
        if (reader(sheet)) return true;
    return false;
}

// The parts that the breaks inside (first, last] cut that span into; a
// break twice at one place cuts once.
int32_t parts(const std::vector<int32_t>& breaks, int32_t first, int32_t last) {
    std::set<int32_t> inside;
    for (int32_t at : breaks)
        if (at > first && at <= last) inside.insert(at);
    return static_cast<int32_t>(inside.size()) + 1;
}

}  // namespace

void set_page_reader(PageReader reader) { g_reader.store(reader); }

void add_drawing_reader(DrawingReader reader) {
    std::lock_guard<std::mutex> lock(drawing_readers().mutex);
    drawing_readers().all.push_back(reader);
}

SheetPages sheet_pages(const WorksheetPtr& sheet, const PrintedOutput& output) {
    const PageReader reader = g_reader.load();
    SheetPages out{sheet, reader ? reader(*sheet, output) : PrintedPage{}, 0};
    if (!out.page.printed) return out;
    const std::optional<CellArea> used = sheet->vevad().used_range();
    if (!used) {
        out.count = output.blank_pages || drawn_on(*sheet) ? 1 : 0;
        return out;
    }
    out.count = parts(out.page.row_breaks, used->start_row, used->end_row) *
                parts(out.page.column_breaks, used->start_column, used->end_column);
    return out;
}

std::vector<SheetPages> printed_sheets(const Workbook& workbook, const PrintedOutput& output) {
    std::vector<SheetPages> out;
    const WorksheetCollection& sheets = workbook.worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i) {
        SheetPages pages = sheet_pages(sheets.get(i), output);
        if (pages.count > 0) out.push_back(std::move(pages));
    }
    return out;
}

void check_some_page(int32_t pages) {
    if (pages <= 0)
        fail(exception_types::kInvalidOperation,
             "There is no page to print: the sheets printed are hidden or hold nothing, and blank pages were not asked for.");
}

}  // namespace engine
