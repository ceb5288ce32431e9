// One cell of a grid, answered from the engine: its place, the typed
// writes and reads of its value, and its formula. A cell object is made
// anew on every read; everything it answers is the engine's, so every road
// to a cell agrees.
#include "../core/logged.h"
#include "../adapter/cell_formats.h"
#include "../adapter/converted_texts.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_values.h"
#include "../../engine/typed_formats.h"
#include "cell_copies.h"
#include "cell_views.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// Runs the operation on the cell; the fallback answers when it raised.
template <class R, class F>
R on_cell(CellObject* object, R fallback, F&& operation) {
    return answer<R>(fallback, [&] { return operation(object->cell); });
}

// A value the families over the grid refuse there (a table's header cell
// naming a column as another is named) is refused by the grid's guards
// before the cell changes, so nothing here keeps the value it held.
template <class F>
void write_cell(CellObject* object, F&& operation) {
    on_cell(object, 0, [&](engine::Cell& cell) {
        operation(cell);
        return 0;
    });
}

// A text or formula a script hands the cell is measured where the script
// keeps it before it is copied, so that one past what the cell holds costs
// the limit, not its own length.
std::optional<std::string> held_text_of(const engine::Cell& c, const PyStringArg* v, bool formula) {
    return text_within(v, [&](const engine::LentText& given) { c.check_held(given, formula); });
}
std::string formula_of(const engine::Cell& c, const PyStringArg* f) { return held_text_of(c, f, true).value_or(""); }
engine::CellValue held_value_of(const engine::Cell& c, const VariantArg* v) {
    return cell_value_of(v, {&c.worksheet()->vevad(), c.row(), c.column()});
}

// ---- put_value -------------------------------------------------------------
void put_bool(CellObject* object, bool v) {
    write_cell(object, [&](engine::Cell& c) { c.put_bool(v); });
}
void put_int(CellObject* object, int32_t v) {
    write_cell(object, [&](engine::Cell& c) { c.put_int(v); });
}
void put_double(CellObject* object, double v) {
    write_cell(object, [&](engine::Cell& c) { c.put_double(v); });
}
// A null string empties the cell, as .NET's PutValue((string)null) does.
// With the style flag, a converted percentage, date or time takes the
// built-in format a spreadsheet gives it; other values keep their format.
// A converted text may become a number however long it is: it is measured
// once converted, as the write measures it.
// A converted text is read where the script keeps it; one that stays a
// text is held as any text.
void put_text(CellObject* object, const PyStringArg* v, bool converted, bool set_style) {
    write_cell(object, [&](engine::Cell& c) {
        if (std::optional<ConvertedText> read = converted ? converted_text(v, c.worksheet()->vevad().uses_1904_dates()) : std::nullopt) {
            c.set_value(std::move(read->value));
            if (!set_style) return;
            if (std::optional<int32_t> format = engine::typed_number_format(read->typed, c.value()))
                give_number_format(c, object->book, *format);
            return;
        }
        if (const std::optional<std::string> text = held_text_of(c, v, false))
            c.put_string(*text, false);
        else
            c.put_null();
    });
}
void put_string(CellObject* object, const PyStringArg* v, bool converted) { put_text(object, v, converted, false); }
void put_string_005(CellObject* object, const PyStringArg* v) { put_string(object, v, false); }
void put_date_time(CellObject* object, ClrDateTimeArg word) {
    write_cell(object, [&](engine::Cell& c) { c.put_date_time(static_cast<uint64_t>(word)); });
}

// Whatever the object converter handed over; the value is read in full
// before the cell changes, so a refused value leaves the cell as it was.
void put_object(CellObject* object, const VariantArg* v) {
    write_cell(object, [&](engine::Cell& c) { c.set_value(held_value_of(c, v)); });
}
void set_value(CellObject* object, const VariantArg* v) {
    write_cell(object, [&](engine::Cell& c) { c.set_value(held_value_of(c, v)); });
}
ClrPyObject get_value(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr, [](engine::Cell& c) { return py_value(c.value()); });
}
// The record is the caller's; it is written only when the read succeeds.
void get_date_time_value(CellObject* object, ClrDateTimeValue* out) {
    on_cell(object, 0, [&](engine::Cell& c) {
        engine::DateTime value = c.date_time_value();
        if (out) *out = ClrDateTimeValue{static_cast<int64_t>(value.word), 0};
        return 0;
    });
}
bool get_is_merged(CellObject* object) {
    return on_cell(object, false, [](engine::Cell& c) { return c.is_merged(); });
}
ClrHandle get_merged_range(CellObject* object) {
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        std::optional<engine::Range> range = object->cell.merged_range();
        return range ? new_handle(new RangeObject(object->book, *range)) : nullptr;
    });
}

