// What the drawing and pivot behaviours share about a sheet's collections.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/views.h"
#include "../../engine/workbook.h"
#include "../core/behaviour.h"
#include "../binding/standin.h"

namespace standin {

// The collection `made` that the sheet getter `member` of `self` gave, with
// the one identity it keeps per engine sheet however often the sheet is read.
ClrHandle kept_per_sheet(const char* member, ClrHandle self, ClrHandle made);
// The generated sheet getter of that key, its collection kept so.
template <class Key>
ClrHandle per_sheet(ClrHandle self) {
    return kept_per_sheet(Key::member, self, generated<Key>()(self));
}
// The identity that collection has or will have, without reading it; 0 when
// self is no sheet. type_name: the collection's .NET type.
uint64_t per_sheet_id(const char* member, ClrHandle self, const char* type_name);

// The same for an engine sheet, whether or not a handle to it was read.
uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, const char* member, const char* type_name);
// The identity that collection of the sheet of that grid has, or 0 while it
// has none.
uint64_t kept_sheet_collection(const engine::Vevad& grid, const char* member);

// The properties of a sheet whose collections are kept per sheet as above
// ("Validations"): their copies are made apart from the sheet's settings.
std::vector<std::string> sheet_collection_properties(const engine::Worksheet& sheet);

// How many elements the collection a sheet hands out through the getter
// `Getter` holds (one kept per sheet under the getter's member, or a child of
// its settings under the property's name); 0 while it has none.
int32_t sheet_elements(const engine::Worksheet& sheet, const char* member, const char* property, const char* type_name);
template <class Getter>
int32_t sheet_elements(const engine::Worksheet& sheet, const char* type_name) {
    return sheet_elements(sheet, Getter::member, Getter::net_name, type_name);
}

// Whether a copy honours the CopyOptions given (null: none): the stand-in
// copies with every switch off, so one switched on raises
// NotSupportedException naming it and `member`, and answers false.
bool copy_options_done(ClrHandle options, const char* member);

// The reference text a behaviour keeps under `property` of `id`, rewritten;
// one that cannot be stays as it was.
void rewrite_reference(uint64_t id, const char* property, const std::function<std::string(const std::string&)>& rewrite);
// In a copy hook: the reference text a copied identity keeps under
// `property` names the copy where it names the source sheet, while a sheet
// copy's copiers run (names_of_sheet_copy).
void retarget_copied_reference(uint64_t id, const char* property);

// The sheets whose kept references an edit of `edited` may move: those of
// its workbook, or itself alone once detached (reference_keepers.cpp).
std::vector<const engine::Worksheet*> sheets_beside(const engine::Worksheet& edited);
// A text of references kept beside the sheet `keeper` as it reads after
// `edit` of the sheet `edited`: its unqualified references are `keeper`'s.
// Nothing when it does not change, or when it cannot be moved faithfully:
// it keeps its text then, as a defined name does.
std::optional<std::string> edited_text(const std::string& text, const engine::ReferenceEdit& edit,
                                       const engine::Worksheet& edited, const engine::Worksheet& keeper);
// The same for the text property `property` of the object `id`.
void edit_kept_text(uint64_t id, const char* property, const engine::ReferenceEdit& edit,
                    const engine::Worksheet& edited, const engine::Worksheet& keeper);

// A copy that would carry the cells' conditional formats and validation
// rules along refuses, as `member`, when `area` of the grid has some: the
// stand-in does not copy rules (conditional_formats.cpp).
void refuse_copying_rules(const engine::Vevad& grid, const engine::CellArea& area, const char* member);

// The paste type a PasteOptions asks for (none: all), refusing, as
// `member`, the options that steer how cells are pasted over others
// (pasting.cpp).
int64_t paste_type_of(ClrHandle options, const char* member);
// Pastes the part of `from` that the paste type takes into `to`, from its
// first cell; false for all of it, which each copy takes its own way.
bool paste_part(const engine::Range& from, const engine::Range& to, int64_t type, const char* member);

// Workbook.Copy: the copy's defined names become copies of the source's.
void copy_defined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& copy);

// Whether `source`, a sheet of `from`, may be copied alone into `into`: not
// while its formulas use another sheet or a defined name of `from`, which
// the copy could only read as `into`'s own; false with NotSupportedException
// raised, naming `member` (copies_between_books.cpp).
bool copy_between_books_allowed(const engine::Worksheet& source, const std::shared_ptr<engine::Workbook>& from,
                                const std::shared_ptr<engine::Workbook>& into, const char* member);
// Workbook.Combine brings the second workbook's defined names along: first
// refused (ArgumentException) when `target` has a name of one's text, then,
// once the sheets are combined, copies of them added to `target`, their
// references renamed as the combined sheets were.
void check_combined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& target);
void combine_defined_names(const std::shared_ptr<engine::Workbook>& source, const std::shared_ptr<engine::Workbook>& target,
                           const engine::SheetRenames& renames);

// Range.Copy: the cells of `destination` from its first cell on, over the
// source's size, take the styles of the source's cells (cell_styles.cpp).
void copy_cell_styles(const engine::Range& source, const engine::Range& destination);

// The cell's value as its style's number format shows it (cell_styles.cpp).
std::string shown_text(const engine::Cell& cell);

// Range.Copy: the notes and links inside the source, copied to the same
// places from the destination's first cell (note_moves.cpp).
void copy_cell_notes(const engine::Range& source, const engine::Range& destination);

// Vevad.Clear: every note and link of the grid goes with its cells
// (note_moves.cpp).
void drop_cell_notes(const engine::Vevad& grid);

// Copied rows (or columns) take the styles of their source lines.
void copy_line_styles(const engine::WorksheetPtr& source, const engine::WorksheetPtr& destination, bool rows,
                      int32_t from, int32_t to, int32_t count);

// The room the rows (or columns) [first, first + count) of a grid take, in
// pixels: hidden lines none (ranges.cpp).
int32_t lines_in_pixels(const engine::Vevad& grid, bool rows, int32_t first, int32_t count);

// A sheet's collection of one kind of shape (kind: its .NET type), `made` by
// its getter, as a view of the shapes of that kind in the sheet's shapes.
ClrHandle kind_view(ClrHandle made, ClrHandle self, const char* kind);
template <class Key>
ClrHandle per_sheet_kind(ClrHandle self, const char* kind) {
    return kind_view(per_sheet<Key>(self), self, kind);
}

// Notes the sheet (and workbook) of a sheet handle whose shapes are read,
// so that its shapes can name their sheet (drawing/shape_sheets.cpp).
void note_shape_sheet(ClrHandle sheet);

// A picture's bytes as .NET reads them: a Python stream through the raw I/O
// callbacks, a .NET memory stream from its buffer. False with the error
// raised or pending.
bool read_picture(const VariantArg* stream, std::vector<uint8_t>& out);

// Gives a shape the ActiveX control of this ControlType value
// (activex_controls.cpp).
void attach_active_x_control(const ClrObject& shape, int64_t control_type);

}  // namespace standin
