// What a document property holds, for the behaviours that keep properties
// in a collection of them (document_properties.cpp): its value, with its
// type following the value, and the conversions of it, which raise .NET's
// InvalidCastException for a value of another kind.
#pragma once

#include <cstdint>

#include "../../engine/cell_value.h"
#include "../core/behaviour.h"

namespace standin {

engine::CellValue property_value(const ClrObject& property);
// A null value keeps the type the property had.
void keep_property_value(const ClrObject& property, engine::CellValue value);
int32_t property_to_int(ClrObject* property);
double property_to_double(ClrObject* property);
bool property_to_bool(ClrObject* property);
void property_to_date_time(ClrObject* property, ClrDateTimeValue* out);

}  // namespace standin
