// What the drawing behaviours share of where a shape stands: the sheet and
// the collection that hold it, its number and its place in the stacking
// order, and the size a new picture takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/workbook.h"
#include "../core/behaviour.h"
#include "image_headers.h"

namespace standin {

using ShapeIdentity = std::pair<uint64_t, std::string>;  // identity and .NET type

// shapes.cpp: the sheet whose shape collection has this identity (null for
// any other), and the shape collections of the live sheets.
engine::WorksheetPtr sheet_of_shapes(uint64_t collection);
std::vector<uint64_t> sheet_shape_collections();
// shape_groups.cpp: the members of a group (none for a shape that is no
// group).
std::vector<ShapeIdentity> group_members_of(uint64_t group);

// kind_views.cpp: the shape collection a sheet's view of one kind of shape
// shows; the identity itself for any other collection.
uint64_t shapes_behind(uint64_t collection);

// shape_order.cpp: a shape new to the shape collection `collection` takes
// the next number of the sheet (one above every number there, the members
// of groups included).
void number_new_shape(const ClrObject& shape, uint64_t collection);

// shape_corners.cpp: fails (engine::fail, ArgumentOutOfRange) when a value
// set under one of a shape's corner properties (UpperLeftRow and the
// others, by their .NET names) is no row or column of the sheet; any other
// property passes.
void check_corner(const char* property, int64_t value);

// picture_images.cpp: the header of the picture's data.
std::optional<ImageHeader> picture_header(const ClrObject& picture);

// shape_order.cpp: the size in pixels of a new picture of the collection:
// with a lower-right corner, the cells' from its upper-left one; otherwise
// its image's, scaled by the percentages when `scaled`.
void size_new_picture(const ClrObject& picture, uint64_t collection, bool corners, bool scaled);

}  // namespace standin
