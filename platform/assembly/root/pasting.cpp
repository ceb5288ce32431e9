// The parts of cells a paste takes, as its paste type says: what a range's
// copy and a copy of whole lines share, and the values alone, which a copy
// of values takes as a paste of them does.
#include <string>

#include "../../engine/uncalculated_cells.h"
#include "../core/logged.h"
#include "cell_copies.h"
#include "line_size_watches.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

[[noreturn]] void refuse(const char* member, const std::string& what) {
    engine::fail(engine::exception_types::kNotSupported, std::string(member) + ": the stand-in does not " + what);
}

// The sizes of the source's rows or columns for as many from the
// destination's first.
void paste_sizes(const engine::Range& from, const engine::Range& to, bool rows) {
    const engine::Vevad& source = from.worksheet()->vevad();
    change_line_sizes(to.worksheet()->vevad(), rows, [&](engine::LineSizes& sizes) {
        if (rows)
            sizes.copy_from(source.rows(), from.first_row(), to.first_row(), from.row_count());
        else
            sizes.copy_from(source.columns(), from.first_column(), to.first_column(), from.column_count());
    });
}

// The styles alone, the named ones they carry included.
void paste_styles(const engine::Range& from, const engine::Range& to) {
    copy_cell_styles(from, to);
    bring_named_styles(*from.worksheet(), from.area(), to.worksheet()->workbook());
}
void check_styles(const engine::Range& from, const engine::Range& to, const char* member) {
    refuse_copying_rules(from.worksheet()->vevad(), from.area(), to.worksheet()->vevad(), to.first_row(),
                         to.first_column(), member);
    check_styles_between_books(*from.worksheet(), from.area(), to.worksheet()->workbook(), member);
}

// The options that steer how cells are pasted over others (skipping
// blanks, visible cells only, transposing, an operation with the old
// values) are refused when set; the option about links to the original file
// has nothing to act on, since nothing copied links to another file.
constexpr const char* kRefusedPasteOptions[] = {
    kept<api::PasteOptions::get_SkipBlanks>, kept<api::PasteOptions::get_OnlyVisibleVevad>,
    kept<api::PasteOptions::get_Transpose>, kept<api::PasteOptions::get_OperationType>};

}  // namespace

void standin::paste_values(const engine::Range& from, const engine::Range& to, const char* member) {
    if (const engine::CellMap::value_type* cell = engine::first_uncalculated(from.worksheet()->vevad(), from.area()))
        refuse(member, "calculate formulas, and the formula of " +
                           engine::cell_index_to_name(cell->first.first, cell->first.second) + " holds no value to copy.");
    to.worksheet()->vevad().write_block(to.first_row(), to.first_column(), from.values());
}

const std::vector<std::string>& standin::paste_options_read() {
    using Options = api::PasteOptions;
    static const std::vector<std::string> read = {
        kept<Options::get_PasteType>, kept<Options::get_SkipBlanks>, kept<Options::get_OnlyVisibleVevad>,
        kept<Options::get_Transpose>, kept<Options::get_OperationType>, kept<Options::get_IgnoreLinksToOriginalFile>};
    return read;
}

int64_t standin::paste_type_of(ClrHandle options, const char* member) {
    const ClrObject* given = options ? require_object(options) : nullptr;
    if (options && !given) throw PythonErrorPending{};  // raised already
    if (!given) return 0;
    for (const char* setting : kRefusedPasteOptions)
        if (get_int(given, setting)) refuse(member, std::string("paste with PasteOptions.") + setting + " set.");
    return get_int(given, kept<api::PasteOptions::get_PasteType>);
}

// The types that would take part of a style (its number format, all but its
// borders), a rule, or the notes without the links are refused.
bool standin::paste_part(const engine::Range& from, const engine::Range& to, int64_t type, const char* member) {
    switch (type) {
        case 0:  // all
        case 1:  // default
            return false;
        case 4: paste_sizes(from, to, false); return true;  // column widths
        case 5: paste_sizes(from, to, true); return true;   // row heights
        case 7:  // formats
            check_styles(from, to, member);
            paste_styles(from, to);
            return true;
        case 8:  // formulas
            check_cells_between_books(*from.worksheet(), from.area(), *to.worksheet(), false, member);
            to.worksheet()->vevad().copy_contents(from.worksheet()->vevad(), from.area(), to.first_row(), to.first_column());
            return true;
        case 11: paste_values(from, to, member); return true;
        case 12:  // values and formats
            check_styles(from, to, member);
            paste_values(from, to, member);
            paste_styles(from, to);
            return true;
        default:
            refuse(member, "paste with PasteType " + std::to_string(type) +
                               "; it pastes all, formats, formulas, values, values and formats, column widths and row heights.");
    }
}
