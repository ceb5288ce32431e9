// The submodules that an initialisation of the root module entered in
// sys.modules. When that initialisation fails they are taken out again, so
// that no half-made module stays reachable by import and a later import
// starts clean; when it succeeds they stay and are simply forgotten here.
#pragma once

#include <Python.h>

// sys.modules[name] = module, remembered; false with the error pending.
bool fn_enter_module(const char* name, PyObject* module);

// Takes every remembered entry out of sys.modules that still holds the
// module entered under its name; a pending error stays as it was.
void fn_remove_entered_modules();

// The initialisation succeeded: the entries stay.
void fn_keep_entered_modules();
