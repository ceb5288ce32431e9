// The name and index conversions of cells, rows and columns, and safe sheet
// names, answered from the engine; its refusals reach Python as .NET
// exceptions.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

ClrPyObject cell_index_to_name(int32_t row, int32_t column) {
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::cell_index_to_name(row, column)); });
}
ClrPyObject column_index_to_name(int32_t column) {
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::column_index_to_name(column)); });
}
ClrPyObject row_index_to_name(int32_t row) {
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::row_index_to_name(row)); });
}
int32_t column_name_to_index(const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "columnName", text)) return 0;
    return answer(0, [&] { return engine::column_name_to_index(text); });
}
int32_t row_name_to_index(const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "rowName", text)) return 0;
    return answer(0, [&] { return engine::row_name_to_index(text); });
}

ClrPyObject safe_sheet_name(const PyStringArg* proposal, char16_t replace_char) {
    if (!require_given(proposal, "nameProposal")) return nullptr;
    const PyStringArg unit{1, 2, &replace_char};
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::safe_sheet_name(lent(proposal), *text_of(&unit))); });
}
ClrPyObject safe_sheet_name_000(const PyStringArg* proposal) { return safe_sheet_name(proposal, u'_'); }

// The in-values of the by-reference pair are not read: .NET only writes them.
void cell_name_to_index(const PyStringArg* name, int32_t, int32_t* row, int32_t, int32_t* column) {
    std::string text;
    if (!require_text(name, "cellName", text)) return;
    answer_void([&] {
        engine::CellPosition place = engine::cell_name_to_index(text);
        if (row) *row = place.row;
        if (column) *column = place.column;
    });
}

void date_time_from_double(double value, bool date1904, ClrDateTimeValue* out) {
    answer_void([&] {
        engine::DateTime date = engine::serial_to_date_time(value, date1904);
        if (out) *out = ClrDateTimeValue{static_cast<int64_t>(date.word), 0};
    });
}
double double_from_date_time(int64_t word, bool date1904) {
    return answer(0.0, [&] {
        const engine::DateTime date = engine::DateTime::from_word(static_cast<uint64_t>(word));
        return engine::date_time_to_serial(engine::date_time_in_system(date, date1904), date1904);
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::VevadHelper::CreateSafeSheetName_000, safe_sheet_name_000>(),
    logged<api::VevadHelper::CreateSafeSheetName_001, safe_sheet_name>(),
    logged<api::VevadHelper::CellIndexToName_000, cell_index_to_name>(),
    logged<api::VevadHelper::ColumnIndexToName_000, column_index_to_name>(),
    logged<api::VevadHelper::RowIndexToName_000, row_index_to_name>(),
    logged<api::VevadHelper::ColumnNameToIndex_000, column_name_to_index>(),
    logged<api::VevadHelper::RowNameToIndex_000, row_name_to_index>(),
    logged<api::VevadHelper::CellNameToIndex_000, cell_name_to_index>(),
    logged<api::VevadHelper::GetDateTimeFromDouble_000, date_time_from_double>(),
    logged<api::VevadHelper::GetDoubleFromDateTime_000, double_from_date_time>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
