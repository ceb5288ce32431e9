/*
 * Turns a reference text into cells plus the sheet they lie on, in order: parse the text, refuse
 * whole lines if the caller takes none, look up the sheet, then check the result. A failed lookup
 * travels as a null sheet, which the last check turns into an error quoting the text.
 */
#include "referenced_cells.h"

#include "../../engine/cell_names.h"
#include "../../engine/errors.h"

namespace standin {

void unreadable(const std::string& what, const std::string& text, const std::string& why) {
    engine::fail(engine::exception_types::kArgument, "The " + what + " " + text + " cannot be read: " + why + ".");
}

engine::WorksheetPtr sheet_named_by(const std::string& reference, const engine::Workbook* book,
                                    const engine::WorksheetPtr& own) {
    const std::optional<engine::reference_text::Qualifier> qualifier = engine::reference_text::qualifier_of(reference);
    if (qualifier && qualifier->sheet.empty()) return own;
    // Without a book a named sheet gives null, not `own`, so Other!A1 is never read from the wrong
    // sheet.
    if (!qualifier || !book) return nullptr;
    try {
        return book->worksheets().get(qualifier->sheet);
    } catch (const engine::EngineError&) {
        return nullptr;
    }
}

void check_sheet_found(const std::string& what, const std::string& text, const engine::reference_text::CellsText& read,
                       const engine::Worksheet* sheet) {
    if (sheet) return;
    if (engine::reference_text::whole_lines(read.cells)) unreadable("cells in use of the " + what, text, kNamesNoSheet);
    // Plain cells such as A1:B2 pass even when `own` is null, so a caller can receive a null
    // sheet.
    if (!read.sheet.empty()) unreadable(what, text, kNamesNoSheet);
}

ReferencedCells cells_to_read(const std::string& what, const std::string& text, const engine::Workbook* book,
                              const engine::WorksheetPtr& own, const char* lines_refused_by) {
    std::optional<engine::reference_text::CellsText> read = engine::reference_text::cells_text(text);
    if (!read) unreadable(what, text, kNamesNoCells);
    if (lines_refused_by && engine::reference_text::whole_lines(read->cells)) {
        // B:C spans row 0 to kMaxRow and is called columns; 2:3 does not, so it is called rows.
        const bool columns = read->cells.start_row == 0 && read->cells.end_row == engine::kMaxRow;
        engine::fail(engine::exception_types::kNotSupported, std::string("The stand-in does not read whole ") +
                                                                 (columns ? "columns" : "rows") + " as " + lines_refused_by +
                                                                 " " + what + " (" + text + ").");
    }
    // `read` is moved from here, so the check below uses out.read.
    ReferencedCells out{std::move(*read), sheet_named_by(text, book, own)};
    check_sheet_found(what, text, out.read, out.sheet.get());
    return out;
}

}  // namespace standin
