/*
 * Works out which sheets of a workbook print, how many pages each takes and which cells fall on
 * each page, then gathers a page's texts or words the refusal of what an output cannot show.
 * Layers above plug in readers kept here as state shared by the whole process, so they must be set
 * before pages are asked for. sheet_pages joins the page reader's answer with the used range and
 * the manual breaks, and its SheetPages feeds page_areas and picture_refusal. Texts are fetched
 * page by page, after a check for content that no output draws.
 */
#include "printed_pages.h"

#include <atomic>
#include <set>

#include "cell_names.h"
#include "errors.h"
#include "listeners.h"

namespace engine {
namespace {

// Null until set: sheet_pages then keeps the default page, while page_texts refuses the first cell
// holding a value.
std::atomic<PageReader> g_reader{nullptr};
std::atomic<TextReader> g_text_reader{nullptr};

Listeners<DrawingReader> drawing_readers;  // filled by static registrars
struct ContentReading {
    ContentOrder order;
    ContentReader read;
};
Listeners<ContentReading> content_readers;
constexpr CellArea kWholeSheet{0, 0, kMaxRow, kMaxColumn};

// The first family with something to say wins, so a sheet holding several kinds of drawing is
// named by one of them.
std::string drawn_on(const Worksheet& sheet) {
    for (DrawingReader reader : drawing_readers) {
        std::string drawn = reader(sheet);
        if (!drawn.empty()) return drawn;
    }
    return {};
}

// The parts that the breaks inside (first, last] cut that span into; a
// break twice at one place cuts once.
int32_t parts(const std::vector<int32_t>& breaks, int32_t first, int32_t last) {
    // A break at `first` cuts nothing, as a page starts there anyway, while one at `last` leaves
    // that line alone on a page. Breaks {5, 5, 9, 12} over 2..9 keep 5 and 9 and give 3 parts.
    std::set<int32_t> inside;
    for (int32_t at : breaks)
        if (at > first && at <= last) inside.insert(at);
    return static_cast<int32_t>(inside.size()) + 1;
}

// Where each part starts: `first`, then every break inside (first, last].
std::vector<int32_t> starts(const std::vector<int32_t>& breaks, int32_t first, int32_t last) {
    // The set also sorts: page_areas ends each part one line before the next start, so the starts
    // must ascend whatever order the breaks came in.
    std::set<int32_t> inside{first};
    for (int32_t at : breaks)
        if (at > first && at <= last) inside.insert(at);
    return {inside.begin(), inside.end()};
}

std::string cell_of(const Worksheet& sheet, int32_t row, int32_t column) {
    return "the value of cell " + cell_index_to_name(row, column) + " on " + sheet.name();
}

}  // namespace

void set_page_reader(PageReader reader) { g_reader.store(reader); }

void add_drawing_reader(DrawingReader reader) { drawing_readers.add(reader); }

void add_content_reader(ContentOrder order, ContentReader reader) { content_readers.add({order, reader}); }

std::string cell_on(const Worksheet& sheet, int32_t row, int32_t column) {
    return "cell " + cell_index_to_name(row, column) + " on " + sheet.name();
}

std::optional<Undrawn> undrawn_content(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page) {
    // The list is walked once for each order value, so the order holds without sorting it; the
    // first finding ends the search.
    for (int order = 0; order < int(ContentOrder::Count); ++order)
        for (const ContentReading& reader : content_readers)
            if (reader.order == ContentOrder(order))
                if (std::optional<Undrawn> found = reader.read(sheet, area, page)) return found;
    return std::nullopt;
}

SheetPages sheet_pages(const WorksheetPtr& sheet, const PrintedOutput& output) {
    const PageReader reader = g_reader.load();
    SheetPages out{sheet, reader ? reader(*sheet, output) : PrintedPage{}, 0, {}};
    // A hidden sheet leaves with a count of 0 and its drawings and content unread.
    if (!out.page.printed) return out;
    out.drawn = drawn_on(*sheet);
    const std::optional<CellArea> used = sheet->vevad().used_range();
    // Set before any content reader is called, since those readers and picture_refusal tell from
    // it whether the sheet holds a value.
    out.page.used = used;
    if (!used) {
        // A spreadsheet prints a page for a sheet whose cells' styles draw, though they hold no value.
        if (out.drawn.empty()) out.undrawn = undrawn_content(sheet, kWholeSheet, out.page);
        // Content that cannot be drawn still earns the sheet its page; it is kept in `undrawn`
        // here rather than raised, so the refusal is left to later.
        out.count = output.blank_pages || !out.drawn.empty() || out.undrawn ? 1 : 0;
        return out;
    }
    // Breaks across and down form a grid: one row break and two column breaks inside the used
    // range give 2 * 3 = 6 pages.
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

std::vector<CellArea> page_areas(const SheetPages& pages) {
    std::vector<CellArea> out;
    // The used range is read from the sheet again, so the areas agree with pages.count as long as
    // the cells have not changed since sheet_pages. A page printed just for a drawing or as a
    // blank has no area.
    const std::optional<CellArea> used = pages.count > 0 ? pages.sheet->vevad().used_range() : std::nullopt;
    if (!used) return out;
    const std::vector<int32_t> rows = starts(pages.page.row_breaks, used->start_row, used->end_row);
    const std::vector<int32_t> columns = starts(pages.page.column_breaks, used->start_column, used->end_column);
    // Columns are the outer loop, which gives the order down, then over. With rows 0..19 and a
    // break at 10, the parts are 0..9 and 10..19.
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < rows.size(); ++r)
            out.push_back(CellArea{rows[r], columns[c], r + 1 < rows.size() ? rows[r + 1] - 1 : used->end_row,
                                   c + 1 < columns.size() ? columns[c + 1] - 1 : used->end_column});
    return out;
}

void set_text_reader(TextReader reader) { g_text_reader.store(reader); }

std::vector<PlacedText> page_texts(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page,
                                   const PrintedOutput& output) {
    // Asked before the text reader, so a page with such content fails before any text is placed.
    if (const std::optional<Undrawn> undrawn = undrawn_content(sheet, area, page))
        refuse_unprinted(output, undrawn->what, undrawn->why.c_str());
    const TextReader reader = g_text_reader.load();
    if (reader) return reader(sheet, area, page, output);
    for (const auto& [key, data] : sheet->vevad().cells())
        if (area.contains(key.first, key.second) && !data.empty())
            refuse_unprinted(output, cell_of(*sheet, key.first, key.second), "no reader says how the cell shows itself");
    return {};
}

std::string unprinted_message(const PrintedOutput& output, const std::string& what, const char* why) {
    return std::string("The stand-in's ") + output.member + " does not print " + what + ": " + why + ".";
}

void refuse_unprinted(const PrintedOutput& output, const std::string& what, const char* why) {
    fail(exception_types::kNotSupported, unprinted_message(output, what, why));
}

std::string picture_refusal(const SheetPages& pages, const CellArea* area, const PrintedOutput& output) {
    constexpr char kNoPixels[] = "the engine draws nothing into pixels";
    if (!pages.drawn.empty())
        return unprinted_message(output, pages.drawn + " on " + pages.sheet->name() + " into a picture", kNoPixels);
    // For a sheet without values sheet_pages has already asked the content readers, and its answer
    // is reused.
    const std::optional<Undrawn> undrawn =
        pages.page.used ? undrawn_content(pages.sheet, area ? *area : kWholeSheet, pages.page) : pages.undrawn;
    if (undrawn) return unprinted_message(output, undrawn->what + " into a picture", undrawn->why.c_str());
    // Keys are (row, column) pairs, so for B2:C3 the walk starts at B2 and runs to the end of row
    // 3, also meeting D2 and A3; contains() passes over those.
    const CellMap& cells = pages.sheet->vevad().cells();
    // Cells are kept in row order: only the rows of the page are walked.
    for (auto it = area ? cells.lower_bound({area->start_row, area->start_column}) : cells.begin();
         it != cells.end() && (!area || it->first.first <= area->end_row); ++it)
        if ((!area || area->contains(it->first.first, it->first.second)) && !it->second.empty())
            return unprinted_message(output, cell_of(*pages.sheet, it->first.first, it->first.second) + " into a picture",
                                     kNoPixels);
    return {};
}

void check_some_page(int32_t pages) {
    if (pages <= 0)
        fail(exception_types::kInvalidOperation,
             "There is no page to print: the sheets printed are hidden or hold nothing, and blank pages were not asked for.");
}

}  // namespace engine
