// One cell of a grid, answered from the engine: its place, the typed
// writes and reads of its value, and its formula. A cell object is made
// anew on every read; everything it answers is the engine's, so every road
// to a cell agrees.
#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_values.h"
#include "sheet_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kCell = api::Cell::delegate;

// Logs the call, finds the cell and runs the operation on it.
template <class R, class Args, class F>
R on_cell(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    if (entered(kCell, member, self, args)) return fallback;
    CellObject* object = target<CellObject>(self);
    if (!object) return fallback;
    return answer<R>(fallback, [&] { return operation(object->cell); });
}

template <class Args, class F>
void write_cell(const char* member, ClrHandle self, Args&& args, F&& operation) {
    on_cell(member, self, args, 0, [&](engine::Cell& cell) {
        operation(cell);
        return 0;
    });
}

// ---- put_value -------------------------------------------------------------
void put_bool(ClrHandle s, bool v) {
    write_cell(api::Cell::PutValue_000::member, s, [&] { return Shown{show_bool(v)}; }, [&](engine::Cell& c) { c.put_bool(v); });
}
void put_int(ClrHandle s, int32_t v) {
    write_cell(api::Cell::PutValue_001::member, s, [&] { return Shown{show_int(v)}; }, [&](engine::Cell& c) { c.put_int(v); });
}
void put_double(ClrHandle s, double v) {
    write_cell(api::Cell::PutValue_002::member, s, [&] { return Shown{show_double(v)}; }, [&](engine::Cell& c) { c.put_double(v); });
}
// A null string empties the cell, as .NET's PutValue((string)null) does.
template <class Args>
void put_string(const char* member, ClrHandle s, const PyStringArg* v, bool converted, Args&& more) {
    auto args = [&] {
        Shown shown = more();
        shown.insert(shown.begin(), show(v));
        return shown;
    };
    std::optional<std::string> text = text_of(v);
    write_cell(member, s, args, [&](engine::Cell& c) {
        if (text)
            c.put_string(*text, converted);
        else
            c.put_null();
    });
}
void put_string_003(ClrHandle s, const PyStringArg* v, bool converted, bool set_style) {
    put_string(api::Cell::PutValue_003::member, s, v, converted, [&] { return Shown{show_bool(converted), show_bool(set_style)}; });
}
void put_string_004(ClrHandle s, const PyStringArg* v, bool converted) {
    put_string(api::Cell::PutValue_004::member, s, v, converted, [&] { return Shown{show_bool(converted)}; });
}
void put_string_005(ClrHandle s, const PyStringArg* v) { put_string(api::Cell::PutValue_005::member, s, v, false, no_args); }
void put_date_time(ClrHandle s, ClrDateTimeArg word) {
    write_cell(api::Cell::PutValue_006::member, s, [&] { return Shown{show_int(word)}; },
               [&](engine::Cell& c) { c.put_date_time(static_cast<uint64_t>(word)); });
}

// Whatever the object converter handed over; the value is read in full
// before the cell changes, so a refused value leaves the cell as it was.
void put_object(ClrHandle s, const VariantArg* v) {
    write_cell(api::Cell::PutValue_007::member, s, [&] { return Shown{show(v)}; }, [&](engine::Cell& c) { c.set_value(cell_value_of(v)); });
}
void set_value(ClrHandle s, const VariantArg* v) {
    write_cell(api::Cell::set_Value::member, s, [&] { return Shown{show(v)}; }, [&](engine::Cell& c) { c.set_value(cell_value_of(v)); });
}
ClrPyObject get_value(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_Value::member, s, no_args, nullptr, [](engine::Cell& c) { return py_value(c.value()); });
}
// The record is the caller's; it is written only when the read succeeds.
void get_date_time_value(ClrHandle s, ClrDateTimeValue* out) {
    on_cell(api::Cell::get_DateTimeValue::member, s, no_args, 0, [&](engine::Cell& c) {
        engine::DateTime value = c.date_time_value();
        if (out) *out = ClrDateTimeValue{static_cast<int64_t>(value.word), 0};
        return 0;
    });
}
bool get_is_merged(ClrHandle s) {
    return on_cell(api::Cell::get_IsMerged::member, s, no_args, false, [](engine::Cell& c) { return c.is_merged(); });
}
ClrHandle get_merged_range(ClrHandle self) {
    if (call_watched() && enter(kCell, api::Cell::GetMergedRange_000::member, {show_handle(self)})) return nullptr;
    CellObject* object = target<CellObject>(self);
    if (!object) return nullptr;
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        std::optional<engine::Range> range = object->cell.merged_range();
        return range ? new_handle(new RangeObject(object->book, *range)) : nullptr;
    });
}

