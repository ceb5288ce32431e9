"""The module's C++ of one namespace module's init: the module object, its
children, its types and enumerations and their registration."""
from . import kinds
from .value_forms import c_string


def emit_module_init(module, out):
    w = out.append
    mname = c_string(module.name)
    w("// ---- the module %s " % module.name + "-" * 20)
    if module.parent is None:
        w("static PyMethodDef %s[] = {" % module.def_name.replace("mlds", "mlmd"))
        w('    {"get_pyinstaller_hook_dirs", wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs, METH_NOARGS,')
        w('     "Function required by PyInstaller. Returns paths to module\\n"')
        w('     "PyInstaller hooks. Not intended to be called explicitly.\\n\\n"},')
        w("    {nullptr, nullptr, 0, nullptr}};")
    else:
        w("static PyMethodDef %s[] = {{nullptr, nullptr, 0, nullptr}};" % module.def_name.replace("mlds", "mlmd"))
    w("PyModuleDef %s = {PyModuleDef_HEAD_INIT, %s, nullptr, -1, %s, nullptr, nullptr, nullptr, nullptr};"
      % (module.def_name, mname, module.def_name.replace("mlds", "mlmd")))
    w("")
    w("PyObject* %s() {" % module.init_name)
    if module.parent is None:
        w("    fn_set_root_module_definition(&%s);" % module.def_name)
    w("    PyObject* module = fn_init_fault_injected(-1003, %s) ? nullptr : PyModule_Create2(&%s, 1013);"
      % (mname, module.def_name))
    w("    if (!module) {")
    w("        PyShlErr_ModuleInitializationInternalError(-1003, %s);" % mname)
    w("        return nullptr;")
    w("    }")
    if module.parent is None:
        w("    if (fn_add_descriptor_types(module) < 0) return Py_DECREF(module), nullptr;")
    for child in module.children:
        w("    {")
        w("        PyObject* child = %s();" % child.init_name)
        w("        if (!child || !fn_add_child_module(module, child, %s)) return Py_DECREF(module), nullptr;" % c_string(child.attribute))
        w("    }")
    interop = module.interop_types_used()
    if interop:
        names = ", ".join("&" + kinds.INTEROP_TYPE_OBJECTS[kinds.INTERFACES[i]] for i in interop)
        w("    for (PyTypeObject* type : {%s})" % names)
        w("        if (!fn_ready_type(type)) return Py_DECREF(module), nullptr;")
    if module.types:
        w("    for (PyTypeObject* type : {%s})" % ", ".join("&" + t.tyds for t in module.types))
        w("        if (!fn_ready_type(type)) return Py_DECREF(module), nullptr;")
    for e in module.enums:
        w("    if (!fn_add_enum(module, %s, %s, %s, wrpPy_eypi_%s_%s())) return Py_DECREF(module), nullptr;"
          % (mname, c_string(e.full_name), c_string(e.name), e.H, e.name))
    if module.types:
        w("    static const PyTypeRegistration registrations[] = {")
        for t in module.types:
            ifcs = ["&" + kinds.INTEROP_TYPE_OBJECTS[kinds.INTERFACES[i]] for i in t.interfaces]
            w("        {&%s, %s, %s, %s, %d, {%s}}," % (t.tyds, c_string(t.name), c_string(t.net_name),
                                                    "true" if t.kind == "struct" else "false", len(ifcs), ", ".join(ifcs)))
        w("    };")
        w("    for (const PyTypeRegistration& entry : registrations) {")
        w("        if (!fn_register_type(module, %s, entry)) return Py_DECREF(module), nullptr;" % mname)
        statics = [t for t in module.types if t.static_properties]
        for t in statics:
            w("        if (entry.type == &%s && %s() < 0) return Py_DECREF(module), nullptr;" % (t.tyds, t.fn("eypi", "")[:-1]))
        w("    }")
    w("    if (!fn_finish_module(module, %s, %s, %s)) return Py_DECREF(module), nullptr;"
      % (mname, c_string(module.package_name), "true" if module.package else "false"))
    w("    return module;")
    w("}")
    w("")
