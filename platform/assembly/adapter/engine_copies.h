// What behaviours keep beside a sheet or a workbook, taken along by its
// copies: one copier per keeper, whichever road the copy takes.
#pragma once

#include <memory>
#include <string>

#include "engine_objects.h"

namespace standin {

// `refusal` names what the keeper cannot copy of `source` ("the pivot
// tables"), or is null (or answers null) when it copies all it keeps; every
// copier is asked before a copy changes anything. `copy` gives `copy` copies
// of what it keeps for `source` in place of its own, once the copy holds the
// source's cells; it never throws. A keeper whose refusal answers for a
// source that holds some of it has `clear` take what it keeps for a sheet
// that a source holding none copies over out through its own removal, so
// that the copy reads as its source; it runs once the copy can no longer be
// refused, while the sheet still holds its own cells, and throws only what
// that removal raised.
struct SheetCopier {
    const char* (*refusal)(const engine::Worksheet& source);
    void (*copy)(const engine::Worksheet& source, const engine::Worksheet& copy);
    void (*clear)(const engine::Worksheet& target) = nullptr;
};
void add_sheet_copier(SheetCopier copier);

// The same for what is kept beside a workbook (its project, its properties).
struct BookCopier {
    const char* (*refusal)(const BookPtr& source);
    void (*copy)(const BookPtr& source, const BookPtr& copy);
};
void add_book_copier(BookCopier copier);

// Whether every keeper copies all it keeps for `source` (and, for a
// workbook, for each of its sheets): false with NotSupportedException
// raised, naming `member` and what it would leave behind.
bool sheet_copy_allowed(const engine::Worksheet& source, const char* member);
bool book_copy_allowed(const BookPtr& source, const char* member);

// While the copiers of a sheet copy run, the names the copy gave every sheet
// it brings (a combine brings them all; engine::Renaming::copies), when any
// differs from its source's, so that what names those sheets in what the
// copy keeps (a data range "Sheet1!A1:A3") names their copies, as the
// copies' formulas do; null otherwise.
const engine::SheetRenames* names_of_sheet_copy();

// The workbook copiers' work, once `copy` holds copies of the source's sheets.
void copy_book_keeping(const BookPtr& source, const BookPtr& copy);

}  // namespace standin