// ---- reads -------------------------------------------------------------------
int32_t get_row(ClrHandle s) { return on_cell(api::Cell::get_Row::member, s, no_args, 0, [](engine::Cell& c) { return c.row(); }); }
int32_t get_column(ClrHandle s) {
    return on_cell(api::Cell::get_Column::member, s, no_args, 0, [](engine::Cell& c) { return c.column(); });
}
int32_t get_type(ClrHandle s) {
    return on_cell(api::Cell::get_Type::member, s, no_args, 0, [](engine::Cell& c) { return static_cast<int32_t>(c.type()); });
}
ClrPyObject get_name(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_Name::member, s, no_args, nullptr, [](engine::Cell& c) { return py_text(c.name()); });
}
ClrPyObject get_string_value(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_StringValue::member, s, no_args, nullptr,
                                [](engine::Cell& c) { return py_text(c.string_value()); });
}
// The engine keeps no number formats: a cell shows its value in the
// general format, which is its string value, whatever the strategy.
ClrPyObject get_display_string_value(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_DisplayStringValue::member, s, no_args, nullptr,
                                [](engine::Cell& c) { return py_text(c.string_value()); });
}
ClrPyObject get_string_value_without_format(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_StringValueWithoutFormat::member, s, no_args, nullptr,
                                [](engine::Cell& c) { return py_text(c.string_value()); });
}
ClrPyObject get_string_value_000(ClrHandle s, int32_t strategy) {
    return on_cell<ClrPyObject>(api::Cell::GetStringValue_000::member, s, [&] { return Shown{show_int(strategy)}; }, nullptr,
                                [](engine::Cell& c) { return py_text(c.string_value()); });
}
int32_t get_int_value(ClrHandle s) {
    return on_cell(api::Cell::get_IntValue::member, s, no_args, 0, [](engine::Cell& c) { return c.int_value(); });
}
double get_double_value(ClrHandle s) {
    return on_cell(api::Cell::get_DoubleValue::member, s, no_args, 0.0, [](engine::Cell& c) { return c.double_value(); });
}
float get_float_value(ClrHandle s) {
    return on_cell(api::Cell::get_FloatValue::member, s, no_args, 0.0f, [](engine::Cell& c) { return c.float_value(); });
}
bool get_bool_value(ClrHandle s) {
    return on_cell(api::Cell::get_BoolValue::member, s, no_args, false, [](engine::Cell& c) { return c.bool_value(); });
}
bool get_is_numeric(ClrHandle s) {
    return on_cell(api::Cell::get_IsNumericValue::member, s, no_args, false, [](engine::Cell& c) { return c.is_numeric_value(); });
}
bool get_is_error(ClrHandle s) {
    return on_cell(api::Cell::get_IsErrorValue::member, s, no_args, false, [](engine::Cell& c) { return c.is_error_value(); });
}
bool get_is_formula(ClrHandle s) {
    return on_cell(api::Cell::get_IsFormula::member, s, no_args, false, [](engine::Cell& c) { return c.is_formula(); });
}
ClrPyObject get_formula(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_Formula::member, s, no_args, nullptr, [](engine::Cell& c) { return py_text(c.formula()); });
}
// A null or empty formula removes the cell's formula.
void set_formula(ClrHandle s, const PyStringArg* v) {
    std::string text = text_of(v).value_or("");
    write_cell(api::Cell::set_Formula::member, s, [&] { return Shown{show(v)}; }, [&](engine::Cell& c) { c.set_formula(text); });
}
// The engine keeps formulas in A1 notation as written, so the local form is
// the same text; R1C1 notation is refused (cells_not_kept.cpp).
[[noreturn]] void refuse_r1c1() {
    engine::fail("System.NotSupportedException", "The stand-in keeps formulas in A1 notation only, not in R1C1 notation.");
}
ClrPyObject get_formula_local(ClrHandle s) {
    return on_cell<ClrPyObject>(api::Cell::get_FormulaLocal::member, s, no_args, nullptr, [](engine::Cell& c) { return py_text(c.formula()); });
}
void set_formula_local(ClrHandle s, const PyStringArg* v) {
    std::string text = text_of(v).value_or("");
    write_cell(api::Cell::set_FormulaLocal::member, s, [&] { return Shown{show(v)}; }, [&](engine::Cell& c) { c.set_formula(text); });
}
ClrPyObject get_formula_000(ClrHandle s, bool r1c1, bool local) {
    return on_cell<ClrPyObject>(api::Cell::GetFormula_000::member, s, [&] { return Shown{show_bool(r1c1), show_bool(local)}; }, nullptr,
                                [&](engine::Cell& c) {
                                    if (r1c1) refuse_r1c1();
                                    return py_text(c.formula());
                                });
}
// The formula with the value it shows: the formula is checked before
// anything changes, and the cell then holds both.
void put_formula(engine::Cell& c, const std::string& formula, bool r1c1, const VariantArg* value) {
    if (r1c1) refuse_r1c1();
    engine::CellValue shown = value ? cell_value_of(value) : engine::CellValue();
    c.set_formula(formula);
    if (!value) return;
    c.set_value(shown);
    c.set_formula(formula);
}
bool r1c1_of(ClrHandle options) {
    ClrObject* object = object_of(options);
    return object && get_int(object, kept<api::FormulaParseOptions::get_R1C1Style>);
}
void set_formula_000(ClrHandle s, const PyStringArg* f, const VariantArg* v) {
    std::string text = text_of(f).value_or("");
    write_cell(api::Cell::SetFormula_000::member, s, [&] { return Shown{show(f), show(v)}; },
               [&](engine::Cell& c) { put_formula(c, text, false, v); });
}
void set_formula_001(ClrHandle s, const PyStringArg* f, ClrHandle options) {
    std::string text = text_of(f).value_or("");
    write_cell(api::Cell::SetFormula_001::member, s, [&] { return Shown{show(f), show_handle(options)}; },
               [&](engine::Cell& c) { put_formula(c, text, r1c1_of(options), nullptr); });
}
void set_formula_002(ClrHandle s, const PyStringArg* f, bool r1c1, bool local, const VariantArg* v) {
    std::string text = text_of(f).value_or("");
    write_cell(api::Cell::SetFormula_002::member, s, [&] { return Shown{show(f), show_bool(r1c1), show_bool(local), show(v)}; },
               [&](engine::Cell& c) { put_formula(c, text, r1c1, v); });
}
void set_formula_003(ClrHandle s, const PyStringArg* f, ClrHandle options, const VariantArg* v) {
    std::string text = text_of(f).value_or("");
    write_cell(api::Cell::SetFormula_003::member, s, [&] { return Shown{show(f), show_handle(options), show(v)}; },
               [&](engine::Cell& c) { put_formula(c, text, r1c1_of(options), v); });
}

