// The error bridge from .NET: .NET exceptions raised in Python, and the
// module's own chained import and initialisation errors. The other way,
// Python errors to .NET text, is callbacks/error_text.h.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

extern "C" {
void on_clr_exception(ClrPyObject type_text, ClrPyObject message_text);
}

// Raises a new error whose cause and context are the pending one.
void PyShlErr_ChainFormat(PyObject* exception, const char* format, ...);
void PyShlErr_ChainOrFormat(PyObject* exception, const char* text);

void PyShlErr_UnableToImportModule(const char* module_name);
void PyShlErr_UnableToImportType(PyObject* name, const char* module_name);
void PyShlErr_UnableToImportNestedType(const char* outer_name, PyObject* nested_name);
void PyShlErr_DependencyImportError(const char* module_name);
void PyShlErr_TypeInitializationInternalError(int code, const char* name);
void PyShlErr_TypeInitializationInternalError(int code, const char* name, const char* second);
void PyShlErr_ModuleInitializationInternalError(int code);
void PyShlErr_ModuleInitializationInternalError(int code, const char* name);
void PyShlErr_ModuleInitializationInternalError(int code, const char* name, const char* second);
void PyShlErr_ModulePyInitError(const char* module_name, int code);
void PyShlErr_CapsuleImportError(const char* capsule_name);
void PyShlErr_EnumTypeInitialization(const char* message, const char* enum_name);
