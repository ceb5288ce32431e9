// What the copies of cells, lines, sheets and workbooks share: the copy and
// paste options they honour, and the styles, notes, links and names that
// come along with the cells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/formula_references.h"
#include "../../engine/views.h"
#include "../../engine/workbook.h"
#include "../binding/standin.h"

namespace standin {

// Whether a copy honours the CopyOptions given (null: none): the stand-in
// copies with every switch off, so one switched on raises
// NotSupportedException naming it and `member`, and answers false.
bool copy_options_done(ClrHandle options, const char* member);
// The CopyOptions and PasteOptions properties that the copies read, which
// they declare they take (options_taken.h) and refuse by value themselves.
const std::vector<std::string>& copy_options_read();
const std::vector<std::string>& paste_options_read();
// Both, for a copy that takes both.
std::vector<std::string> copy_and_paste_options_read();

// A copy that would carry the cells' conditional formats and validation
// rules along refuses, as `member`, when `area` of the source grid has some,
// or when the cells it lands on in `target` from (row, column) have some,
// which it would have to drop or split: the stand-in does neither and copies
// no rules (rule_area_moves.cpp).
void refuse_copying_rules(const engine::Vevad& source, const engine::CellArea& area, const engine::Vevad& target,
                          int32_t row, int32_t column, const char* member);

// The paste type a PasteOptions asks for (none: all), refusing, as
// `member`, the options that steer how cells are pasted over others
// (pasting.cpp).
int64_t paste_type_of(ClrHandle options, const char* member);
// Pastes the part of `from` that the paste type takes into `to`, from its
// first cell; false for all of it, which each copy takes its own way.
bool paste_part(const engine::Range& from, const engine::Range& to, int64_t type, const char* member);
// The values of `from` alone, written from the first cell of `to` on:
// formulas, merged areas and styles stay as they were. Every road that
// takes values alone (a paste of values, by range or by lines, and
// Range.CopyValue) goes through here. The stand-in calculates no formulas,
// so a formula of `from` that holds no value is refused first
// (NotSupportedException naming `member` and the cell) rather than copied
// as an empty cell.
void paste_values(const engine::Range& from, const engine::Range& to, const char* member);

// Workbook.Copy: the copy's defined names become copies of the source's.
void copy_defined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& copy);

// Whether `source`, a sheet of `from`, may be copied alone into `into`: not
// while its formulas use another sheet or a defined name of `from`, which
// the copy could only read as `into`'s own; false with NotSupportedException
// raised, naming `member` (copies_between_books.cpp).
bool copy_between_books_allowed(const engine::Worksheet& source, const std::shared_ptr<engine::Workbook>& from,
                                const std::shared_ptr<engine::Workbook>& into, const char* member);
// Every cell of a sheet, for the checks that a sheet copy shares with a
// copy of cells.
constexpr engine::CellArea kWholeSheet{0, 0, engine::kMaxRow, engine::kMaxColumn};

// The cells of `area` of `source` copied into `into`, a sheet of another
// workbook (a copy within one is not asked): refused with
// NotSupportedException naming `member`, before anything changes, while
// their formulas use a sheet of their own workbook, theirs included, or one
// of its defined names, which the copy could only read as the target's;
// and, when the copy carries their styles (`styled`), as
// check_styles_between_books refuses.
void check_cells_between_books(const engine::Worksheet& source, const engine::CellArea& area,
                               const engine::Worksheet& into, bool styled, const char* member);
// The styles of the cells of `area` carried into the workbook `into`:
// refused, naming `member`, when the named style a cell's style carries the
// name of differs from the target's style of that name (ArgumentException),
// and when a number the cells show as a date would show another day under
// the target's date system (NotSupportedException). Nothing is asked
// within one workbook (styles_between_books.cpp).
void check_styles_between_books(const engine::Worksheet& source, const engine::CellArea& area,
                                const engine::Workbook* into, const char* member);
// Once the cells are copied: copies of the named styles their styles carry
// the names of, which the target lacks, added to the target.
void bring_named_styles(const engine::Worksheet& source, const engine::CellArea& area, const engine::Workbook* into);

// Workbook.Combine brings the second workbook's defined names along: first
// refused (ArgumentException) when `target` has a name of one's text, then,
// once the sheets are combined, copies of them added to `target`, their
// references renamed as the combined sheets were.
void check_combined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& target);
void combine_defined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& target,
                           const engine::SheetRenames& copies);

// Range.Copy and Cell.Copy: values, formulas, merged areas, styles, notes
// and links, and the shapes and charts anchored in the cells, from the first
// cell of `to` on; refused, as `member`, over rules or shapes that cannot
// come along, before anything changes (ranges.cpp).
void copy_cells(const engine::Range& from, engine::Range to, const char* member);

// Range.Copy: the cells of `destination` from its first cell on, over the
// source's size, take the styles of the source's cells (cell_styles.cpp).
void copy_cell_styles(const engine::Range& source, const engine::Range& destination);

// Vevad.Clear: every note and link of the grid goes with its cells
// (note_moves.cpp).
void drop_cell_notes(const engine::Vevad& grid);

// Copied rows (or columns) take the styles of their source lines.
void copy_line_styles(const engine::WorksheetPtr& source, const engine::WorksheetPtr& destination, bool rows,
                      int32_t from, int32_t to, int32_t count);

}  // namespace standin
