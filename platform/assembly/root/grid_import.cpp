// Importing Python data into a grid: the array arrives as the Python list or
// sequence itself and is read element by element through the callbacks the
// module handed over, as .NET reads it. Every element is read and checked
// before the grid changes, so a bad element leaves the grid as it was.
#include "../adapter/engine_values.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kVevad = api::Vevad::delegate;

using Reader = engine::CellValue (*)(const VariantArg*);

void import(const char* member, ClrHandle self, const VariantArg* array, int32_t first_row, int32_t first_column,
            bool is_vertical, const char* parameter, Reader read, const int32_t* skip = nullptr) {
    std::vector<std::string> args = {show_handle(self), show(array), show_int(first_row), show_int(first_column),
                                     show_bool(is_vertical)};
    if (skip) args.push_back(show_int(*skip));
    const int32_t leading = skip ? *skip : 0;
    if (call_watched() && enter(kVevad, member, std::move(args))) return;
    VevadObject* object = target<VevadObject>(self);
    if (!object) return;
    answer_void([&] {
        if (leading < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The skip count cannot be negative.");
        std::vector<engine::CellValue> values = read_elements(array, parameter, read);
        // The leading `skip` elements are left out.
        values.erase(values.begin(), values.begin() + std::min<size_t>(values.size(), static_cast<size_t>(leading)));
        object->grid().import_array(values, first_row, first_column, is_vertical);
    });
}

void import_strings(ClrHandle s, const VariantArg* a, int32_t r, int32_t c, bool v) {
    import(api::Vevad::ImportArray_000::member, s, a, r, c, v, "stringArray", string_element);
}
void import_ints(ClrHandle s, const VariantArg* a, int32_t r, int32_t c, bool v) {
    import(api::Vevad::ImportArray_001::member, s, a, r, c, v, "intArray", int_element);
}
void import_doubles(ClrHandle s, const VariantArg* a, int32_t r, int32_t c, bool v) {
    import(api::Vevad::ImportArray_002::member, s, a, r, c, v, "doubleArray", double_element);
}
void import_objects(ClrHandle s, const VariantArg* a, int32_t r, int32_t c, bool v) {
    import(api::Vevad::ImportObjectArray_000::member, s, a, r, c, v, "objArray", cell_value_of);
}
void import_objects_skipping(ClrHandle s, const VariantArg* a, int32_t r, int32_t c, bool v, int32_t skip) {
    import(api::Vevad::ImportObjectArray_001::member, s, a, r, c, v, "objArray", cell_value_of, &skip);
}

const Behaviour kEntries[] = {
    override<api::Vevad::ImportArray_000>(import_strings),
    override<api::Vevad::ImportArray_001>(import_ints),
    override<api::Vevad::ImportArray_002>(import_doubles),
    override<api::Vevad::ImportObjectArray_000>(import_objects),
    override<api::Vevad::ImportObjectArray_001>(import_objects_skipping),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
