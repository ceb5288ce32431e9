// The engine-backed collections that the typed enumerators walk: each gives
// its element count and a new handle for one element.
#include "engine_objects.h"
#include "generic_elements.h"

namespace standin {
namespace {

int32_t sheet_count(ClrObject* collection) { return static_cast<SheetsObject*>(collection)->sheets().count(); }

ClrHandle sheet_at(ClrObject* collection, int32_t index) {
    auto* sheets = static_cast<SheetsObject*>(collection);
    return new_handle(new SheetObject(sheets->book, sheets->sheets().get(index)));
}

const int registered = [] {
    register_enumerable_source("Zorvex.Velto.WorksheetCollection", {sheet_count, sheet_at});
    return 0;
}();

}  // namespace
}  // namespace standin
