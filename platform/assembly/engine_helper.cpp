// The name and index conversions of cells, rows and columns, and safe sheet
// names, answered from the engine; its refusals reach Python as .NET
// exceptions.
#include "engine_objects.h"

using namespace standin;

namespace {

// Converts between positions and names, makes sheet names and converts dates, with no object
// behind the calls: the functions take no self handle. Each first offers the call to enter when
// calls are watched and stops with an empty result if that returns true. Text arguments then pass
// require_text, and the engine's work runs inside answer or answer_void, which are given the
// fallback where there is a result. The functions share no changing state, so they can be called
// in any order.
constexpr const char* kHelper = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_VevadHel_68546835";

ClrPyObject cell_index_to_name(int32_t row, int32_t column) {
    if (call_watched() && enter(kHelper, "call_000_CellIndexToName", {show_int(row), show_int(column)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::cell_index_to_name(row, column)); });
}
ClrPyObject column_index_to_name(int32_t column) {
    if (call_watched() && enter(kHelper, "call_000_ColumnIndexToName", {show_int(column)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::column_index_to_name(column)); });
}
ClrPyObject row_index_to_name(int32_t row) {
    if (call_watched() && enter(kHelper, "call_000_RowIndexToName", {show_int(row)})) return nullptr;
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::row_index_to_name(row)); });
}
// The call is recorded before the text is checked, so a refused name is recorded too. Both early
// exits return 0, which is also a valid index, so the number alone does not tell a stopped call
// from a result.
int32_t column_name_to_index(const PyStringArg* name) {
    std::string text;
    if ((call_watched() && enter(kHelper, "call_000_ColumnNameToIndex", {show(name)})) || !require_text(name, "columnName", text)) return 0;
    return answer(0, [&] { return engine::column_name_to_index(text); });
}
int32_t row_name_to_index(const PyStringArg* name) {
    std::string text;
    if ((call_watched() && enter(kHelper, "call_000_RowNameToIndex", {show(name)})) || !require_text(name, "rowName", text)) return 0;
    return answer(0, [&] { return engine::row_name_to_index(text); });
}

// Common body of both overloads. member and args come from the caller, so the record shows the
// overload that was really called.
ClrPyObject safe_sheet_name(const char* member, std::vector<std::string> args, const PyStringArg* proposal,
                            char16_t replace_char) {
    if (call_watched() && enter(kHelper, member, std::move(args))) return nullptr;
    std::string text;
    if (!require_text(proposal, "nameProposal", text)) return nullptr;
    // Wraps the single character so that text_of can turn it into the text the engine takes. It
    // points at the parameter and is valid only during this call.
    const PyStringArg unit{1, 2, &replace_char};
    return answer<ClrPyObject>(nullptr, [&] { return py_text(engine::safe_sheet_name(text, *text_of(&unit))); });
}
// Without a replacement character the underscore is used; it is not among the recorded arguments,
// as the caller did not pass it.
ClrPyObject safe_sheet_name_000(const PyStringArg* proposal) {
    return safe_sheet_name("call_000_CreateSafeSheetName", {show(proposal)}, proposal, u'_');
}
ClrPyObject safe_sheet_name_001(const PyStringArg* proposal, char16_t replace_char) {
    return safe_sheet_name("call_001_CreateSafeSheetName", {show(proposal), show_char(replace_char)}, proposal,
                           replace_char);
}

// The in-values of the by-reference pair are not read: .NET only writes them.
void cell_name_to_index(const PyStringArg* name, int32_t row_in, int32_t* row, int32_t column_in, int32_t* column) {
    if (call_watched() && enter(kHelper, "call_000_CellNameToIndex", {show(name), show_int(row_in), show_int(column_in)})) return;
    std::string text;
    if (!require_text(name, "cellName", text)) return;
    answer_void([&] {
        // The whole position is found before either output is written, so a name the engine
        // refuses by throwing leaves both as they were.
        engine::CellPosition place = engine::cell_name_to_index(text);
        // A null output pointer is skipped, and the other value is still delivered.
        if (row) *row = place.row;
        if (column) *column = place.column;
    });
}

// Serial numbers of the 1904 date system count from 1904-01-01.
constexpr double kDays1904 = 1462.0;

void date_time_from_double(double value, bool date1904, ClrDateTimeValue* out) {
    if (call_watched() && enter(kHelper, "call_000_GetDateTimeFromDouble", {show_double(value), show_bool(date1904)})) return;
    answer_void([&] {
        // The engine's serials start 1462 days earlier than the 1904 ones, so those are moved up
        // first: 0.5 becomes 1462.5, noon on 1904-01-01.
        engine::DateTime date = engine::serial_to_date_time(date1904 ? value + kDays1904 : value);
        if (out) *out = ClrDateTimeValue{static_cast<int64_t>(date.word), 0};
    });
}
// Reverses date_time_from_double: a serial of 1462.5 comes back as 0.5 when date1904 is set. Dates
// before 1904-01-01 then give negative numbers.
double double_from_date_time(int64_t word, bool date1904) {
    if (call_watched() && enter(kHelper, "call_000_GetDoubleFromDateTime", {show_int(word), show_bool(date1904)})) return 0.0;
    return answer(0.0, [&] {
        double serial = engine::date_time_to_serial(engine::DateTime::from_word(static_cast<uint64_t>(word)));
        return date1904 ? serial - kDays1904 : serial;
    });
}

#define ZVX_ENTRY(member, fn) {kHelper, member, reinterpret_cast<void*>(fn)}
// Member names must match the strings given to enter above, or the record and the table would name
// the same call differently.
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_CreateSafeSheetName", safe_sheet_name_000),
    ZVX_ENTRY("call_001_CreateSafeSheetName", safe_sheet_name_001),
    ZVX_ENTRY("call_000_CellIndexToName", cell_index_to_name),
    ZVX_ENTRY("call_000_ColumnIndexToName", column_index_to_name),
    ZVX_ENTRY("call_000_RowIndexToName", row_index_to_name),
    ZVX_ENTRY("call_000_ColumnNameToIndex", column_name_to_index),
    ZVX_ENTRY("call_000_RowNameToIndex", row_name_to_index),
    ZVX_ENTRY("call_000_CellNameToIndex", cell_name_to_index),
    ZVX_ENTRY("call_000_GetDateTimeFromDouble", date_time_from_double),
    ZVX_ENTRY("call_000_GetDoubleFromDateTime", double_from_date_time),
};
#undef ZVX_ENTRY

// Runs during static initialization and must stay below kEntries, which it reads.
struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
