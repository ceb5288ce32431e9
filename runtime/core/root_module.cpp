/*
 * Holds one process-wide pointer to the root module's definition, without owning it.
 */
#include "root_module.h"

namespace {
PyModuleDef* g_definition = nullptr;
}

void fn_set_root_module_definition(PyModuleDef* definition) { g_definition = definition; }

PyModuleDef* fn_root_module_definition() { return g_definition; }
