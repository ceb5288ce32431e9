// Reading the elements of a Python list or sequence handed over as an array.
#pragma once

#include "../interop/python_objects.h"

namespace standin {

template <class F>
std::vector<engine::CellValue> read_elements(const VariantArg* array, const char* parameter, F&& read) {
    if (!array || !array->value) {
        std::string message = std::string("Value cannot be null. (Parameter '") + parameter + "')";
        engine::fail(engine::exception_types::kArgumentNull, message);
    }
    if (array->kind != 2 && array->kind != 3) refuse_container(parameter);
    std::vector<engine::CellValue> values;
    const bool list = array->kind == 2;
    const int32_t length = list ? ucol().list_length(array->value) : ucol().sequence_length(array->value);
    if (length < 0) throw PythonErrorPending{};
    values.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        VariantArg record = {0, 0, nullptr};
        if (list) {
            // The list keeps the element alive while the record is read.
            if (olist().get_item(array->value, i, &record) != 0) throw PythonErrorPending{};
            values.push_back(read(&record));
            continue;
        }
        ClrPyObject item = nullptr;
        if (oseq().get_item(array->value, i, &record, &item) != 0) throw PythonErrorPending{};
        try {
            values.push_back(read(&record));
        } catch (...) {
            py_decref(item);
            throw;
        }
        py_decref(item);
    }
    return values;
}

}  // namespace standin
