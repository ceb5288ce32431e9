// The name and index conversions of cells, rows and columns, answered from
// the engine; its refusals reach Python as .NET exceptions.
#include "engine_objects.h"

using namespace standin;

namespace {

constexpr const char* kHelper = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_VevadHel_68546835";

ClrPyObject cell_index_to_name(int32_t row, int32_t column) {
    if (enter(kHelper, "call_000_CellIndexToName", {show_int(row), show_int(column)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::cell_index_to_name(row, column)); });
}
ClrPyObject column_index_to_name(int32_t column) {
    if (enter(kHelper, "call_000_ColumnIndexToName", {show_int(column)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::column_index_to_name(column)); });
}
ClrPyObject row_index_to_name(int32_t row) {
    if (enter(kHelper, "call_000_RowIndexToName", {show_int(row)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::row_index_to_name(row)); });
}
int32_t column_name_to_index(const PyStringArg* name) {
    std::string text;
    if (enter(kHelper, "call_000_ColumnNameToIndex", {show(name)}) || !require_text(name, "columnName", text)) return 0;
    return answer(0, [&] { return engine::column_name_to_index(text); });
}
int32_t row_name_to_index(const PyStringArg* name) {
    std::string text;
    if (enter(kHelper, "call_000_RowNameToIndex", {show(name)}) || !require_text(name, "rowName", text)) return 0;
    return answer(0, [&] { return engine::row_name_to_index(text); });
}

#define ZVX_ENTRY(member, fn) {kHelper, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_CellIndexToName", cell_index_to_name),
    ZVX_ENTRY("call_000_ColumnIndexToName", column_index_to_name),
    ZVX_ENTRY("call_000_RowIndexToName", row_index_to_name),
    ZVX_ENTRY("call_000_ColumnNameToIndex", column_name_to_index),
    ZVX_ENTRY("call_000_RowNameToIndex", row_name_to_index),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
