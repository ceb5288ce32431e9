// A copied sheet or workbook takes the settings its object and its grid's
// keep (a zoom, a tab colour, a code name, a page setup, an author, the
// grid's memory setting) and the objects they hold, as copies of its own;
// what they keep that names the source sheet names the copy.
#include <functional>
#include <optional>
#include <string>

#include "../../engine/formula_references.h"
#include "../adapter/engine_copies.h"
#include "../core/behaviour.h"
#include "../generic/reference_texts.h"
#include "sheet_collections.h"
#include "sheet_notes.h"
#include "kept_references.h"

using namespace standin;

namespace {

// A source no object ever stood for kept nothing: the copy's settings go
// back to their defaults. The grid keeps settings of its own (how a reader
// keeps its cells, its OpenDocument fields), which go along the same way.
void copy_sheet_settings(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const uint64_t from = kept_sheet_identity(source.vevad());
    if (const uint64_t to = from ? placed_sheet_identity(copy) : kept_sheet_identity(copy.vevad())) {
        std::vector<std::string> apart = sheet_collection_properties(source);
        for (std::string& property : sheet_collection_properties(copy)) apart.push_back(std::move(property));
        copy_all_properties(from, to, apart);
    }
    const uint64_t grid_from = kept_grid_identity(source);
    if (const uint64_t grid_to = grid_from ? placed_grid_identity(copy) : kept_grid_identity(copy))
        copy_all_properties(grid_from, grid_to);
}

// The settings of the workbook, and those of its sheet list. The copied
// list of reply authors replaces the one the copied sheets' replies were
// given theirs from, so they take them from it again.
void copy_book_settings(const BookPtr& source, const BookPtr& copy) {
    copy_all_properties(book_identity(source), book_identity(copy));
    copy_all_properties(sheet_list_identity(source), sheet_list_identity(copy));
    for (int32_t i = 0; i < copy->worksheets().count() && i < source->worksheets().count(); ++i)
        notes::list_reply_authors(*source->worksheets().get(i), *copy->worksheets().get(i));
}

// Every identity a sheet copy copies (its page setup and filter, its rules,
// sparklines and charts with their series) names the copy in the reference
// texts it keeps where they name the source, as the copy's cell formulas
// do. A copy of state knows no type, so each declared property is sought
// by its name.
void retarget_declared(uint64_t, uint64_t to, uint64_t (*)(uint64_t)) {
    if (!names_of_sheet_copy()) return;
    for (const ReferenceText& declared : reference_properties())
        if (const std::optional<std::u16string> units = stored_text(to, declared.property); units && names_cells(declared, *units))
            retarget_copied_reference(to, declared.property);
}

struct Copiers {
    Copiers() {
        add_sheet_copier({nullptr, &copy_sheet_settings});
        add_book_copier({nullptr, &copy_book_settings});
        add_copy_hook(&retarget_declared);
    }
} g_copiers;

}  // namespace

std::optional<std::string> standin::rewritten_reference(uint64_t id, const char* property,
                                                        const std::function<std::string(const std::string&)>& rewrite) {
    const std::optional<std::u16string> units = stored_text(id, property);
    if (!units || units->empty()) return std::nullopt;
    const std::string text = text_of(*units);
    try {
        std::string rewritten = rewrite(text);
        if (rewritten != text) return rewritten;
    } catch (const engine::EngineError&) {
    }
    return std::nullopt;
}

void standin::rewrite_reference(uint64_t id, const char* property, const std::function<std::string(const std::string&)>& rewrite) {
    if (const std::optional<std::string> rewritten = rewritten_reference(id, property, rewrite))
        store_text(id, property, to_utf16(*rewritten));
}

void standin::retarget_copied_reference(uint64_t id, const char* property) {
    if (const engine::SheetRenames* copies = names_of_sheet_copy())
        rewrite_reference(id, property, [&](const std::string& text) {
            return engine::rename_sheet_references(text, *copies, engine::Renaming::copies);
        });
}
