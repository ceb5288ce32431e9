// A reference to cells handed to a behaviour as text (a chart's series and
// data range, a sparkline group, a pivot table's source): every one reads
// it through the engine's one reader (reference_text::cells_text) and finds
// its sheet here, so that a text is the same cells on every road, or is
// refused for the same reason.
#pragma once

#include <optional>
#include <string>

#include "../../engine/reference_text.h"
#include "../../engine/workbook.h"

namespace standin {

// Why a text is refused, after "The <what> <text> cannot be read: ".
inline constexpr char kNamesNoCells[] = "it names no cells of a sheet";
inline constexpr char kNamesNoSheet[] = "it names no sheet of the workbook";
// An ArgumentException: "The <what> <text> cannot be read: <why>."
[[noreturn]] void unreadable(const std::string& what, const std::string& text, const std::string& why);

// The sheet a reference names ("Other!A1:B2", "'O''Brien'!A1"), read as a
// formula reads it, or `own` when it names none; null when the book has no
// such sheet or the name is not written as a formula writes one.
engine::WorksheetPtr sheet_named_by(const std::string& reference, const engine::Workbook* book,
                                    const engine::WorksheetPtr& own);

// Refuses, as the cells of `what`, cells that cannot be read on `sheet`,
// the one found for them (null: none): whole rows or columns, whose cells
// in use only a sheet knows, or cells that name a sheet the book does not
// have (another workbook's among them).
void check_sheet_found(const std::string& what, const std::string& text, const engine::reference_text::CellsText& read,
                       const engine::Worksheet* sheet);

struct ReferencedCells {
    engine::reference_text::CellsText read;
    engine::WorksheetPtr sheet;  // the one it names, `own` where it names none
};
// The cells `text` names and their sheet, refused as `what` where the text
// names no cells or check_sheet_found refuses them. Where `lines_refused_by`
// names a behaviour that takes no whole rows or columns ("a pivot table's"),
// they are refused as not supported, naming the form, before their sheet
// is looked for.
ReferencedCells cells_to_read(const std::string& what, const std::string& text, const engine::Workbook* book,
                              const engine::WorksheetPtr& own, const char* lines_refused_by = nullptr);

}  // namespace standin
