#include "engine_values.h"

#include <type_traits>

namespace standin {

namespace {

const char* kind_name(int32_t kind) {
    switch (kind) {
        case kVariantRefObject: return "a .NET object";
        case kVariantValueObject: return "a .NET value";
        case kVariantBytes: return "System.Byte[]";
        case kVariantDecimal:
        case kVariantDecimalTuple: return "System.Decimal";
        case kVariantTimeSpan: return "System.TimeSpan";
        case kVariantGuid: return "System.Guid";
        case kVariantList:
        case kVariantTuple: return "a list";
        default: return "this value";
    }
}

const PyReadCallbacks& reads() {
    const void* const* tables = python().static_tables;
    const auto* table = tables ? static_cast<const PyReadCallbacks*>(tables[kPyReadCallbacks]) : nullptr;
    if (!table) engine::fail(engine::exception_types::kNotSupported, "The module handed over no read callbacks.");
    return *table;
}

const PyWriteCallbacks& writes() {
    const void* const* tables = python().static_tables;
    const auto* table = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    if (!table) engine::fail(engine::exception_types::kNotSupported, "The module handed over no write callbacks.");
    return *table;
}

ClrPyObject built(ClrPyObject object) {
    if (!object) throw PythonErrorPending{};
    return object;
}

engine::CellValue read_text(ClrPyObject object, const CellPlace& place) {
    PyStringArg text{-1, 0, nullptr};
    if (!reads().read_string(object, &text)) throw PythonErrorPending{};
    if (!place.kept) return engine::CellValue();
    if (place.grid) place.grid->check_lent_held(lent(&text), place.row, place.column, false);
    return text_of(&text).value_or("");
}

engine::CellValue read_integer(ClrPyObject object) {
    int64_t value = 0;
    switch (reads().read_vers_long(object, &value)) {
        case 1: return static_cast<int32_t>(value);
        case 2: return value;
        case 3: engine::fail(engine::exception_types::kOverflow, "Value was either too large or too small for an Int64.");
        default: throw PythonErrorPending{};
    }
}

// A DateTimeOffset becomes the UTC date-time of the same instant.
engine::CellValue read_date_time(int32_t kind, ClrPyObject object) {
    const PyReadCallbacks& table = reads();
    ClrDateTimeValue value{0, 0};
    int32_t status = kind == kVariantDateTime ? table.read_vers_datetime(object, &value)
                     : kind == kVariantDate   ? table.read_vers_date(object, &value)
                                       : table.read_vers_time(object, &value);
    if (status == 1) return engine::DateTime::from_word(static_cast<uint64_t>(value.ticks));
    if (status != 2) throw PythonErrorPending{};
    int64_t utc = value.ticks - value.offset;
    if (utc < 0 || utc > engine::DateTime::kMaxTicks)
        engine::fail(engine::exception_types::kArgumentOutOfRange, "The UTC time is outside the range of DateTime.");
    return engine::DateTime::from_ticks(utc, 1);
}

ClrPyObject py_date_time(const engine::DateTime& value) {
    // The stand-in knows no local zone: a local value is taken at offset 0.
    ClrDateTimeValue record{static_cast<int64_t>(value.word), 0};
    return built(writes().write_date_time(&record));
}

}  // namespace

ClrPyObject py_value(const engine::CellValue& value) {
    return std::visit(
        [](const auto& v) -> ClrPyObject {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return python().obj_api->get_none();
            } else if constexpr (std::is_same_v<T, std::string>) {
                return built(py_text(v));
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return built(writes().write_long(v));
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return built(writes().write_longlong(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return built(writes().write_double(v));
            } else if constexpr (std::is_same_v<T, bool>) {
                return built(writes().write_bool(v ? 1u : 0u));
            } else if constexpr (std::is_same_v<T, engine::DateTime>) {
                return py_date_time(v);
            } else {
                // An error value reads back as its literal, as .NET's Value does.
                return built(py_text(v.code));
            }
        },
        value);
}

engine::CellValue cell_value_of(const VariantArg* record, const CellPlace& place) {
    if (!record) return engine::CellValue();
    ClrPyObject object = record->value;
    switch (record->kind) {
        case kVariantNone: return engine::CellValue();
        case kVariantString: return read_text(object, place);
        case kVariantBool: {
            int32_t truth = reads().read_bool(object);
            if (truth < 0) throw PythonErrorPending{};
            return truth != 0;
        }
        case kVariantInteger: return read_integer(object);
        case kVariantFloat: {
            double number = 0;
            if (!reads().read_double(object, &number)) throw PythonErrorPending{};
            return number;
        }
        case kVariantDateTime:
        case kVariantDate:
        case kVariantTime: return read_date_time(record->kind, object);
        default:
            engine::fail(engine::exception_types::kInvalidCast,
                         std::string("A cell cannot hold ") + kind_name(record->kind) + ".");
    }
}

bool lent_string(const VariantArg* record, engine::LentText& out) {
    if (!record || record->kind != kVariantString) return false;
    PyStringArg text{-1, 0, nullptr};
    if (!reads().read_string(record->value, &text)) throw PythonErrorPending{};
    out = lent(&text);
    return true;
}

engine::CellValue string_element(const VariantArg* record, const CellPlace& place) {
    if (record->kind == kVariantNone) return engine::CellValue();
    if (record->kind != kVariantString)
        engine::fail(engine::exception_types::kInvalidCast, "An element of a String[] must be a string.");
    return read_text(record->value, place);
}

engine::CellValue int_element(const VariantArg* record, const CellPlace&) {
    if (record->kind != kVariantInteger)
        engine::fail(engine::exception_types::kInvalidCast, "An element of an Int32[] must be an integer.");
    engine::CellValue value = read_integer(record->value);
    if (!std::holds_alternative<int32_t>(value))
        engine::fail(engine::exception_types::kOverflow, "Value was either too large or too small for an Int32.");
    return value;
}

engine::CellValue double_element(const VariantArg* record, const CellPlace&) {
    if (record->kind != kVariantFloat && record->kind != kVariantInteger)
        engine::fail(engine::exception_types::kInvalidCast, "An element of a Double[] must be a number.");
    double number = 0;
    if (!reads().read_double(record->value, &number)) throw PythonErrorPending{};
    return number;
}

void refuse_container(const char* parameter) {
    engine::fail(engine::exception_types::kNotSupported,
                 std::string("The stand-in reads '") + parameter + "' only from a Python list or sequence.");
}

}  // namespace standin
