// What the drawing, chart, slicer and pivot behaviours share about a
// sheet's shapes: the views of one kind of shape, the sheet a shape names,
// pictures read from streams and the controls shapes hold.
#pragma once

#include <cstdint>
#include <vector>

#include "../binding/standin.h"
#include "../root/sheet_collections.h"

namespace standin {

// A sheet's collection of one kind of shape (kind: its .NET type), `made` by
// its getter, as a view of the shapes of that kind in the sheet's shapes.
ClrHandle kind_view(ClrHandle made, ClrHandle self, const char* kind);
template <class Key>
ClrHandle per_sheet_kind(ClrHandle self, const char* kind) {
    return kind_view(per_sheet<Key>(self), self, kind);
}

// Notes the sheet (and workbook) of a sheet handle whose shapes are read,
// so that its shapes can name their sheet (drawing/shape_sheets.cpp).
void note_shape_sheet(ClrHandle sheet);

// A picture's bytes as .NET reads them: a Python stream through the raw I/O
// callbacks, a .NET memory stream from its buffer. False with the error
// raised or pending.
bool read_picture(const VariantArg* stream, std::vector<uint8_t>& out);

// Gives a shape the ActiveX control of this ControlType value
// (activex_controls.cpp).
void attach_active_x_control(const ClrObject& shape, int64_t control_type);

}  // namespace standin
