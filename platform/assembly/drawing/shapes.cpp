// The shape collection of a sheet: one per sheet, whose text boxes its
// text-box collection shows, finding a shape in it and taking shapes out.
// The factories, the kinds and the groups live beside it.
#include <memory>
#include <optional>
#include <string>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../root/cell_views.h"
#include "../root/sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_lists.h"
#include "shape_places.h"
#include "sheet_shapes.h"

using namespace standin;

namespace {

using Shapes = api::Drawing::ShapeCollection;
namespace D = api::Drawing;

ClrHandle sheet_shapes(ClrHandle self) {
    note_shape_sheet(self);
    return per_sheet<api::Worksheet::get_Shapes>(self);
}
// The text boxes are those of the sheet's shapes: what either collection
// adds, both list.
ClrHandle sheet_text_boxes(ClrHandle self) {
    return per_sheet_kind<api::Worksheet::get_TextBoxes>(self, api::Drawing::TextBox::name);
}

void remove_shape(ClrObject* collection, ClrHandle shape) {
    answer_void([&] {
        auto list = shapes_of(collection);
        ClrObject* target = object_of(shape);
        if (!target) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'shape')");
        int32_t at = position_of(*list, target->id);
        if (at < 0) not_here();
        list->erase(at);
    });
}

// Shapes anchored with their upper-left cell inside the area go.
void delete_in_range(ClrObject* collection, const VariantArg* area) {
    answer_void([&] {
        auto list = shapes_of(collection);
        std::optional<engine::CellArea> ca = area_of(area);
        if (!ca) throw PythonErrorPending{};  // area_of raised already
        for (int32_t i = list->count() - 1; i >= 0; --i) {
            ClrHandle h = list->handle_at(i);
            ClrObject* o = object_of(h);
            int64_t row = o ? get_int(o, kept<D::Shape::get_UpperLeftRow>) : -1, column = o ? get_int(o, kept<D::Shape::get_UpperLeftColumn>) : -1;
            free_handle(h);
            if (row >= ca->start_row && row <= ca->end_row && column >= ca->start_column && column <= ca->end_column)
                list->erase(i);
        }
    });
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Shapes>(sheet_shapes),
    override<api::Worksheet::get_TextBoxes>(sheet_text_boxes),
    logged<Shapes::DeleteShape_000, remove_shape>(),
    logged<Shapes::RemoveAShape_000, remove_shape>(),
    logged<Shapes::DeleteInRange_000, delete_in_range>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        register_admission(Shapes::name, admit_shape);
    }
} g_registrar;

}  // namespace

namespace standin {

// A new handle of the object with this identity.
ClrHandle handle_of(uint64_t id, const std::string& type_name) {
    auto* object = new ClrObject(type_name);
    object->id = id;
    return new_handle(object);
}

int32_t position_of(const ElementList& list, uint64_t id) {
    for (int32_t i = 0; i < list.count(); ++i) {
        const HeldHandle h = list.held_at(i);
        const ClrObject* o = object_of(h.get());
        if (o && o->id == id) return i;
    }
    return -1;
}

void not_here() { engine::fail(engine::exception_types::kArgument, "The shape is not in this collection."); }

std::unique_ptr<ElementList> shapes_of(ClrObject* collection) {
    auto list = collection ? element_list_of(collection) : nullptr;
    if (!list) engine::fail(engine::exception_types::kNullReference, "Object reference not set to an instance of an object.");
    return list;
}

engine::WorksheetPtr sheet_of_shapes(uint64_t collection) {
    return sheet_of_collection<api::Worksheet::get_Shapes>(collection);
}

}  // namespace standin
