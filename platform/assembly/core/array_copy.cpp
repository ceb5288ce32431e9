#include "array_copy.h"

#include <string>
#include <vector>

#include "../../engine/errors.h"
#include "../adapter/engine_objects.h"
#include "../interop/python_objects.h"

namespace standin {

namespace {

constexpr int32_t kHandleArray = 0;
constexpr int32_t kListArray = 2;

// Wrappers made but not yet in the list; released if the copy stops.
struct Pending {
    std::vector<ClrPyObject> objects;
    ~Pending() {
        for (ClrPyObject object : objects) py_decref(object);
    }
};

[[noreturn]] void argument(const char* type, const std::string& message, const char* parameter) {
    engine::fail(type, message + " (Parameter '" + parameter + "')");
}

// The checks of List<T>.CopyTo and then Array.Copy, in their order.
void check(bool has_array, int64_t length, int64_t size, int64_t index, int64_t array_index, int64_t count) {
    using namespace engine::exception_types;
    if (size - index < count)
        engine::fail(kArgument,
                     "Offset and length were out of bounds for the array or count is greater than the number of "
                     "elements from index to the end of the source collection.");
    if (!has_array) argument(engine::exception_types::kArgumentNull, "Value cannot be null.", "destinationArray");
    if (count < 0) argument(kArgumentOutOfRange, "Non-negative number required.", "length");
    const char* below = "Number was less than the array's lower bound in the first dimension.";
    if (index < 0) argument(kArgumentOutOfRange, below, "sourceIndex");
    if (array_index < 0) argument(kArgumentOutOfRange, below, "destinationIndex");
    if (index + count > size)
        argument(kArgument, "Source array was not long enough. Check the source index, length, and the array's lower bounds.",
                 "sourceArray");
    if (array_index + count > length)
        argument(kArgument,
                 "Destination array was not long enough. Check the destination index, length, and the array's lower "
                 "bounds.",
                 "destinationArray");
}

}  // namespace

void copy_into_array(const VariantArg* array, int32_t size, int32_t index, int32_t array_index, int32_t count,
                     const std::function<ClrHandle(int32_t)>& element) {
    bool null_array = !array || (array->kind == kHandleArray && !array->value);
    // A sequence that is no list cannot take elements back, and the stand-in
    // keeps no .NET arrays of objects: filling either would lose the copy.
    if (!null_array && array->kind != kListArray)
        engine::fail(engine::exception_types::kNotSupported,
                     array->kind == kHandleArray ? "The stand-in copies elements only into Python lists."
                                                 : "Collection is read-only.");
    int32_t length = 0;
    if (!null_array) {
        length = ucol().list_length(array->value);
        if (length < 0) throw PythonErrorPending{};
    }
    check(!null_array, length, size, index, array_index, count);

    Pending made;
    for (int32_t i = 0; i < count; ++i) {
        ClrPyObject wrapper = wrap_handle(element(index + i));
        if (!wrapper) throw PythonErrorPending{};  // the handle has been released
        made.objects.push_back(wrapper);
    }
    for (int32_t i = 0; i < count; ++i) {
        ClrPyObject wrapper = made.objects[i];
        made.objects[i] = nullptr;  // set_item takes it over, whatever the outcome
        if (olist().set_item(array->value, array_index + i, wrapper) != 0) throw PythonErrorPending{};
    }
}

}  // namespace standin
