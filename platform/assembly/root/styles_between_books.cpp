// What the styles of cells take along into another workbook: the named
// styles they carry the names of, which belong to their workbook, and the
// day a number shown as a date stands for, which its workbook's date system
// decides. A date cell keeps its day in either system, while a number would
// show another one or change its value under every formula that reads it;
// so a copy between the two systems refuses such a number rather than
// choose.
#include <map>
#include <optional>
#include <string>

#include "../../engine/date_system.h"
#include "../../engine/cell_names.h"
#include "../../engine/errors.h"
#include "../../engine/number_format.h"
#include "../adapter/engine_objects.h"
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "../core/state_compare.h"
#include "cell_copies.h"
#include "cell_views.h"
#include "keys/zorvex_velto.h"
#include "number_formats.h"
#include "workbook_styles.h"

using namespace standin;

namespace {

constexpr const char* kStyleName = kept<api::Style::get_Name>;

// The named styles of `book` whose names the styles of the cells carry,
// each once, by name.
std::map<std::u16string, uint64_t> named_styles(const engine::Worksheet& source, const engine::CellArea& area,
                                                const BookPtr& book) {
    std::map<std::u16string, uint64_t> out;
    for (uint64_t style : styles_in(source, area)) {
        const std::optional<std::u16string> name = stored_text(style, kStyleName);
        if (!name || name->empty() || out.count(*name)) continue;
        if (const uint64_t named = named_style_of(book, *name)) out[*name] = named;
    }
    return out;
}

// The text a value shows through `code` under one date system; a value the
// system cannot show shows nothing.
std::string shown_under(const engine::CellValue& value, const std::string& code, bool date1904) {
    try {
        return engine::format_value(value, code, date1904);
    } catch (const engine::EngineError&) {
        return std::string();
    }
}

bool is_number(const engine::CellValue& value) {
    return std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) ||
           std::holds_alternative<double>(value);
}

// The first cell of `area` whose number would show another text under the
// other date system, or nothing.
std::optional<std::string> number_shown_apart(const engine::Worksheet& source, const engine::CellArea& area) {
    const bool date1904 = engine::uses_1904_dates(source);
    const engine::WorksheetPtr sheet = std::const_pointer_cast<engine::Worksheet>(source.shared_from_this());
    for (const auto& [key, data] : source.vevad().cells()) {
        if (!area.contains(key.first, key.second) || !is_number(data.value)) continue;
        const uint64_t style = shown_style(engine::Cell(sheet, key.first, key.second));
        const std::string code = style ? rendered_format_code(style) : std::string();
        if (!style || !engine::is_date_time_format(code)) continue;
        if (shown_under(data.value, code, date1904) != shown_under(data.value, code, !date1904))
            return engine::cell_index_to_name(key.first, key.second);
    }
    return std::nullopt;
}

}  // namespace

void standin::check_styles_between_books(const engine::Worksheet& source, const engine::CellArea& area,
                                         const engine::Workbook* into, const char* member) {
    const BookPtr from = placed_book(source.workbook()), to = placed_book(into);
    if (!from || !to || from == to) return;
    for (const auto& [name, style] : named_styles(source, area, from)) {
        const uint64_t there = named_style_of(to, name);
        if (there && stored_text(there, kStyleName) != name) refuse_taken_style_name(text_of(name));
        if (there && !same_state(there, style))
            engine::fail(engine::exception_types::kArgument,
                         "The workbook already has a style '" + text_of(name) + "' other than the one the copied cells carry (" +
                             member + "); nothing was copied.");
    }
    if (engine::uses_1904_dates(source) == engine::uses_1904_dates(into)) return;
    if (const std::optional<std::string> cell = number_shown_apart(source, area))
        engine::fail(engine::exception_types::kNotSupported,
                     "The stand-in does not copy " + *cell + ", a number shown as a date, between the 1900 and 1904 date "
                     "systems, where it would show another day (" + member + "); nothing was copied.");
}

void standin::bring_named_styles(const engine::Worksheet& source, const engine::CellArea& area, const engine::Workbook* into) {
    const BookPtr from = placed_book(source.workbook()), to = placed_book(into);
    if (!from || !to || from == to) return;
    for (const auto& [name, style] : named_styles(source, area, from))
        if (!named_style_of(to, name)) add_named_style(to, style);
}
