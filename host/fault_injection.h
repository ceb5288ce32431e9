// Start-up fault injection for the test suite. Builds configured with
// VELTO_FAULT_INJECTION make the start-up step whose error number is named
// in ZORVEX_VELTO_FAULT_STEP fail as if the step itself had failed; other
// builds compile this to nothing.
#pragma once

// True, with a RuntimeError pending, when the given step is to fail.
bool fn_fault_injected(int step);

// True, with a RuntimeError pending, when ZORVEX_VELTO_FAULT_INIT names this
// module-initialisation step as "<error number>:<name>" (the name the step's
// message would carry: a module's, a type's or an enumeration's).
bool fn_init_fault_injected(int code, const char* name);
