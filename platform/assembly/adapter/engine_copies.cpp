// The copiers of what is kept beside sheets and workbooks.
#include "engine_copies.h"

#include <string>
#include <utility>

#include "../../engine/listeners.h"

namespace standin {

namespace {

// Filled by static registrars; never torn down, since sheets may be copied
// from exit-time destructors.
engine::Listeners<SheetCopier> g_sheet_copiers;
engine::Listeners<BookCopier> g_book_copiers;

thread_local const engine::SheetRenames* t_names = nullptr;

// The engine tells of every sheet copy, whichever road made it.
void sheet_copied(const engine::Worksheet& source, const engine::Worksheet& copy, const engine::SheetRenames& copies) {
    if (&source == &copy) return;
    const engine::SheetRenames* outer = std::exchange(t_names, engine::renames_any(copies) ? &copies : nullptr);
    for (const SheetCopier& copier : g_sheet_copiers)
        if (copier.copy) copier.copy(source, copy);
    t_names = outer;
}

// What a refused keeper holds of a sheet goes before a copy over it.
void sheet_copied_over(const engine::Worksheet&, const engine::Worksheet& target) {
    for (const SheetCopier& copier : g_sheet_copiers)
        if (copier.clear) copier.clear(target);
}

struct Observer {
    Observer() {
        engine::add_sheet_copy_observer(&sheet_copied);
        engine::add_sheet_copy_over_observer(&sheet_copied_over);
    }
} g_observer;

bool refused(const char* member, const char* what, const char* of) {
    if (!what) return false;
    const std::string text = std::string("The stand-in does not copy ") + what + " of a " + of + " (" + member +
                             "); nothing was copied.";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return true;
}

}  // namespace

const engine::SheetRenames* names_of_sheet_copy() { return t_names; }

void add_sheet_copier(SheetCopier copier) { g_sheet_copiers.add(copier); }

void add_book_copier(BookCopier copier) { g_book_copiers.add(copier); }

bool sheet_copy_allowed(const engine::Worksheet& source, const char* member) {
    for (const SheetCopier& copier : g_sheet_copiers)
        if (copier.refusal && refused(member, copier.refusal(source), "sheet")) return false;
    return true;
}

bool book_copy_allowed(const BookPtr& source, const char* member) {
    for (const BookCopier& copier : g_book_copiers)
        if (copier.refusal && refused(member, copier.refusal(source), "workbook")) return false;
    for (int32_t i = 0; i < source->worksheets().count(); ++i)
        if (!sheet_copy_allowed(*source->worksheets().get(i), member)) return false;
    return true;
}

void copy_book_keeping(const BookPtr& source, const BookPtr& copy) {
    if (source == copy) return;
    for (const BookCopier& copier : g_book_copiers)
        if (copier.copy) copier.copy(source, copy);
}

}  // namespace standin
