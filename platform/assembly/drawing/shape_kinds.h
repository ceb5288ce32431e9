// The kinds of shape .NET makes, and what each kind says of itself: its
// drawing type and, for the primitive ones, the geometry it is drawn with.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// The .NET type of the shape of this MsoDrawingType value (a plain shape for
// one without a kind of its own), and the other way round (UNKNOWN for a
// kind without a drawing type of its own).
const char* kind_of_drawing_type(int64_t type);
int32_t drawing_type_of(const std::string& type_name);
// The .NET type of the shape of this AutoShapeType value.
const char* kind_of_auto_shape(int64_t type);
// The AutoShapeType a kind is drawn with (NOT_PRIMITIVE for the kinds that
// are no primitive shape).
int32_t auto_shape_type_of(const std::string& kind);

}  // namespace standin
