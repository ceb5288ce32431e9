// A validation's values are its formulas: each value is the text of its
// formula, so that a value set reads back as the formula and a formula set
// reads back as the value (a number where the text is one, the text
// otherwise). A value is a number, a flag or a text; a date, a time or an
// error value is refused, since the stand-in keeps no date system for a
// formula's text. A formula that refers to a table is refused, as the
// engine reads none.
#include <optional>
#include <string>

#include "../../engine/number_text.h"
#include "../adapter/engine_values.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "table_references.h"

using namespace standin;

namespace {

using api::Validation;

std::optional<std::string> formula_of(const engine::CellValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "TRUE" : "FALSE");
    if (auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
    if (auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    if (auto* number = std::get_if<double>(&value)) return engine::format_round_trip(*number);
    engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps a validation's value as a number, a flag or a text only.");
}

engine::CellValue value_of(const std::string& formula) {
    if (formula == "TRUE" || formula == "FALSE") return formula == "TRUE";
    if (std::optional<engine::ParsedNumber> number = engine::parse_number(formula))
        return std::visit([](auto n) { return engine::CellValue(n); }, *number);
    return formula;
}

template <class FormulaKey>
ClrPyObject get_value(ClrObject* rule) {
    return answer<ClrPyObject>(nullptr, [&] {
        std::u16string text;
        if (!get_text(rule, kept<FormulaKey>, text)) return py_value(engine::CellValue());
        return py_value(value_of(text_of(text)));
    });
}

template <class FormulaKey>
void set_value(ClrObject* rule, const VariantArg* value) {
    answer_void([&] {
        std::optional<std::string> formula = formula_of(cell_value_of(value));
        std::u16string units = formula ? to_utf16(*formula) : std::u16string();
        PyStringArg text{static_cast<int32_t>(units.size()), 2, units.data()};
        check_reference_text(formula ? &text : nullptr, member_name<FormulaKey>());
        set_string(rule, kept<FormulaKey>, formula ? &text : nullptr);
    });
}

const std::vector<Behaviour> kEntries = {
    logged<Validation::get_Value1, get_value<Validation::get_Formula1>>(),
    logged<Validation::set_Value1, set_value<Validation::get_Formula1>>(),
    logged<Validation::get_Value2, get_value<Validation::get_Formula2>>(),
    logged<Validation::set_Value2, set_value<Validation::get_Formula2>>(),
    logged<Validation::set_Formula1, set_reference_text<Validation::set_Formula1>>(),
    logged<Validation::set_Formula2, set_reference_text<Validation::set_Formula2>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
