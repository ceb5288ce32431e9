// The reference texts that behaviours keep beside a sheet (rule formulas,
// print ranges, chart series, pivot sources): rewritten when the cells
// they name move, and retargeted in copies of their sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/views.h"
#include "../../engine/workbook.h"

namespace standin {

// The reference text a behaviour keeps under `property` of `id` as
// `rewrite` writes it; nothing where it stays as it was, or cannot be
// rewritten.
std::optional<std::string> rewritten_reference(uint64_t id, const char* property,
                                               const std::function<std::string(const std::string&)>& rewrite);
// That text rewritten where it keeps it; one that cannot be stays as it was.
void rewrite_reference(uint64_t id, const char* property, const std::function<std::string(const std::string&)>& rewrite);
// In a copy hook: the reference text a copied identity keeps under
// `property` names the copy where it names the source sheet, while a sheet
// copy's copiers run (names_of_sheet_copy).
void retarget_copied_reference(uint64_t id, const char* property);

// The sheets whose kept references an edit of `edited` may move: those of
// its workbook, or itself alone once detached (reference_keepers.cpp).
std::vector<const engine::Worksheet*> sheets_beside(const engine::Worksheet& edited);
// Of those, the ones that may keep a reference text beside their cells,
// and `edited` itself: an edit reads only these, not every sheet of a
// workbook, so that renaming each of many sheets stays linear. A family
// notes a sheet (note_reference_keeper) where it first gives it a place
// for such a text; a copy of a noted sheet is noted too.
std::vector<const engine::Worksheet*> keepers_beside(const engine::Worksheet& edited);
void note_reference_keeper(const engine::Worksheet& sheet);
// A text of references after `edit` of the sheet `sheet`, as
// engine::edited_references reads it (`on_sheet`: its unqualified
// references are that sheet's), but for a block written in R1C1 of absolute
// cells (a chart's data, a pivot source), which no formula's walk reads: it
// moves as the same cells written in A1 do and keeps its notation, cells or
// a sheet that went reading #REF! as they do in A1.
std::string edited_reference_text(const std::string& text, const engine::ReferenceEdit& edit, const std::string& sheet,
                                  bool on_sheet);
// What a kept text is read as: a formula's references, as a cell's formula
// reads them, or a block of cells, which may be written in R1C1 too.
enum class KeptText { formula, block };
// A text of references kept beside the sheet `keeper` as it reads after
// `edit` of the sheet `edited`: its unqualified references are `keeper`'s.
// Nothing when it does not change, or when it cannot be moved faithfully:
// it keeps its text then, as a defined name does.
std::optional<std::string> edited_text(const std::string& text, const engine::ReferenceEdit& edit,
                                       const engine::Worksheet& edited, const engine::Worksheet& keeper,
                                       KeptText as = KeptText::formula);
// The same for the text property `property` of the object `id`.
void edit_kept_text(uint64_t id, const char* property, const engine::ReferenceEdit& edit,
                    const engine::Worksheet& edited, const engine::Worksheet& keeper, KeptText as = KeptText::formula);

// Each reference text kept beside a sheet outside its cells, as the object
// and property that keep it. Every family that keeps such texts registers
// one reader, so that a check over all of them (a copy into another
// workbook) cannot pass one by.
using KeptReferenceVisit = std::function<void(uint64_t id, const char* property)>;
using KeptReferenceReader = void (*)(const engine::Worksheet& sheet, const KeptReferenceVisit& visit);
void add_kept_reference_reader(KeptReferenceReader reader);
void each_kept_reference(const engine::Worksheet& sheet, const KeptReferenceVisit& visit);

}  // namespace standin
