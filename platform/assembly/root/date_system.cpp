// A workbook's settings object says which date system its serial numbers
// follow, and the engine workbook keeps it: the one setting that its cells,
// its number formats and its imports read when a date converts.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Settings = api::WorkbookSettings;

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
    if (BookPtr book = book_of(settings)) return book->set_date1904(value);
    set_int(settings, kept<Settings::get_Date1904>, value);
}

const std::vector<Behaviour> kEntries = {
    logged<Settings::get_Date1904, get_date1904>(),
    logged<Settings::set_Date1904, set_date1904>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