// ---- reads -------------------------------------------------------------------
int32_t get_row(CellObject* object) { return on_cell(object, 0, [](engine::Cell& c) { return c.row(); }); }
int32_t get_column(CellObject* object) {
    return on_cell(object, 0, [](engine::Cell& c) { return c.column(); });
}
int32_t get_type(CellObject* object) {
    return on_cell(object, 0, [](engine::Cell& c) { return static_cast<int32_t>(c.type()); });
}
ClrPyObject get_name(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr, [](engine::Cell& c) { return py_text(c.name()); });
}
// What the cell shows through its style's number format; the text of the
// value alone without it.
ClrPyObject shown_value(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr, [](engine::Cell& c) { return py_text(shown_text(c)); });
}
ClrPyObject get_string_value_without_format(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr,
                                [](engine::Cell& c) { return py_text(c.string_value()); });
}
// CellValueFormatStrategy.NONE is the value alone; every other strategy
// shows the number format, the one the engine keeps per cell.
constexpr int32_t kNoFormat = 0;
ClrPyObject get_string_value_000(CellObject* object, int32_t strategy) {
    return strategy == kNoFormat ? get_string_value_without_format(object) : shown_value(object);
}
int32_t get_int_value(CellObject* object) {
    return on_cell(object, 0, [&](engine::Cell& c) { return c.int_value(); });
}
double get_double_value(CellObject* object) {
    return on_cell(object, 0.0, [&](engine::Cell& c) { return c.double_value(); });
}
float get_float_value(CellObject* object) {
    return on_cell(object, 0.0f, [&](engine::Cell& c) { return c.float_value(); });
}
bool get_bool_value(CellObject* object) {
    return on_cell(object, false, [](engine::Cell& c) { return c.bool_value(); });
}
bool get_is_numeric(CellObject* object) {
    return on_cell(object, false, [](engine::Cell& c) { return c.is_numeric_value(); });
}
bool get_is_error(CellObject* object) {
    return on_cell(object, false, [](engine::Cell& c) { return c.is_error_value(); });
}
bool get_is_formula(CellObject* object) {
    return on_cell(object, false, [](engine::Cell& c) { return c.is_formula(); });
}
ClrPyObject get_formula(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr, [](engine::Cell& c) { return py_text(c.formula()); });
}
// A null or empty formula removes the cell's formula.
void set_formula(CellObject* object, const PyStringArg* v) {
    write_cell(object, [&](engine::Cell& c) { c.set_formula(formula_of(c, v)); });
}
// The engine keeps formulas in A1 notation as written, so the local form is
// the same text; R1C1 notation is refused (cells_not_kept.cpp).
[[noreturn]] void refuse_r1c1() {
    engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps formulas in A1 notation only, not in R1C1 notation.");
}
ClrPyObject get_formula_local(CellObject* object) {
    return on_cell<ClrPyObject>(object, nullptr, [](engine::Cell& c) { return py_text(c.formula()); });
}
void set_formula_local(CellObject* object, const PyStringArg* v) { set_formula(object, v); }
ClrPyObject get_formula_000(CellObject* object, bool r1c1, bool) {
    return on_cell<ClrPyObject>(object, nullptr,
                                [&](engine::Cell& c) {
                                    if (r1c1) refuse_r1c1();
                                    return py_text(c.formula());
                                });
}
// The formula with the value it shows: the formula is checked before
// anything changes, and the cell then holds both.
void put_formula(engine::Cell& c, const PyStringArg* f, bool r1c1, const VariantArg* value) {
    if (r1c1) refuse_r1c1();
    engine::CellValue shown = value ? held_value_of(c, value) : engine::CellValue();
    const std::string formula = formula_of(c, f);
    c.set_formula(formula);
    if (!value) return;
    c.set_value(shown);
    c.set_formula(formula);
}
bool r1c1_of(ClrHandle options) {
    ClrObject* object = object_of(options);
    return object && get_int(object, kept<api::FormulaParseOptions::get_R1C1Style>);
}
void set_formula_000(CellObject* object, const PyStringArg* f, const VariantArg* v) {
    write_cell(object, [&](engine::Cell& c) { put_formula(c, f, false, v); });
}
// The en-US local form is the invariant one, and a formula is parsed when it
// is set, whichever the options ask for; add-in checks and custom functions
// are not done.
using ParseOptions = api::FormulaParseOptions;
const std::vector<std::string> kParseHonoured{kept<ParseOptions::get_R1C1Style>,
                                              kept<ParseOptions::get_LocaleDependent>, kept<ParseOptions::get_Parse>};

