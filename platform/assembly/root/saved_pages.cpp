// A save of pages prints of each sheet's setup what its page classes say a
// page prints, its paper turned as it says: margins, scaling, print areas
// and titles, headers and footers are refused by name (printed_sheets.cpp). A PDF's options, and a picture's printing options,
// say whether a sheet with nothing to print gives a blank page.
#include "saved_pages.h"

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_rendering.h"

namespace standin {
namespace {

const engine::PrintedOutput kSavedPages{"Workbook.Save"};

bool blank_pages_of(const ClrObject& options) {
    if (is_assignable(options.type_name, api::PaginatedSaveOptions::name))
        return get_int(&options, kept<api::PaginatedSaveOptions::get_OutputBlankPageWhenNothingToPrint>) != 0;
    if (!is_assignable(options.type_name, api::ImageSaveOptions::name)) return false;
    const uint64_t printing = stored_child(options.id, kept<api::ImageSaveOptions::get_ImageOrPrintOptions>);
    return printing &&
           stored_int(printing, kept<api::Rendering::ImageOrPrintOptions::get_OutputBlankPageWhenNothingToPrint>) != 0;
}

}  // namespace

engine::PrintedOutput saved_pages(ClrHandle options) {
    engine::PrintedOutput out = kSavedPages;
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    out.blank_pages = object && blank_pages_of(*object);
    return out;
}

}  // namespace standin
