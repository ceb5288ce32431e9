/*
 * Fills global function pointers with the conversion functions that pycanvas and pymirror publish
 * in capsules. wrpPyl_ciap_9D393A14_velto handles the two siblings in order; for each,
 * import_sibling checks the version first and only then lets a lambda copy slots out of the
 * capsules. The pointers it sets are null until then, so it has to succeed before anything
 * converts through them. On -1 a Python error is pending and the pointers set before the failure
 * keep their values.
 */
#include "capsules.h"

#include "errors.h"
#include "imports.h"

extern "C" {
CapsColorToClr wrpPyl_convcaps_py_to_clr_52DA2AC5_Color = nullptr;
CapsColorToPy wrpPyl_convcaps_clr_to_py_52DA2AC5_Color = nullptr;
CapsSizeToPy wrpPyl_convcaps_clr_to_py_9AEB81BC_Size = nullptr;
CapsHandleToPy wrpPyl_convcaps_clr_to_py_359C4ED8_Object = nullptr;
CapsPyToHandle wrpPyl_trancaps_py_to_clr_359C4ED8_Object = nullptr;
CapsHandleToPy wrpPyl_convcaps_clr_to_py_C08ECFAB_Type = nullptr;
CapsPyToHandle wrpPyl_trancaps_py_to_clr_C08ECFAB_Type = nullptr;
CapsHandleToPy wrpPyl_convcaps_clr_to_py_738AFABA_Enum = nullptr;
CapsCastOpResultNew PyShCastOpResult_New = nullptr;
}

const PyShVersionRef RefVer_pycanvas_09723943 = {24, 5, 3, 0};
const PyShVersionRef RefVer_pymirror_C6067AD5 = {24, 5, 3, 0};
const PyShVersionRef RefVer_pymerrow_15FC0AB4 = {24, 5, 3, 0};

void* const* fn_import_capsule_slots(const char* capsule_name) {
    // The last dotted part is the attribute looked up in the module, and the capsule's stored name
    // must equal the whole string, or the import fails.
    void* slots = PyCapsule_Import(capsule_name, 0);
    if (!slots) PyShlErr_CapsuleImportError(capsule_name);
    return static_cast<void* const*>(slots);
}

namespace {

template <typename F>
void take(F& holder, void* const* slots, int index) {
    // There is no bounds or signature check: index and F must agree with the sibling's table. Here
    // 0 is py_to_clr, 1 is clr_to_py and 2 is trancaps_py_to_clr.
    holder = reinterpret_cast<F>(slots[index]);
}

// Imports and checks one sibling, then reads its capsules; the module
// reference is released on every path.
template <typename ReadCapsules>
int import_sibling(const char* module_name, const PyShVersionRef& reference, ReadCapsules read) {
    PyObject* module = PyShImport_ImportRefModule("zorvex.velto", module_name, reference);
    if (!module) return -1;
    bool ok = read();
    Py_DECREF(module);
    return ok ? 0 : -1;
}

}  // namespace

int wrpPyl_ciap_9D393A14_velto() {
    int status = import_sibling("zorvex.pycanvas", RefVer_pycanvas_09723943, [] {
        void* const* color = fn_import_capsule_slots("zorvex.pycanvas._C_APITV1_Color");
        if (!color) return false;
        take(wrpPyl_convcaps_py_to_clr_52DA2AC5_Color, color, 0);
        take(wrpPyl_convcaps_clr_to_py_52DA2AC5_Color, color, 1);
        void* const* size = fn_import_capsule_slots("zorvex.pycanvas._C_APITV1_Size");
        if (!size) return false;
        take(wrpPyl_convcaps_clr_to_py_9AEB81BC_Size, size, 1);
        return true;
    });
    // Stops at the first failure, so the error of pycanvas stays the pending one.
    if (status < 0) return -1;
    return import_sibling("zorvex.pymirror", RefVer_pymirror_C6067AD5, [] {
        void* const* object = fn_import_capsule_slots("zorvex.pymirror._C_APIT_Object");
        if (!object) return false;
        take(wrpPyl_convcaps_clr_to_py_359C4ED8_Object, object, 1);
        take(wrpPyl_trancaps_py_to_clr_359C4ED8_Object, object, 2);
        void* const* type = fn_import_capsule_slots("zorvex.pymirror._C_APIT_Type");
        if (!type) return false;
        take(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type, type, 1);
        take(wrpPyl_trancaps_py_to_clr_C08ECFAB_Type, type, 2);
        void* const* enums = fn_import_capsule_slots("zorvex.pymirror._C_APIT_Enum");
        if (!enums) return false;
        take(wrpPyl_convcaps_clr_to_py_738AFABA_Enum, enums, 1);
        return true;
    });
}
