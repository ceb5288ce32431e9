// The ActiveX control that a shape made by the shape collection's
// add_active_x_control holds: an object of the class its control type stands
// for (a bar code, having none, is an unknown control), whose type reads
// back as that control type, so that the kind's cast helpers answer as .NET
// would. Removing the control leaves the shape without one. A control's
// persisted data is a byte array that .NET hands over as a new bytearray.
#include "../../core/behaviour.h"
#include "../../core/logged.h"
#include "../sheet_shapes.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_drawing_activexcontrols.h"

using namespace standin;

namespace {

namespace X = api::Drawing::ActiveXControls;

// By ControlType value.
constexpr const char* kKinds[] = {
    X::CommandButtonActiveXControl::name, X::ComboBoxActiveXControl::name,    X::CheckBoxActiveXControl::name,
    X::ListBoxActiveXControl::name,       X::TextBoxActiveXControl::name,     X::SpinButtonActiveXControl::name,
    X::RadioButtonActiveXControl::name,   X::LabelActiveXControl::name,       X::ImageActiveXControl::name,
    X::ToggleButtonActiveXControl::name,  X::ScrollBarActiveXControl::name,
};

void remove_control(ClrObject* shape) { set_child(shape, kept<api::Drawing::Shape::get_ActiveXControl>, nullptr); }

template <class T>
ClrPyObject control_data(ClrObject* control) {
    return get_bytes(control, kept<typename T::get_Data>);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Drawing::Shape::RemoveActiveXControl_000, remove_control>(),
    logged<api::Drawing::ActiveXControls::ActiveXControlBase::get_Data, control_data<api::Drawing::ActiveXControls::ActiveXControlBase>>(),
    logged<api::Drawing::ActiveXControls::ActiveXControl::get_Data, control_data<api::Drawing::ActiveXControls::ActiveXControl>>(),
    logged<api::Drawing::ActiveXControls::UnknownControl::get_Data, control_data<api::Drawing::ActiveXControls::UnknownControl>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

namespace standin {

void attach_active_x_control(const ClrObject& shape, int64_t control_type) {
    bool known = control_type >= 0 && control_type < int64_t(sizeof kKinds / sizeof kKinds[0]);
    ClrHandle control = construct(known ? kKinds[control_type] : X::UnknownControl::name);
    ClrObject* object = object_of(control);
    set_int(object, kept<api::Drawing::ActiveXControls::ActiveXControlBase::get_Type>, control_type);
    static const char nothing = 0;
    PyBytesArg empty{0, 0, &nothing};
    set_bytes(object, kept<api::Drawing::ActiveXControls::ActiveXControlBase::get_Data>, &empty);
    set_child(&shape, kept<api::Drawing::Shape::get_ActiveXControl>, control);
    free_handle(control);
}

}  // namespace standin
