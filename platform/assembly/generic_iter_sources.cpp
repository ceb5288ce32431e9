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

// The ranges a grid keeps and the columns it uses, as the engine has them
// at each step.
int32_t range_count(ClrObject* collection) {
    return static_cast<int32_t>(static_cast<RangesObject*>(collection)->sheet->vevad().ranges().size());
}

ClrHandle range_at(ClrObject* collection, int32_t index) {
    auto* ranges = static_cast<RangesObject*>(collection);
    engine::CellArea area = ranges->sheet->vevad().ranges()[static_cast<size_t>(index)];
    return new_handle(new RangeObject(ranges->book, engine::Range(ranges->sheet, area)));
}

int32_t column_count(ClrObject* collection) {
    return static_cast<int32_t>(static_cast<ColumnsObject*>(collection)->sheet->vevad().used_columns().size());
}

ClrHandle column_at(ClrObject* collection, int32_t index) {
    auto* columns = static_cast<ColumnsObject*>(collection);
    int32_t column = columns->sheet->vevad().used_columns()[static_cast<size_t>(index)];
    return new_handle(new ColumnObject(columns->book, columns->sheet, column));
}

const int registered = [] {
    register_enumerable_source("Zorvex.Velto.WorksheetCollection", {sheet_count, sheet_at});
    register_enumerable_source(kRangeCollectionName, {range_count, range_at});
    register_enumerable_source(kColumnCollectionName, {column_count, column_at});
    return 0;
}();

}  // namespace
}  // namespace standin