// ---- the cell among others --------------------------------------------------------
bool cell_equals(ClrHandle s, ClrHandle other) {
    if (call_watched() && enter(kCell, api::Cell::Equals_000::member, {show_handle(s), show_handle(other)})) return false;
    CellObject* object = target<CellObject>(s);
    return object && object->equals(object_of(other));
}
engine::Range one_cell(const engine::Cell& c) {
    return engine::Range(c.worksheet(), engine::CellArea::create(c.row(), c.column(), c.row(), c.column()));
}
// The value, formula and style of another cell, as a range copy takes them.
void copy_cell(ClrHandle s, ClrHandle source) {
    write_cell(api::Cell::Copy_000::member, s, [&] { return Shown{show_handle(source)}; }, [&](engine::Cell& c) {
        auto* from = dynamic_cast<CellObject*>(object_of(source));
        if (!from) engine::fail(source ? engine::exception_types::kArgument : "System.ArgumentNullException",
                                source ? "The source is not a cell." : "Value cannot be null. (Parameter 'cell')");
        one_cell(c).copy(one_cell(from->cell));
        copy_cell_styles(one_cell(from->cell), one_cell(c));
    });
}

ClrHandle get_worksheet(ClrHandle self) {
    if (call_watched() && enter(kCell, api::Cell::get_Worksheet::member, {show_handle(self)})) return nullptr;
    CellObject* object = target<CellObject>(self);
    return object ? new_handle(new SheetObject(object->book, object->cell.worksheet())) : nullptr;
}

