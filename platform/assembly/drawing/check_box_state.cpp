// A check box has one state, which its flag and its two state properties
// read and write: checked is the flag set, and the flag reads true only for
// a checked box (a mixed box is not checked).
#include "../core/logged.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using api::Drawing::CheckBox;

constexpr int64_t kUnchecked = 0, kChecked = 1;  // CheckValueType

const char* const kState = kept<CheckBox::get_CheckedValue>;

int32_t state(ClrObject* box) { return int32_t(get_int(box, kState)); }
void set_state(ClrObject* box, int32_t value) { set_int(box, kState, value); }
bool checked(ClrObject* box) { return get_int(box, kState) == kChecked; }
void set_checked(ClrObject* box, bool value) { set_int(box, kState, value ? kChecked : kUnchecked); }

const std::vector<Behaviour> kEntries = {
    logged<CheckBox::get_Value, checked>(),           logged<CheckBox::set_Value, set_checked>(),
    logged<CheckBox::get_CheckValue, state>(),        logged<CheckBox::set_CheckValue, set_state>(),
    logged<CheckBox::get_CheckedValue, state>(),      logged<CheckBox::set_CheckedValue, set_state>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