void set_formula_001(CellObject* object, const PyStringArg* f, ClrHandle options) {
    write_cell(object, [&](engine::Cell& c) { put_formula(c, f, r1c1_of(options), nullptr); });
}
void set_formula_002(CellObject* object, const PyStringArg* f, bool r1c1, bool, const VariantArg* v) {
    write_cell(object, [&](engine::Cell& c) { put_formula(c, f, r1c1, v); });
}
void set_formula_003(CellObject* object, const PyStringArg* f, ClrHandle options, const VariantArg* v) {
    write_cell(object, [&](engine::Cell& c) { put_formula(c, f, r1c1_of(options), v); });
}

// ---- the cell among others --------------------------------------------------------
bool cell_equals(CellObject* object, ClrHandle other) {
    return object->equals(object_of(other));
}
engine::Range one_cell(const engine::Cell& c) {
    return engine::Range(c.worksheet(), engine::CellArea::create(c.row(), c.column(), c.row(), c.column()));
}
// The value, formula, style, note and link of another cell, and the shapes
// and charts anchored in it, as a range copy takes them.
void copy_cell(CellObject* object, ClrHandle source) {
    write_cell(object, [&](engine::Cell& c) {
        auto* from = dynamic_cast<CellObject*>(object_of(source));
        if (!from) engine::fail(source ? engine::exception_types::kArgument : engine::exception_types::kArgumentNull,
                                source ? "The source is not a cell." : "Value cannot be null. (Parameter 'cell')");
        copy_cells(one_cell(from->cell), one_cell(c), "Cell.Copy");
    });
}

ClrHandle get_worksheet(CellObject* object) {
    return new_handle(new SheetObject(object->book, object->cell.worksheet()));
}

const std::vector<Behaviour> kEntries = {
    logged<api::Cell::PutValue_000, put_bool>(),       logged<api::Cell::PutValue_001, put_int>(),
    logged<api::Cell::PutValue_002, put_double>(),     logged<api::Cell::PutValue_003, put_text>(),
    logged<api::Cell::PutValue_004, put_string>(), logged<api::Cell::PutValue_005, put_string_005>(),
    logged<api::Cell::PutValue_006, put_date_time>(),  logged<api::Cell::get_Row, get_row>(),
    logged<api::Cell::get_Column, get_column>(),            logged<api::Cell::get_Type, get_type>(),
    logged<api::Cell::get_Name, get_name>(),                logged<api::Cell::get_StringValue, shown_value>(),
    logged<api::Cell::get_IntValue, get_int_value>(),       logged<api::Cell::get_DoubleValue, get_double_value>(),
    logged<api::Cell::get_FloatValue, get_float_value>(),   logged<api::Cell::get_BoolValue, get_bool_value>(),
    logged<api::Cell::get_IsNumericValue, get_is_numeric>(), logged<api::Cell::get_IsErrorValue, get_is_error>(),
    logged<api::Cell::get_IsFormula, get_is_formula>(),     logged<api::Cell::get_Formula, get_formula>(),
    logged<api::Cell::set_Formula, set_formula>(),          logged<api::Cell::get_Worksheet, get_worksheet>(),
    logged<api::Cell::PutValue_007, put_object>(),     logged<api::Cell::get_Value, get_value>(),
    logged<api::Cell::set_Value, set_value>(),              logged<api::Cell::get_DateTimeValue, get_date_time_value>(),
    logged<api::Cell::get_IsMerged, get_is_merged>(),       logged<api::Cell::get_DisplayStringValue, shown_value>(),
    logged<api::Cell::GetMergedRange_000, get_merged_range>(),
    logged<api::Cell::get_StringValueWithoutFormat, get_string_value_without_format>(),
    logged<api::Cell::GetStringValue_000, get_string_value_000>(),
    logged<api::Cell::get_FormulaLocal, get_formula_local>(),
    logged<api::Cell::set_FormulaLocal, set_formula_local>(),
    logged<api::Cell::GetFormula_000, get_formula_000>(),
    logged<api::Cell::SetFormula_000, set_formula_000>(),
    logged<api::Cell::SetFormula_001, set_formula_001>(kParseHonoured),
    logged<api::Cell::SetFormula_002, set_formula_002>(),
    logged<api::Cell::SetFormula_003, set_formula_003>(kParseHonoured),
    logged<api::Cell::Equals_000, cell_equals>(),
    logged<api::Cell::Copy_000, copy_cell>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
