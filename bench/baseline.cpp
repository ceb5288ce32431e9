// _velto_baseline: the cheapest hand-written C extension functions of the
// same signatures as the wrapper calls the benchmark measures, doing the
// same allocation (a new object where the wrapper returns a new wrapper),
// so that the figures show the cost of the module's own call path on top of
// the interpreter's. Arguments are parsed with keywords, as the wrappers
// take them; the overload group tries its parameter types in the wrapper's
// order and stops at the first that fits. Grid.put_rows is the bulk write:
// the same values, classified the same way, into a map of cells.
#include <Python.h>
#include <datetime.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace {

// What put_value stored: numbers as numbers, anything else as the object.
enum Kind { kEmpty, kBool, kInt, kDouble, kObject };

struct Cell {
    PyObject_HEAD
    int32_t row;
    int32_t column;
    double height;
    Kind kind;
    long long number;
    double real;
    PyObject* object;  // owned, for kObject
};

PyTypeObject CellType = {PyVarObject_HEAD_INIT(nullptr, 0)};

Cell* as_cell(PyObject* self) { return reinterpret_cast<Cell*>(self); }

void cell_dealloc(PyObject* self) {
    Py_XDECREF(as_cell(self)->object);
    Py_TYPE(self)->tp_free(self);
}

// bool, int, float, str, date-time, then any object: the order of the
// wrapper's overloads of put_value.
PyObject* cell_put_value(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* value;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:put_value", const_cast<char**>(keywords), &value)) return nullptr;
    Cell* cell = as_cell(self);
    Py_CLEAR(cell->object);
    if (PyBool_Check(value)) {
        cell->kind = kBool;
        cell->number = value == Py_True;
    } else if (PyLong_CheckExact(value)) {
        cell->kind = kInt;
        cell->number = PyLong_AsLongLong(value);
        if (cell->number == -1 && PyErr_Occurred()) return nullptr;
    } else if (PyFloat_CheckExact(value)) {
        cell->kind = kDouble;
        cell->real = PyFloat_AS_DOUBLE(value);
    } else {  // str, None, date-time or any other object: kept as it is
        cell->kind = value == Py_None ? kEmpty : kObject;
        Py_INCREF(value);
        cell->object = value;
    }
    Py_RETURN_NONE;
}

// A new object for each read, as the wrapper builds one.
PyObject* cell_get_value(PyObject* self, void*) {
    Cell* cell = as_cell(self);
    switch (cell->kind) {
        case kBool: return PyBool_FromLong(static_cast<long>(cell->number));
        case kInt: return PyLong_FromLongLong(cell->number);
        case kDouble: return PyFloat_FromDouble(cell->real);
        case kObject: Py_INCREF(cell->object); return cell->object;
        case kEmpty: break;
    }
    Py_RETURN_NONE;
}

PyObject* cell_get_row(PyObject* self, void*) { return PyLong_FromLong(as_cell(self)->row); }

// The minimal getter of an int: the number put_value stored, as a new int.
PyObject* cell_get_int_value(PyObject* self, void*) { return PyLong_FromLongLong(as_cell(self)->number); }

PyObject* cell_get_height(PyObject* self, void*) { return PyFloat_FromDouble(as_cell(self)->height); }

int cell_set_height(PyObject* self, PyObject* value, void*) {
    if (!value) {
        PyErr_SetString(PyExc_AttributeError, "cannot delete height");
        return -1;
    }
    double height = PyFloat_AsDouble(value);
    if (height == -1.0 && PyErr_Occurred()) return -1;
    as_cell(self)->height = height;
    return 0;
}

