#include "date_system.h"

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

namespace standin {

bool uses_1904_dates(const std::shared_ptr<engine::Workbook>& book) {
    const uint64_t settings = stored_child(book_identity(book), kept<api::Workbook::get_Settings>);
    return settings && stored_int(settings, kept<api::WorkbookSettings::get_Date1904>) != 0;
}

}  // namespace standin