const Behaviour kEntries[] = {
    override<api::Cell::PutValue_000>(put_bool),       override<api::Cell::PutValue_001>(put_int),
    override<api::Cell::PutValue_002>(put_double),     override<api::Cell::PutValue_003>(put_string_003),
    override<api::Cell::PutValue_004>(put_string_004), override<api::Cell::PutValue_005>(put_string_005),
    override<api::Cell::PutValue_006>(put_date_time),  override<api::Cell::get_Row>(get_row),
    override<api::Cell::get_Column>(get_column),            override<api::Cell::get_Type>(get_type),
    override<api::Cell::get_Name>(get_name),                override<api::Cell::get_StringValue>(get_string_value),
    override<api::Cell::get_IntValue>(get_int_value),       override<api::Cell::get_DoubleValue>(get_double_value),
    override<api::Cell::get_FloatValue>(get_float_value),   override<api::Cell::get_BoolValue>(get_bool_value),
    override<api::Cell::get_IsNumericValue>(get_is_numeric), override<api::Cell::get_IsErrorValue>(get_is_error),
    override<api::Cell::get_IsFormula>(get_is_formula),     override<api::Cell::get_Formula>(get_formula),
    override<api::Cell::set_Formula>(set_formula),          override<api::Cell::get_Worksheet>(get_worksheet),
    override<api::Cell::PutValue_007>(put_object),     override<api::Cell::get_Value>(get_value),
    override<api::Cell::set_Value>(set_value),              override<api::Cell::get_DateTimeValue>(get_date_time_value),
    override<api::Cell::get_IsMerged>(get_is_merged),       override<api::Cell::get_DisplayStringValue>(get_display_string_value),
    override<api::Cell::GetMergedRange_000>(get_merged_range),
    override<api::Cell::get_StringValueWithoutFormat>(get_string_value_without_format),
    override<api::Cell::GetStringValue_000>(get_string_value_000),
    override<api::Cell::get_FormulaLocal>(get_formula_local),
    override<api::Cell::set_FormulaLocal>(set_formula_local),
    override<api::Cell::GetFormula_000>(get_formula_000),
    override<api::Cell::SetFormula_000>(set_formula_000),
    override<api::Cell::SetFormula_001>(set_formula_001),
    override<api::Cell::SetFormula_002>(set_formula_002),
    override<api::Cell::SetFormula_003>(set_formula_003),
    override<api::Cell::Equals_000>(cell_equals),
    override<api::Cell::Copy_000>(copy_cell),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
