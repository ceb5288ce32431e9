// The settings a workbook's cells obey live on the engine workbook, so the
// settings object reads and writes them there: the date system its serial
// numbers follow (read by its cells, number formats and imports when a date
// converts), and whether a cell's text is held to a spreadsheet's own length
// (asked by every write). Settings of no workbook keep them themselves.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Settings = api::WorkbookSettings;
using GetChecks = Settings::get_CheckExcelRestriction;

// The engine workbook whose settings these are, found through the root the
// settings go with; null for settings of no workbook.
BookPtr book_of(const ClrObject* settings) {
    const std::shared_ptr<const void> root = handle_anchor(settings->id);
    return placed_book(static_cast<const engine::Workbook*>(root.get()));
}

bool get_date1904(ClrObject* settings) {
    if (BookPtr book = book_of(settings)) return book->date1904();
    return get_int(settings, kept<Settings::get_Date1904>) != 0;
}
void set_date1904(ClrObject* settings, bool value) {
    if (BookPtr book = book_of(settings)) return answer_void([&] { book->set_date1904(value); });
    set_int(settings, kept<Settings::get_Date1904>, value);
}

bool get_checks(ClrObject* settings) {
    if (BookPtr book = book_of(settings)) return book->checks_cell_text();
    return get_int_or(settings, kept<GetChecks>, GetChecks::initial) != 0;
}
void set_checks(ClrObject* settings, bool value) {
    if (BookPtr book = book_of(settings)) return book->set_checks_cell_text(value);
    set_int(settings, kept<GetChecks>, value);
}

const std::vector<Behaviour> kEntries = {
    logged<Settings::get_Date1904, get_date1904>(),
    logged<Settings::set_Date1904, set_date1904>(),
    logged<GetChecks, get_checks>(),
    logged<Settings::set_CheckExcelRestriction, set_checks>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
