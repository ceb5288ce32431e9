// Importing Python data into a grid: the array arrives as the Python list or
// sequence itself and is read element by element through the callbacks the
// module handed over, as .NET reads it. Every element is read and checked
// before the grid changes, so a bad element leaves the grid as it was.
#include "../adapter/engine_values.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Reader = engine::CellValue (*)(const VariantArg*);

// The leading `skip` elements are left out.
void import(VevadObject* object, const VariantArg* array, int32_t first_row, int32_t first_column, bool is_vertical,
            const char* parameter, Reader read, int32_t skip = 0) {
    answer_void([&] {
        if (skip < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The skip count cannot be negative.");
        std::vector<engine::CellValue> values = read_elements(array, parameter, read);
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
