// The ActiveX control that a shape made by the shape collection's
// add_active_x_control holds: an object of the class its control type stands
// for (a bar code, having none, is an unknown control), whose type reads
// back as that control type, so that the kind's cast helpers answer as .NET
// would. Removing the control leaves the shape without one. A control's
// persisted data is a byte array that .NET hands over as a new bytearray.
#include <string>

#include "../../core/behaviour.h"
#include "../../core/logged.h"
#include "../../root/sheet_members.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_drawing_activexcontrols.h"

using namespace standin;

namespace {

// By ControlType value.
constexpr const char* kKinds[] = {
    "CommandButtonActiveXControl", "ComboBoxActiveXControl", "CheckBoxActiveXControl", "ListBoxActiveXControl",
    "TextBoxActiveXControl",       "SpinButtonActiveXControl", "RadioButtonActiveXControl", "LabelActiveXControl",
    "ImageActiveXControl",         "ToggleButtonActiveXControl", "ScrollBarActiveXControl",
};

void remove_control(ClrObject* shape) { set_child(shape, kept<api::Drawing::Shape::get_ActiveXControl>, nullptr); }

template <class T>
ClrPyObject control_data(ClrObject* control) {
    return get_bytes(control, kept<typename T::get_Data>);
}

const Behaviour kEntries[] = {
    logged<api::Drawing::Shape::RemoveActiveXControl_000, remove_control>(),
    logged<api::Drawing::ActiveXControls::ActiveXControlBase::get_Data, control_data<api::Drawing::ActiveXControls::ActiveXControlBase>>(),
    logged<api::Drawing::ActiveXControls::ActiveXControl::get_Data, control_data<api::Drawing::ActiveXControls::ActiveXControl>>(),
    logged<api::Drawing::ActiveXControls::UnknownControl::get_Data, control_data<api::Drawing::ActiveXControls::UnknownControl>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace

namespace standin {

void attach_active_x_control(const ClrObject& shape, int64_t control_type) {
    bool known = control_type >= 0 && control_type < int64_t(sizeof kKinds / sizeof kKinds[0]);
    std::string kind = std::string("Zorvex.Velto.Drawing.ActiveXControls.") + (known ? kKinds[control_type] : "UnknownControl");
    ClrHandle control = construct(kind);
    ClrObject* object = object_of(control);
    set_int(object, kept<api::Drawing::ActiveXControls::ActiveXControlBase::get_Type>, control_type);
    static const char nothing = 0;
    PyBytesArg empty{0, 0, &nothing};
    set_bytes(object, kept<api::Drawing::ActiveXControls::ActiveXControlBase::get_Data>, &empty);
    set_child(&shape, kept<api::Drawing::Shape::get_ActiveXControl>, control);
    free_handle(control);
}

}  // namespace standin