PyMethodDef cell_methods[] = {
    {"put_value", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(cell_put_value)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyGetSetDef cell_getset[] = {
    {const_cast<char*>("value"), cell_get_value, nullptr, nullptr, nullptr},
    {const_cast<char*>("row"), cell_get_row, nullptr, nullptr, nullptr},
    {const_cast<char*>("int_value"), cell_get_int_value, nullptr, nullptr, nullptr},
    {const_cast<char*>("height"), cell_get_height, cell_set_height, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyObject* new_cell(int32_t row, int32_t column) {
    Cell* cell = PyObject_New(Cell, &CellType);
    if (!cell) return nullptr;
    cell->row = row;
    cell->column = column;
    cell->height = 15.0;
    cell->kind = kEmpty;
    cell->number = 0;
    cell->object = nullptr;
    return reinterpret_cast<PyObject*>(cell);
}

// What a grid cell keeps: strings as copies of their own, as .NET keeps
// them, anything else that is no number as the object.
using Stored = std::variant<std::monostate, bool, long long, double, std::string, PyObject*>;
using Cells = std::map<std::pair<int32_t, int32_t>, Stored>;

struct Grid {
    PyObject_HEAD
    Cells* cells;
};

void release(Stored& value) {
    if (PyObject** object = std::get_if<PyObject*>(&value)) Py_DECREF(*object);
}

void grid_dealloc(PyObject* self) {
    Cells* cells = reinterpret_cast<Grid*>(self)->cells;
    if (cells) {
        for (auto& cell : *cells) release(cell.second);
        delete cells;
    }
    Py_TYPE(self)->tp_free(self);
}

PyObject* grid_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self) reinterpret_cast<Grid*>(self)->cells = new Cells();
    return self;
}

// One value classified as put_value does, in the form the cell keeps.
bool stored_of(PyObject* value, Stored& out) {
    if (value == Py_None) {
        out = std::monostate();
    } else if (PyBool_Check(value)) {
        out = value == Py_True;
    } else if (PyLong_CheckExact(value)) {
        long long number = PyLong_AsLongLong(value);
        if (number == -1 && PyErr_Occurred()) return false;
        out = number;
    } else if (PyFloat_CheckExact(value)) {
        out = PyFloat_AS_DOUBLE(value);
    } else if (PyUnicode_CheckExact(value)) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(value, &size);
        if (!text) return false;
        out = std::string(text, static_cast<size_t>(size));
    } else {
        Py_INCREF(value);
        out = value;
    }
    return true;
}

// put_rows(rows): a list of lists of values into the grid from its first
// cell, the bulk write of the same values the benchmark times.
PyObject* grid_put_rows(PyObject* self, PyObject* rows) {
    if (!PyList_Check(rows)) {
        PyErr_SetString(PyExc_TypeError, "a list of rows expected");
        return nullptr;
    }
    Cells& cells = *reinterpret_cast<Grid*>(self)->cells;
    for (Py_ssize_t r = 0; r < PyList_GET_SIZE(rows); ++r) {
        PyObject* line = PyList_GET_ITEM(rows, r);
        if (!PyList_Check(line)) {
            PyErr_SetString(PyExc_TypeError, "a row must be a list");
            return nullptr;
        }
        for (Py_ssize_t c = 0; c < PyList_GET_SIZE(line); ++c) {
            Stored value;
            if (!stored_of(PyList_GET_ITEM(line, c), value)) return nullptr;
            Stored& slot = cells[{static_cast<int32_t>(r), static_cast<int32_t>(c)}];
            release(slot);
            slot = std::move(value);
        }
    }
    Py_RETURN_NONE;
}

// get(row, column) first, then get(cell_name): a new cell either way.
PyObject* grid_get(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* by_index[] = {"row", "column", nullptr};
    static const char* by_name[] = {"cell_name", nullptr};
    int row, column;
    if (PyArg_ParseTupleAndKeywords(args, kwargs, "ii:get", const_cast<char**>(by_index), &row, &column))
        return new_cell(row, column);
    PyErr_Clear();
    PyObject* name;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U:get", const_cast<char**>(by_name), &name)) return nullptr;
    return new_cell(0, 0);
}

PyObject* grid_hide_row(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"row", nullptr};
    int row;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i:hide_row", const_cast<char**>(keywords), &row)) return nullptr;
    Py_RETURN_NONE;
}

PyMethodDef grid_methods[] = {
    {"get", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(grid_get)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"hide_row", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(grid_hide_row)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"put_rows", grid_put_rows, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyTypeObject GridType = {PyVarObject_HEAD_INIT(nullptr, 0)};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "_velto_baseline", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

int add_type(PyObject* module, const char* name, PyTypeObject* type) {
    Py_INCREF(type);
    if (PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) == 0) return 0;
    Py_DECREF(type);
    return -1;
}

}  // namespace

PyMODINIT_FUNC PyInit__velto_baseline() {
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI) return nullptr;
    CellType.tp_name = "_velto_baseline.Cell";
    CellType.tp_basicsize = sizeof(Cell);
    CellType.tp_flags = Py_TPFLAGS_DEFAULT;
    CellType.tp_dealloc = cell_dealloc;
    CellType.tp_methods = cell_methods;
    CellType.tp_getset = cell_getset;
    GridType.tp_name = "_velto_baseline.Grid";
    GridType.tp_basicsize = sizeof(Grid);
    GridType.tp_flags = Py_TPFLAGS_DEFAULT;
    GridType.tp_new = grid_new;
    GridType.tp_dealloc = grid_dealloc;
    GridType.tp_methods = grid_methods;
    if (PyType_Ready(&CellType) < 0 || PyType_Ready(&GridType) < 0) return nullptr;
    PyObject* module = PyModule_Create(&definition);
    if (!module) return nullptr;
    if (add_type(module, "Cell", &CellType) < 0 || add_type(module, "Grid", &GridType) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
