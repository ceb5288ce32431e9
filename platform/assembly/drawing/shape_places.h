// What the drawing behaviours share of where a shape stands: the sheet and
// the collection that hold it, its number and its place in the stacking
// order, that it stands on its sheet, and the size a new picture takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/workbook.h"
#include "../core/behaviour.h"
#include "../generic/lists.h"
#include "image_headers.h"

namespace standin {

using ShapeIdentity = std::pair<uint64_t, std::string>;  // identity and .NET type

// shapes.cpp: the sheet whose shape collection has this identity (null for
// any other).
engine::WorksheetPtr sheet_of_shapes(uint64_t collection);
// shape_groups.cpp: the members of a group (none for a shape that is no
// group), and the group that holds a shape (0 for none).
std::vector<ShapeIdentity> group_members_of(uint64_t group);
uint64_t group_of_shape(uint64_t shape);

// kind_views.cpp: the shape collection a sheet's view of one kind of shape
// shows; the identity itself for any other collection.
uint64_t shapes_behind(uint64_t collection);

// shape_order.cpp: what holds a shape: a live sheet's shape collection,
// with the sheet, or a group; nothing for a shape in a chart or in no
// collection.
struct ShapeHolder {
    uint64_t collection = 0;
    uint64_t group = 0;
    engine::WorksheetPtr sheet;
};
ShapeHolder shape_holder(uint64_t shape);

// shape_order.cpp: a shape new to the shape collection `collection` takes
// the next number of the sheet (one above every number there, the members
// of groups included).
void number_new_shape(const ClrObject& shape, uint64_t collection);

// shape_corners.cpp: fails (engine::fail, ArgumentOutOfRange) when a value
// set under one of a shape's corner properties (UpperLeftRow and the
// others, by their .NET names) is no row or column of the sheet; any other
// property passes.
void check_corner(const char* property, int64_t value);

// shape_extents.cpp: a shape stands on the sheet that holds it. Fails
// (engine::fail, ArgumentOutOfRange, naming the value) when the shape, with
// its place property `property` (by its .NET name: a corner cell's row or
// column, the offset in that cell or the size, in pixels) set to `value`,
// would stand or reach past the sheet's last row or column. `given` names
// what the caller was given where that is the value in another unit
// ("LeftInch 20000"). A chart's shape is checked on its chart's sheet; any
// other shape no sheet holds passes, and so does any other property.
void check_on_sheet(const ClrObject& shape, const char* property, int64_t value, const std::string& given = {});
// The same for a new shape of the collection `collection`, placed by these
// properties, the others at 0; check_corner's refusals first.
struct PlaceValue {
    const char* property;
    int64_t value;
};
void check_new_place(uint64_t collection, const std::vector<PlaceValue>& places);
// Whether a shape placed so (the others at 0; its corner cells the grid's)
// stands on that grid.
bool stands_on(const engine::Vevad& grid, const std::vector<PlaceValue>& places);
// Whether the shape, its upper-left cell at `corner`, stands on a grid of
// these line sizes (those an edit of the grid would leave).
bool stands_at(const ClrObject& shape, engine::CellPosition corner, const engine::LineSizes& rows,
               const engine::LineSizes& columns);
// Fails as check_new_place does where the shape (by its identity), coming
// into the shape collection `collection`, would stand off its sheet.
void check_entering(uint64_t collection, uint64_t shape);
// The shape collection's admission (lists.h): a shape coming into a sheet's
// list by whichever road (a removed shape added again, to its own sheet or
// another) stands on that sheet.
void admit_shape(const ElementList& list, uint64_t collection, const ClrObject& shape, int32_t replacing);
// Whether any sheet's list ever took a shape: a process that never placed
// one need not look for the shapes of a sheet whose lines change.
bool shapes_ever_admitted();

// picture_images.cpp: the header of the picture's data.
std::optional<ImageHeader> picture_header(const ClrObject& picture);

// shape_order.cpp: the size in pixels of a new picture of the collection:
// with a lower-right corner, the cells' from its upper-left one; otherwise
// its image's, scaled by the percentages when `scaled`. Fails as
// check_new_place does where that size would take it off the sheet.
void size_new_picture(const ClrObject& picture, uint64_t collection, bool corners, bool scaled);

}  // namespace standin
