// What a sheet's formulas lean on that belongs to its workbook, when the
// sheet goes into another one: the workbook's other sheets and its defined
// names. The engine writes no reference to another workbook, so a sheet
// copied alone into one refuses when its formulas use either, rather than
// read the target's sheet or name of that text; a workbook combined into
// another brings all its sheets, and so its names come along.
#include "../../engine/formula_references.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "cell_copies.h"
#include "defined_names.h"
#include "kept_references.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kText = kept<api::Name::get_Text>;
constexpr const char* kRefersTo = kept<api::Name::get_RefersTo>;

// A formula uses a sheet, or a defined name, where renaming it would change
// the formula: the renames' own scanners decide what is a use.
bool uses_sheet(const std::string& formula, const std::string& sheet) {
    return engine::rename_sheet_references(formula, sheet, sheet + "_") != formula;
}
bool uses_name(const std::string& formula, const std::string& name) {
    return engine::rename_name_references(formula, name, name + "_") != formula;
}

std::vector<std::string> name_texts(const BookPtr& book) {
    std::vector<std::string> out;
    for (uint64_t id : identities(*defined_names(book)))
        if (std::optional<std::u16string> text = id ? stored_text(id, kText) : std::nullopt) out.push_back(text_of(*text));
    return out;
}

// What of its workbook one formula or reference of `own` uses ("the sheet
// 'Data'"), or nothing; a copy of cells alone (no `own`) takes no sheet
// along, so a reference to theirs is a use too.
std::optional<std::string> book_bound_use(const std::string& formula, const engine::Worksheet* own,
                                          const BookPtr& book, const std::vector<std::string>& names) {
    const engine::WorksheetCollection& sheets = book->worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i)
        if (const engine::WorksheetPtr other = sheets.get(i); other.get() != own && uses_sheet(formula, other->name()))
            return "the sheet '" + other->name() + "'";
    for (const std::string& name : names)
        if (uses_name(formula, name)) return "the defined name '" + name + "'";
    return std::nullopt;
}

// What of its workbook the formulas of the cells of `area` use.
std::optional<std::string> cells_bound_use(const engine::Worksheet& sheet, const engine::CellArea& area,
                                           const engine::Worksheet* own, const BookPtr& book,
                                           const std::vector<std::string>& names) {
    for (const auto& [key, cell] : sheet.vevad().cells())
        if (!cell.formula.empty() && area.contains(key.first, key.second))
            if (std::optional<std::string> use = book_bound_use(cell.formula, own, book, names)) return use;
    return std::nullopt;
}

// What of its workbook the formulas of `sheet` use: those of its cells and
// those kept beside them (rules, charts, sparklines, print ranges).
std::optional<std::string> book_bound_use(const engine::Worksheet& sheet, const BookPtr& book) {
    const std::vector<std::string> names = name_texts(book);
    if (std::optional<std::string> use = cells_bound_use(sheet, kWholeSheet, &sheet, book, names)) return use;
    std::optional<std::string> found;
    each_kept_reference(sheet, [&](uint64_t id, const char* property) {
        if (found) return;
        if (std::optional<std::u16string> text = stored_text(id, property); text && !text->empty())
            found = book_bound_use(text_of(*text), &sheet, book, names);
    });
    return found;
}

// A source name's formula as it comes into the target, naming the copies by
// the names the combine gave them; nothing where it stays as it was.
std::optional<std::string> combined_formula(uint64_t name, const engine::SheetRenames& copies) {
    return rewritten_reference(name, kRefersTo, [&](const std::string& text) {
        return engine::rename_sheet_references(text, copies, engine::Renaming::copies);
    });
}

// Each of the source's names comes in with its formula renamed: one that
// would grow past what a name holds refuses the combine before anything
// changes, as a copied cell's does.
void names_hold_combine(const engine::Workbook& target, const engine::Workbook& source, const engine::SheetRenames& copies) {
    const BookPtr from = placed_book(&source);
    if (!from || &source == &target) return;
    for (uint64_t id : identities(*defined_names(from)))
        if (const std::optional<std::string> formula = id ? combined_formula(id, copies) : std::nullopt) {
            const std::optional<std::u16string> own = stored_text(id, kText);
            engine::check_name_rewrite_held(*formula, own ? text_of(*own) : std::string());
        }
}

struct Checks {
    Checks() { engine::add_combine_check(names_hold_combine); }
} g_checks;

}  // namespace

bool standin::copy_between_books_allowed(const engine::Worksheet& source, const BookPtr& from, const BookPtr& into,
                                         const char* member) {
    if (from == into) return true;
    const std::optional<std::string> use = book_bound_use(source, from);
    if (!use) return true;
    const std::string text = "The stand-in does not copy a sheet into another workbook while its formulas use " + *use +
                             " of its own workbook (" + member + "); nothing was copied.";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return false;
}

void standin::check_cells_between_books(const engine::Worksheet& source, const engine::CellArea& area,
                                        const engine::Worksheet& into, bool styled, const char* member) {
    const BookPtr from = placed_book(source.workbook()), to = placed_book(into.workbook());
    if (!from || !to || from == to) return;
    if (const std::optional<std::string> use = cells_bound_use(source, area, nullptr, from, name_texts(from)))
        engine::fail(engine::exception_types::kNotSupported,
                     "The stand-in does not copy cells into another workbook while their formulas use " + *use +
                         " of their own workbook (" + member + "); nothing was copied.");
    if (styled) check_styles_between_books(source, area, into.workbook(), member);
}

void standin::check_combined_names(const BookPtr& source, const BookPtr& target) {
    if (source == target) return;
    const std::unique_ptr<ElementList> taken = defined_names(target);
    for (const std::string& name : name_texts(source))
        if (find_defined_name(*taken, to_utf16(name)) >= 0)
            engine::fail(engine::exception_types::kArgument,
                         "The workbook already has a name '" + name + "', which Workbook.Combine would bring along; nothing was combined.");
}

void standin::combine_defined_names(const BookPtr& source, const BookPtr& target, const engine::SheetRenames& copies) {
    if (source == target) return;
    const std::unique_ptr<ElementList> into = defined_names(target);
    for (uint64_t id : identities(*defined_names(source))) {
        if (!id) continue;
        const uint64_t copy = copy_state(id);
        if (const std::optional<std::string> formula = combined_formula(id, copies)) store_text(copy, kRefersTo, to_utf16(*formula));
        append_identity(*into, copy, api::Name::name);
    }
}
