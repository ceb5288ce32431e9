// Cell values crossing between the engine and Python, the way .NET moves a
// System.Object: read through the read callbacks, built through the write
// callbacks and the string builder the module handed over.
#pragma once

#include <vector>

#include "engine_objects.h"

namespace standin {

// A new Python object for the value (None, bool, int, float, str, datetime);
// throws PythonErrorPending when a builder failed.
ClrPyObject py_value(const engine::CellValue& value);

// Where a value read for a cell goes. A text bound for a cell of a grid is
// measured where the script keeps it against what that cell holds
// (Vevad::check_lent_held) before it is copied, so that one past the cap
// costs the cap, not its own length; one bound for no cell (an element an
// import skips) is read for its kind alone, a text as no text. With no
// grid, a text is copied as it is.
struct CellPlace {
    const engine::Vevad* grid = nullptr;
    int32_t row = 0, column = 0;
    bool kept = true;

    // The place one cell down or across; one past the sheet stays past it.
    CellPlace next(bool down) const {
        CellPlace out = *this;
        int32_t& line = down ? out.row : out.column;
        if (line < INT32_MAX) ++line;
        return out;
    }
};

// The cell value an object argument or a list element record stands for.
// A value the grid cannot hold is an InvalidCastException naming its kind;
// a failed read callback throws PythonErrorPending.
engine::CellValue cell_value_of(const VariantArg* record, const CellPlace& place = {});
// Whether the record is a string, lent where the script keeps it into
// `out`, for a road that measures it before cell_value_of copies it.
bool lent_string(const VariantArg* record, engine::LentText& out);

// The element records of a Python list (kind 2) or sequence (kind 3), read
// through the list and sequence callbacks; `read` turns each record into a
// value while the container still holds the element. A null array (kind 0
// with no handle) is an ArgumentNullException naming `parameter`.
template <class F>
std::vector<engine::CellValue> read_elements(const VariantArg* array, const char* parameter, F&& read);

// The element readers of the typed imports.
engine::CellValue string_element(const VariantArg* record, const CellPlace& place);
engine::CellValue int_element(const VariantArg* record, const CellPlace& place);
engine::CellValue double_element(const VariantArg* record, const CellPlace& place);

// Throws the engine failure of a Python container that .NET could not read.
[[noreturn]] void refuse_container(const char* parameter);

}  // namespace standin

#include "engine_values_read.h"
