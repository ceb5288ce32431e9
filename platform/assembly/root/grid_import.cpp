// Importing Python data into a grid: the array arrives as the Python list or
// sequence itself and is read element by element through the callbacks the
// module handed over, as .NET reads it. Every element is read and checked
// before the grid changes, so a bad element leaves the grid as it was; a
// text is measured against the cell it goes to before it is copied.
#include "../adapter/engine_values.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Reader = engine::CellValue (*)(const VariantArg*, const CellPlace&);

// Where the element `at` places past the first goes; a place past the
// sheet is refused as the write refuses it.
CellPlace place_of(const engine::Vevad& grid, int32_t first_row, int32_t first_column, bool is_vertical, int64_t at) {
    const auto line = [&](int32_t first, bool along) { return int32_t(std::min<int64_t>(first + (along ? at : 0), INT32_MAX)); };
    return {&grid, line(first_row, is_vertical), line(first_column, !is_vertical), at >= 0};
}

// The leading `skip` elements are left out, read for their kind alone.
void import(VevadObject* object, const VariantArg* array, int32_t first_row, int32_t first_column, bool is_vertical,
            const char* parameter, Reader read, int32_t skip = 0) {
    answer_void([&] {
        if (skip < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The skip count cannot be negative.");
        int64_t at = -int64_t(skip);
        std::vector<engine::CellValue> values = read_elements(array, parameter, [&](const VariantArg* record) {
            return read(record, place_of(object->grid(), first_row, first_column, is_vertical, at++));
        });
        values.erase(values.begin(), values.begin() + std::min<size_t>(values.size(), static_cast<size_t>(skip)));
        object->grid().import_array(values, first_row, first_column, is_vertical);
    });
}

// The parameter a bad element is reported against.
constexpr char kStrings[] = "stringArray", kInts[] = "intArray", kDoubles[] = "doubleArray", kObjects[] = "objArray";

template <const char* Parameter, Reader Read>
void import_all(VevadObject* object, const VariantArg* array, int32_t first_row, int32_t first_column, bool is_vertical) {
    import(object, array, first_row, first_column, is_vertical, Parameter, Read);
}
void import_objects_skipping(VevadObject* object, const VariantArg* array, int32_t first_row, int32_t first_column,
                             bool is_vertical, int32_t skip) {
    import(object, array, first_row, first_column, is_vertical, kObjects, cell_value_of, skip);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Vevad::ImportArray_000, import_all<kStrings, string_element>>(),
    logged<api::Vevad::ImportArray_001, import_all<kInts, int_element>>(),
    logged<api::Vevad::ImportArray_002, import_all<kDoubles, double_element>>(),
    logged<api::Vevad::ImportObjectArray_000, import_all<kObjects, cell_value_of>>(),
    logged<api::Vevad::ImportObjectArray_001, import_objects_skipping>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
