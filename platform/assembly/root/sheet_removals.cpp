#include "sheet_removals.h"

#include <optional>
#include <string>

#include "../../engine/formula_references.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "defined_names.h"
#include "kept_references.h"

using namespace standin;

namespace {

// The kept texts follow the removal through observers that keep what they
// cannot rewrite; a text left naming the sheet would read a new sheet of
// that name, so it is tried here first, as the observers would rewrite it.
void check_text(const std::optional<std::string>& text, const engine::Worksheet& sheet) {
    if (text && !text->empty()) engine::removed_sheet_references(*text, sheet.name(), false);
}

}  // namespace

void standin::check_references_follow_removal(const BookPtr& book, const engine::Worksheet& sheet) {
    if (!book) return;
    for (uint64_t name : identities(*defined_names(book)))
        if (name) check_text(refers_to_of(name), sheet);
    const engine::WorksheetCollection& sheets = book->worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i) {
        const engine::WorksheetPtr keeper = sheets.get(i);
        if (keeper.get() == &sheet) continue;
        each_kept_reference(*keeper, [&](uint64_t id, const char* property) {
            const std::optional<std::u16string> units = stored_text(id, property);
            check_text(units ? std::optional<std::string>(text_of(*units)) : std::nullopt, sheet);
        });
    }
}
