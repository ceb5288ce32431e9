// Conversion functions taken from the sibling modules' capsules at start-up.
#pragma once

#include <Python.h>

#include "../../abi/records.h"
#include "module_version.h"

extern "C" {
extern CapsColorToClr wrpPyl_convcaps_py_to_clr_52DA2AC5_Color;
extern CapsColorToPy wrpPyl_convcaps_clr_to_py_52DA2AC5_Color;
extern CapsSizeToPy wrpPyl_convcaps_clr_to_py_9AEB81BC_Size;
extern CapsHandleToPy wrpPyl_convcaps_clr_to_py_359C4ED8_Object;
extern CapsPyToHandle wrpPyl_trancaps_py_to_clr_359C4ED8_Object;
extern CapsHandleToPy wrpPyl_convcaps_clr_to_py_C08ECFAB_Type;
extern CapsPyToHandle wrpPyl_trancaps_py_to_clr_C08ECFAB_Type;
extern CapsHandleToPy wrpPyl_convcaps_clr_to_py_738AFABA_Enum;
extern CapsCastOpResultNew PyShCastOpResult_New;
}

extern const PyShVersionRef RefVer_pycanvas_09723943;
extern const PyShVersionRef RefVer_pymirror_C6067AD5;
extern const PyShVersionRef RefVer_pymerrow_15FC0AB4;

// The slots of an imported capsule, or null with "can't import capsule" raised.
void* const* fn_import_capsule_slots(const char* capsule_name);

int wrpPyl_ciap_9D393A14_velto();
