// _velto_pybind11: the calls the benchmark measures, bound with pybind11 in
// the shapes of the module's wrappers (the same overloads in the same order,
// a new object where the wrapper returns a new wrapper), so that the module
// can be set beside a widely used binding generator.
#include <pybind11/chrono.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace py = pybind11;

namespace {

using Stored = std::variant<std::monostate, bool, int32_t, double, std::string, py::object>;

struct Cell {
    int32_t row = 0;
    int32_t column = 0;
    double height = 15.0;
    Stored value;
};

py::object read(const Stored& value) {
    switch (value.index()) {
        case 1: return py::bool_(std::get<bool>(value));
        case 2: return py::int_(std::get<int32_t>(value));
        case 3: return py::float_(std::get<double>(value));
        case 4: return py::str(std::get<std::string>(value));
        case 5: return std::get<py::object>(value);
    }
    return py::none();
}

struct Grid {
    Cell get(int32_t row, int32_t column) const { return Cell{row, column}; }
    Cell get_by_name(const std::string&) const { return Cell{}; }
    void hide_row(int32_t) const {}
};

}  // namespace

PYBIND11_MODULE(_velto_pybind11, m) {
    py::class_<Cell>(m, "Cell")
        .def("put_value", [](Cell& c, bool v) { c.value = v; }, py::arg("value"))
        .def("put_value", [](Cell& c, int32_t v) { c.value = v; }, py::arg("value"))
        .def("put_value", [](Cell& c, double v) { c.value = v; }, py::arg("value"))
        .def("put_value", [](Cell& c, const std::string& v, bool, bool) { c.value = v; }, py::arg("value"),
             py::arg("is_converted"), py::arg("set_style"))
        .def("put_value", [](Cell& c, const std::string& v, bool) { c.value = v; }, py::arg("value"),
             py::arg("is_converted"))
        .def("put_value", [](Cell& c, const std::string& v) { c.value = v; }, py::arg("value"))
        .def("put_value", [](Cell& c, std::chrono::system_clock::time_point) { c.value = std::monostate(); },
             py::arg("value"))
        .def("put_value", [](Cell& c, py::object v) { c.value = std::move(v); }, py::arg("value"))
        .def_property_readonly("value", [](const Cell& c) { return read(c.value); })
        .def_property_readonly("int_value",
                               [](const Cell& c) { return c.value.index() == 2 ? std::get<int32_t>(c.value) : 0; })
        .def_readonly("row", &Cell::row)
        .def_readwrite("height", &Cell::height);
    py::class_<Grid>(m, "Grid")
        .def(py::init<>())
        .def("get", &Grid::get, py::arg("row"), py::arg("column"))
        .def("get", &Grid::get_by_name, py::arg("cell_name"))
        .def("hide_row", &Grid::hide_row, py::arg("row"));
}
