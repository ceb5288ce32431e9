// The pictures, OLE objects and check boxes of a sheet are shapes of the
// sheet: their collections are views of the sheet's shape collection that
// show the shapes of one kind. Adding to a view adds a shape, taking from it
// takes the shape out, and what the shape collection gains of the kind (its
// own add members) shows in the view.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../core/behaviour.h"
#include "../core/list_members.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "sheet_shapes.h"
#include "../root/sheet_collections.h"
#include "shape_places.h"

using namespace standin;

namespace {

constexpr const char* kShapeCollection = api::Drawing::ShapeCollection::name;

struct View {
    std::string kind;  // the .NET type its shapes are of
    uint64_t shapes;   // the identity of the sheet's shape collection
};
struct Views {
    std::mutex mutex;
    std::map<uint64_t, View> of;  // by the view collection's identity
};
Views& views() {
    static auto* v = new Views;
    return *v;
}

class KindView : public ElementList {
public:
    KindView(std::unique_ptr<ElementList> shapes, std::string element_id, std::string kind)
        : shapes(std::move(shapes)), element(std::move(element_id)), kind(std::move(kind)) {}
    std::string element_id() const override { return element; }
    int32_t count() const override { return static_cast<int32_t>(positions().size()); }
    ClrHandle handle_at(int32_t i) const override { return shapes->handle_at(positions()[size_t(i)]); }
    bool put(int32_t i, ClrHandle element) override {
        return of_kind(element) && shapes->put(positions()[size_t(i)], element);
    }
    bool insert(int32_t i, ClrHandle element) override {
        if (!of_kind(element)) return false;
        std::vector<int32_t> at = positions();
        return shapes->insert(size_t(i) < at.size() ? at[size_t(i)] : shapes->count(), element);
    }
    bool erase(int32_t i) override { return shapes->erase(positions()[size_t(i)]); }
    // The shapes of the kind trade places; the others stay where they are.
    // In one arrangement of all the shapes: storing them one by one would
    // put a shape in a second place for a while, which the list refuses.
    bool arrange(const std::vector<int32_t>& order) override {
        std::vector<int32_t> at = positions();
        std::vector<int32_t> all(size_t(shapes->count()));
        for (size_t j = 0; j < all.size(); ++j) all[j] = static_cast<int32_t>(j);
        for (size_t k = 0; k < at.size(); ++k) all[size_t(at[k])] = at[size_t(order[k])];
        return shapes->arrange(all);
    }
    std::string sort_key(int32_t i) const override { return shapes->sort_key(positions()[size_t(i)]); }

private:
    std::vector<int32_t> positions() const {
        std::vector<int32_t> at;
        for (int32_t j = 0; j < shapes->count(); ++j) {
            const HeldHandle h = shapes->held_at(j);
            const ClrObject* shape = object_of(h.get());
            if (shape && is_assignable(shape->type_name, kind)) at.push_back(j);
        }
        return at;
    }
    bool of_kind(ClrHandle element) const {
        if (!element) {
            raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'item')");
            return false;
        }
        ClrObject* shape = require_object(element);
        if (!shape) return false;
        keep_identity(shape->id);
        if (is_assignable(shape->type_name, kind)) return true;
        raise_exception(engine::exception_types::kInvalidCast, ("A " + shape->type_name + " is no " + kind + ".").c_str());
        return false;
    }
    std::unique_ptr<ElementList> shapes;
    std::string element, kind;
};

std::unique_ptr<ElementList> view_of(ClrObject* collection) {
    View view;
    {
        std::lock_guard<std::mutex> lock(views().mutex);
        auto found = views().of.find(collection->id);
        if (found == views().of.end()) return nullptr;
        view = found->second;
    }
    std::unique_ptr<ElementList> own = plain_list_of(collection);
    ClrObject shape_collection(kShapeCollection);
    shape_collection.id = view.shapes;
    std::unique_ptr<ElementList> shapes = plain_list_of(&shape_collection);
    if (!own || !shapes) return nullptr;
    return std::make_unique<KindView>(std::move(shapes), own->element_id(), view.kind);
}

struct Registrar {
    Registrar() {
        register_element_list_adapter(view_of);
        // The searches of the shapes, and of a view over the shapes of its
        // kind as they stand.
        std::vector<Behaviour> entries;
        Lists<api::Drawing::ShapeCollection>::add_to(entries);
        Lists<api::Drawing::TextBoxCollection>::add_to(entries);
        Lists<api::Drawing::PictureCollection>::add_to(entries);
        Lists<api::Drawing::CheckBoxCollection>::add_to(entries);
        Lists<api::Drawing::OleObjectCollection>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace

namespace standin {

ClrHandle kind_view(ClrHandle made, ClrHandle self, const char* kind) {
    note_shape_sheet(self);
    ClrObject* collection = object_of(made);
    uint64_t shapes = per_sheet_id<api::Worksheet::get_Shapes>(self, kShapeCollection);
    if (collection && shapes) {
        std::lock_guard<std::mutex> lock(views().mutex);
        views().of[collection->id] = View{kind, shapes};
    }
    return made;
}

uint64_t shapes_behind(uint64_t collection) {
    std::lock_guard<std::mutex> lock(views().mutex);
    auto found = views().of.find(collection);
    return found == views().of.end() ? collection : found->second.shapes;
}

}  // namespace standin
