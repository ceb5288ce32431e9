// Shapes move with the cells they are anchored to when rows, columns or
// cell ranges of their sheet are inserted or deleted, unless they float
// free of the cells, and are copied with their sheet. A shape whose anchor
// cell is deleted comes to rest on the first line after the deleted ones;
// an edit that would push one off the sheet, its corner or its far edge, is
// refused. A shape keeps its
// size in pixels. Fitting a shape to cells is refused.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../../engine/line_moves.h"
#include "../../engine/vevad.h"
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../root/attachment_copies.h"
#include "../root/anchored_moves.h"
#include "../root/line_size_watches.h"
#include "../root/sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

constexpr const char* kShapes = api::Drawing::ShapeCollection::name;
using api::Drawing::Shape;

// The text boxes are among the sheet's shapes (the text-box collection is a
// view of them), so the shapes are all there is to move or copy.
template <class Each>
void each_shape(const engine::Vevad& grid, Each&& each) {
    const uint64_t id = kept_sheet_collection<api::Worksheet::get_Shapes>(grid);
    std::unique_ptr<ElementList> shapes = id ? element_list_of(id, kShapes) : nullptr;
    if (!shapes) return;
    for (int32_t i = 0; i < shapes->count(); ++i) {
        const HeldHandle handle = shapes->held_at(i);  // `each` may refuse the edit
        if (ClrObject* shape = handle ? object_of(handle.get()) : nullptr) each(*shape);
    }
}

void shapes_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    each_shape(grid, [&](const ClrObject& shape) {
        if (moves_with_cells(shape)) move_corners(shape, edit);
    });
}

// Each shape stands on the sheet after the edit: its corner cells where the
// edit sends them (a floating one's where they are), its far edge over the
// lines the edit leaves, whose sizes move with whole rows or columns.
void shapes_check_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    const bool whole = edit.band_lo == 0 && edit.band_hi == (edit.rows ? engine::kMaxColumn : engine::kMaxRow);
    const engine::LineSizes& edited = edit.rows ? grid.rows() : grid.columns();
    std::optional<engine::LineSizes> moved;  // worked out for the first shape, which needs them
    auto after = [&]() -> const engine::LineSizes& {
        if (!whole) return edited;
        if (!moved) {
            moved = edited;
            moved->shift(edit.at, edit.count);
        }
        return *moved;
    };
    each_shape(grid, [&](const ClrObject& shape) {
        const bool moves = moves_with_cells(shape);
        if (moves && edit.count > 0) check_corners_stay(shape, edit, "shape");
        const engine::CellPosition at{int32_t(get_int(&shape, kept<Shape::get_UpperLeftRow>)),
                                      int32_t(get_int(&shape, kept<Shape::get_UpperLeftColumn>))};
        const engine::LineSizes& lines = after();
        if (!stands_at(shape, moves ? engine::resting_cell(at, edit) : at, edit.rows ? lines : grid.rows(),
                       edit.rows ? grid.columns() : lines))
            refuse_push(shape, engine::edit_words(edit), "shape");
    });
}

// A new row height or column width leaves each of the sheet's shapes on it
// (a shape keeps its size in pixels): only a sheet that holds shapes looks.
bool holds_shapes(const engine::Vevad& grid) {
    if (!shapes_ever_admitted()) return false;
    const uint64_t id = kept_sheet_collection<api::Worksheet::get_Shapes>(grid);
    std::unique_ptr<ElementList> shapes = id ? element_list_of(id, kShapes) : nullptr;
    return shapes && shapes->count() > 0;
}

// Each shape's edges come from the sums of the lines before them, so the
// check costs the shapes times a logarithm of the sheet's lines.
void shapes_check_sizes(const engine::Vevad& grid, bool rows) {
    each_shape(grid, [&](const ClrObject& shape) {
        const engine::CellPosition at{int32_t(get_int(&shape, kept<Shape::get_UpperLeftRow>)),
                                      int32_t(get_int(&shape, kept<Shape::get_UpperLeftColumn>))};
        if (!stands_at(shape, at, grid.rows(), grid.columns()))
            refuse_push(shape, rows ? "Sizing the rows" : "Sizing the columns", "shape");
    });
}

// The copy of a sheet holds copies of its shapes in place of its own, each
// where its source stands; a group's copy does not take its members along.
void shapes_follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    if (&source == &copy) return;
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    std::vector<std::pair<uint64_t, std::string>> shapes;  // read first, then replace
    const uint64_t from = kept_sheet_collection<api::Worksheet::get_Shapes>(source.vevad());
    if (std::unique_ptr<ElementList> list = from ? element_list_of(from, kShapes) : nullptr)
        for (int32_t i = 0; i < list->count(); ++i) {
            const HeldHandle h = list->held_at(i);
            if (ClrObject* shape = h ? object_of(h.get()) : nullptr) shapes.emplace_back(shape->id, shape->type_name);
        }
    const uint64_t to = kept_sheet_collection<api::Worksheet::get_Shapes>(copy.vevad());
    if (!to && shapes.empty()) return;
    std::unique_ptr<ElementList> list = element_list_of(sheet_collection_id<api::Worksheet::get_Shapes>(target, kShapes), kShapes);
    if (!list) return;
    while (list->count() > 0) list->erase(list->count() - 1);
    for (const auto& [id, kind] : shapes) append_identity(*list, copy_state(id), kind);
}

// ---- copied with cells -----------------------------------------------------------------
// A copy of cells takes the shapes anchored in them, those whose upper-left
// cell it copies and that move with the cells, to the same place from the
// copy's first cell. A group is refused (its members would not come along),
// and so is a shape whose copy would stand off the sheet.
struct Anchored {
    uint64_t id;
    std::string kind;
    int64_t corners[4];  // upper-left row and column, lower-right row and column (0, 0: never set)
};

std::vector<Anchored> anchored_in(const engine::Worksheet& sheet, const engine::CellArea& area) {
    std::vector<Anchored> out;
    const uint64_t id = kept_sheet_collection<api::Worksheet::get_Shapes>(sheet.vevad());
    std::unique_ptr<ElementList> shapes = id ? element_list_of(id, kShapes) : nullptr;
    if (!shapes) return out;
    for (int32_t i = 0; i < shapes->count(); ++i) {
        const HeldHandle handle = shapes->held_at(i);
        if (const ClrObject* shape = handle ? object_of(handle.get()) : nullptr) {
            const Anchored a{shape->id, shape->type_name,
                             {get_int(shape, kept<Shape::get_UpperLeftRow>), get_int(shape, kept<Shape::get_UpperLeftColumn>),
                              get_int(shape, kept<Shape::get_LowerRightRow>), get_int(shape, kept<Shape::get_LowerRightColumn>)}};
            if (moves_with_cells(*shape) && area.contains(int32_t(a.corners[0]), int32_t(a.corners[1])))
                out.push_back(a);
        }
    }
    return out;
}

bool lower_right_set(const Anchored& a) { return a.corners[2] != 0 || a.corners[3] != 0; }

// The copy stands where its source does from the copy's first cell, as
// large as its source, on the target's grid.
bool copy_stands_on(const Anchored& a, const engine::Worksheet& target, int32_t rows, int32_t columns) {
    std::vector<PlaceValue> places = {{kept<Shape::get_UpperLeftRow>, a.corners[0] + rows},
                                      {kept<Shape::get_UpperLeftColumn>, a.corners[1] + columns}};
    for (const char* own : {kept<Shape::get_Top>, kept<Shape::get_Left>, kept<Shape::get_Height>, kept<Shape::get_Width>})
        places.push_back({own, stored_int(a.id, own)});
    return stands_on(target.vevad(), places);
}

void check_shape_copies(const CellCopy& copy, const char* member) {
    for (const Anchored& a : anchored_in(copy.source, copy.area)) {
        if (!group_members_of(a.id).empty())
            engine::fail(engine::exception_types::kNotSupported,
                         std::string(member) + ": the stand-in does not copy a group's members with the cells; nothing was copied.");
        const int64_t row = (lower_right_set(a) ? a.corners[2] : a.corners[0]) + copy.rows;
        const int64_t column = (lower_right_set(a) ? a.corners[3] : a.corners[1]) + copy.columns;
        if (row > engine::kMaxRow || column > engine::kMaxColumn || !copy_stands_on(a, copy.target, copy.rows, copy.columns))
            engine::fail(engine::exception_types::kArgumentOutOfRange,
                         std::string(member) + ": a shape copied with the cells would stand off the sheet; nothing was copied.");
    }
}

// Copies of the shapes a copy of cells takes, with their kind and their
// sources' corners; shapes under the destination stay beside them.
class PickedShapes : public PickedCopies<Anchored> {
public:
    void place(const CellCopy& copy) override {
        if (empty()) return;
        engine::WorksheetPtr sheet = std::const_pointer_cast<engine::Worksheet>(copy.target.shared_from_this());
        const uint64_t collection = sheet_collection_id<api::Worksheet::get_Shapes>(sheet, kShapes);
        std::unique_ptr<ElementList> list = element_list_of(collection, kShapes);
        if (!list) return;
        hand_over([&](uint64_t id, const Anchored& a) {
            ClrObject shape(a.kind);
            shape.id = id;
            set_int(&shape, kept<Shape::set_UpperLeftRow>, a.corners[0] + copy.rows);
            set_int(&shape, kept<Shape::set_UpperLeftColumn>, a.corners[1] + copy.columns);
            if (lower_right_set(a)) {
                set_int(&shape, kept<Shape::set_LowerRightRow>, a.corners[2] + copy.rows);
                set_int(&shape, kept<Shape::set_LowerRightColumn>, a.corners[3] + copy.columns);
            }
            append_identity(*list, shape.id, a.kind);
            number_new_shape(shape, collection);
        });
    }
};

std::unique_ptr<PickedAttachments> pick_shapes(const CellCopy& copy) {
    auto out = std::make_unique<PickedShapes>();
    for (const Anchored& a : anchored_in(copy.source, copy.area)) out->add([id = a.id] { return copy_state(id); }, a);
    return out;
}

struct Followers {
    Followers() {
        engine::add_line_edit_check(shapes_check_edit);
        engine::add_line_edit_observer(shapes_follow_edit);
        add_line_size_watch({holds_shapes, shapes_check_sizes});
        add_sheet_copier({nullptr, shapes_follow_copy});
        add_attachment_family({check_shape_copies, pick_shapes, nullptr});
    }
} g_followers;

// Fitting a shape to cells needs the sheet's line sizes in pixels, which a
// shape does not carry: refused rather than leaving its size contradicting
// the corners.
template <class... Place>
void refuse_fit(ClrObject*, Place...) {
    raise_exception(engine::exception_types::kNotSupported, "The stand-in does not fit shapes to cells; set their upper-left cell, offsets and size.");
}

const std::vector<Behaviour> kEntries = {
    logged<Shape::MoveToRange_000, refuse_fit<int32_t, int32_t, int32_t, int32_t>>(),
    logged<Shape::AlignTopRightCorner_000, refuse_fit<int32_t, int32_t>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
