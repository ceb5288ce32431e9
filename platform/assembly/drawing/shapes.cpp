// The shapes of a sheet, held with their real kind: a sheet keeps one shape
// collection, whose text boxes its text-box collection shows, the factories
// add what they make to the collection they were called on, a group holds its members in place
// of them, and deleting takes shapes out. Every factory first does the
// generated work (the call log, the new object of the declared type) and
// then makes the object the kind of shape that .NET would have made.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "../core/logged.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../generic/elements.h"
#include "../generic/lists.h"
#include "../interop/python_objects.h"
#include "../interop/memory_stream.h"
#include "../root/sheet_collections.h"
#include "sheet_shapes.h"
#include "../root/cell_views.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shapes = api::Drawing::ShapeCollection;

}  // namespace

namespace standin {
bool read_picture(const VariantArg* stream, std::vector<uint8_t>& out) {
    return answer(false, [&] {
        if (stream && stream->kind == 0 && stream->value) {
            auto* memory = dynamic_cast<InteropStream*>(object_of(stream->value));
            if (!memory) engine::fail(engine::exception_types::kNotSupported, "The stand-in reads pictures only from memory or Python streams.");
            out.assign(memory->data.begin() + std::min<int64_t>(memory->position, memory->data.size()), memory->data.end());
            memory->position = static_cast<int64_t>(memory->data.size());
            return true;
        }
        ClrPyObject py = stream_of(stream);
        if (!py) return false;
        const PyRawioCallbacks* io = PythonStream::callbacks();
        if (!io) return false;
        PythonStream source(*io, py);
        std::vector<uint8_t> block(4096);  // the read may nest: no buffer on the stack
        for (size_t n; (n = source.read(block.data(), block.size())) > 0;) out.insert(out.end(), block.begin(), block.begin() + n);
        return true;
    });
}

}  // namespace standin

namespace {

ClrHandle sheet_shapes(ClrHandle self) {
    note_shape_sheet(self);
    return per_sheet<api::Worksheet::get_Shapes>(self);
}
// The text boxes are those of the sheet's shapes: what either collection
// adds, both list.
ClrHandle sheet_text_boxes(ClrHandle self) {
    return per_sheet_kind<api::Worksheet::get_TextBoxes>(self, api::Drawing::TextBox::name);
}

namespace D = api::Drawing;

// ---- kinds ---------------------------------------------------------------------------
struct Kind {
    int32_t drawing_type;  // its MsoDrawingType value
    const char* name;
};
// UNKNOWN (29) for the kinds without a drawing type of their own.
constexpr Kind kKinds[] = {
    {0, D::GroupShape::name}, {1, D::LineShape::name},  {2, D::RectangleShape::name}, {3, D::Oval::name},          {4, D::ArcShape::name},
    {5, D::ChartShape::name}, {6, D::TextBox::name},    {7, D::Button::name},         {8, D::Picture::name},       {11, D::CheckBox::name},
    {12, D::RadioButton::name}, {14, D::Label::name},   {16, D::Spinner::name},       {17, D::ScrollBar::name},    {18, D::ListBox::name},
    {19, D::GroupBox::name},  {20, D::ComboBox::name},  {24, D::OleObject::name},     {25, D::CommentShape::name}, {30, D::VevadDrawing::name},
    {32, D::WebExtensionShape::name}, {33, D::SmartArtShape::name}, {34, D::CustomXmlShape::name},
};
constexpr int32_t kUnknownDrawing = 29;

const char* kind_of_drawing_type(int64_t type) {
    for (const Kind& k : kKinds)
        if (k.drawing_type == type) return k.name;
    return D::Shape::name;
}
int32_t drawing_type_of(const std::string& type_name) {
    for (const Kind& k : kKinds)
        if (k.name == type_name) return k.drawing_type;
    return kUnknownDrawing;
}
// The auto shapes that are a shape kind of their own.
const char* kind_of_auto_shape(int64_t type) {
    switch (type) {
        case 1: return D::RectangleShape::name;
        case 3: return D::Oval::name;
        case 19: return D::ArcShape::name;
        case 20: return D::LineShape::name;
        case 202: return D::TextBox::name;
        default: return D::Shape::name;
    }
}

// The geometry of the kinds whose factory gives one; the others are no
// primitive shape.
struct Geometry {
    const char* kind;
    int32_t auto_shape_type;
};
constexpr Geometry kGeometries[] = {
    {D::RectangleShape::name, 1}, {D::Oval::name, 3}, {D::ArcShape::name, 19}, {D::LineShape::name, 20}, {D::TextBox::name, 202},
};
int32_t auto_shape_type_of(const std::string& kind) {
    for (const Geometry& g : kGeometries)
        if (kind == g.kind) return g.auto_shape_type;
    return 0;  // NOT_PRIMITIVE
}

// A new handle of the object with this identity.
ClrHandle handle_of(uint64_t id, const std::string& type_name) {
    auto* object = new ClrObject(type_name);
    object->id = id;
    return new_handle(object);
}

// Runs `f` on a plain object standing for the identity (properties are kept
// by identity).
template <class F>
void with_object(uint64_t id, const std::string& type_name, F&& f) {
    ClrObject object(type_name);
    object.id = id;
    f(object);
}

// ---- the factories -----------------------------------------------------------------
enum class KindRule { Declared, ByDrawingType, ByAutoShape, LikeSource };

struct Factory {
    const char* member;
    KindRule rule;
    // The properties the int arguments set, in their order, "-" for one
    // that sets none (a type, a font size).
    const char* places;
    int stream;  // index of the stream among the collection arguments, or -1
    bool on_cells;  // anchored to the sheet's cells: it moves with them
    enum Picture { NoPicture, ByCorners, ByScale, AsImage } picture = NoPicture;  // how a picture is sized
};

// The arguments of one call, sorted by kind.
struct Args {
    std::vector<int64_t> ints;
    std::vector<const VariantArg*> collections;
    std::vector<ClrHandle> handles;
};
inline void take(Args& a, int32_t v) { a.ints.push_back(v); }
inline void take(Args& a, const VariantArg* v) { a.collections.push_back(v); }
inline void take(Args& a, ClrHandle v) { a.handles.push_back(v); }
template <class T>
void take(Args&, T) {}

// Each int argument goes into the property its factory names for it.
void set_places(const ClrObject& shape, const std::vector<int64_t>& ints, const char* places) {
    size_t k = 0;
    for (const char* at = places; *at && k < ints.size(); ++k) {
        const char* end = std::strchr(at, ' ');
        const std::string name(at, end ? size_t(end - at) : std::strlen(at));
        if (name != "-") set_int(&shape, name.c_str(), ints[k]);
        at = end ? end + 1 : at + name.size();
    }
}

constexpr int64_t kMoveWithCells = 1;  // PlacementType.MOVE

bool holds_members(uint64_t group);  // below, with the groups

// A copy made by AddCopy takes its source's settings (name, size, text,
// formatting), as copies of its own, but for the places it was given and
// the group it is not in; made in the collection, it holds them tied to it.
void take_settings(const ClrObject& source, const ClrObject& copy, const char* places) {
    std::vector<std::string> own = {kept<D::Shape::get_Group>, kept<D::Shape::set_Placement>};
    for (const char* at = places; *at;) {
        const char* end = std::strchr(at, ' ');
        own.emplace_back(at, end ? size_t(end - at) : std::strlen(at));
        at = end ? end + 1 : at + own.back().size();
    }
    copy_all_properties(source.id, copy.id, own);
}

// Adds a new shape to the collection it was made in: one of the real kind,
// not yet in any group.
ClrHandle keep(ClrHandle self, ClrHandle made, const Factory& factory, const Args& args) {
    ClrObject* shape = object_of(made);
    if (!shape) return made;
    if (factory.rule == KindRule::ByDrawingType && !args.ints.empty())
        shape->type_name = kind_of_drawing_type(args.ints[0]);
    else if (factory.rule == KindRule::ByAutoShape && !args.ints.empty())
        shape->type_name = kind_of_auto_shape(args.ints[0]);
    ClrObject* source = factory.rule == KindRule::LikeSource && !args.handles.empty() ? object_of(args.handles[0]) : nullptr;
    if (source && holds_members(source->id)) {
        free_handle(made);
        raise_exception(engine::exception_types::kNotSupported,
                        "The stand-in does not copy a group's members (ShapeCollection.AddCopy); nothing was copied.");
        return nullptr;
    }
    if (source) shape->type_name = source->type_name;
    int64_t geometry = auto_shape_type_of(shape->type_name);
    if (factory.rule == KindRule::ByAutoShape && !args.ints.empty()) geometry = args.ints[0];
    if (source) geometry = get_int(source, kept<D::Shape::get_AutoShapeType>);
    set_int(shape, kept<D::Shape::get_AutoShapeType>, geometry);
    if (factory.stream >= 0) {
        std::vector<uint8_t> bytes;
        if (!read_picture(args.collections[size_t(factory.stream)], bytes)) {
            free_handle(made);
            return nullptr;
        }
        PyBytesArg data{0, static_cast<int32_t>(bytes.size()), bytes.data()};
        set_bytes(shape, kept<D::Picture::get_Data>, &data);
    }
    if (factory.on_cells) set_int(shape, kept<D::Shape::set_Placement>, kMoveWithCells);
    set_places(*shape, args.ints, factory.places);
    if (std::string(factory.member) == api::Drawing::ShapeCollection::AddActiveXControl_000::member && !args.ints.empty())
        attach_active_x_control(*shape, args.ints[0]);
    set_int(shape, kept<D::Shape::get_MsoDrawingType>, drawing_type_of(shape->type_name));
    set_child(shape, kept<D::Shape::get_Group>, nullptr);
    ClrObject* collection = object_of(self);
    if (factory.picture != Factory::NoPicture)
        size_new_picture(*shape, collection->id, factory.picture == Factory::ByCorners, factory.picture == Factory::ByScale);
    number_new_shape(*shape, collection->id);
    auto list = element_list_of(collection);
    if (list && !list->insert(list->count(), made)) {
        free_handle(made);
        return nullptr;
    }
    if (factory.rule == KindRule::LikeSource && !args.handles.empty())
        if (const ClrObject* source = peek_object(args.handles[0])) take_settings(*source, *shape, factory.places);
    return made;
}

using I32 = int32_t;

constexpr KindRule kDeclared = KindRule::Declared;
// The six places of a shape anchored at a cell with offsets.
#define ZVX_ANCHOR "UpperLeftRow Top UpperLeftColumn Left Height Width"
constexpr Factory kFactories[] = {
    /* 0 */ {Shapes::AddShapeInChart_000::member, KindRule::ByDrawingType, "- Placement Left Top Right Bottom", -1, false},
    /* 1 */ {Shapes::AddShapeInChart_001::member, KindRule::ByDrawingType, "- Placement Left Top Right Bottom", -1, false},
    /* 2 */ {Shapes::AddShapeInChartByScale_000::member, KindRule::ByDrawingType, "- Placement", -1, false},
    /* 3 */ {Shapes::AddShapeInChartByScale_001::member, KindRule::ByDrawingType, "- Placement", -1, false},
    /* 4 */ {Shapes::AddPicture_000::member, kDeclared, "UpperLeftRow UpperLeftColumn LowerRightRow LowerRightColumn", 0, true, Factory::ByCorners},
    /* 5 */ {Shapes::AddPicture_001::member, kDeclared, "UpperLeftRow UpperLeftColumn WidthScale HeightScale", 0, true, Factory::ByScale},
    /* 6 */ {Shapes::AddCopy_000::member, KindRule::LikeSource, "UpperLeftRow Top UpperLeftColumn Left", -1, true},
    /* 7 */ {Shapes::AddCheckBox_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 8 */ {Shapes::AddTextBox_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 9 */ {Shapes::AddEquation_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 10 */ {Shapes::AddSpinner_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 11 */ {Shapes::AddScrollBar_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 12 */ {Shapes::AddRadioButton_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 13 */ {Shapes::AddListBox_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 14 */ {Shapes::AddComboBox_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 15 */ {Shapes::AddGroupBox_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 16 */ {Shapes::AddButton_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 17 */ {Shapes::AddLabel_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 18 */ {Shapes::AddLabelInChart_000::member, kDeclared, "Top Left Height Width", -1, false},
    /* 19 */ {Shapes::AddTextBoxInChart_000::member, kDeclared, "Top Left Height Width", -1, false},
    /* 20 */ {Shapes::AddTextEffectInChart_000::member, kDeclared, "- - Top Left Height Width", -1, false},
    /* 21 */ {Shapes::AddTextEffect_000::member, kDeclared, "- - " ZVX_ANCHOR, -1, true},
    /* 22 */ {Shapes::AddWordArt_000::member, kDeclared, "- " ZVX_ANCHOR, -1, true},
    /* 23 */ {Shapes::AddRectangle_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 24 */ {Shapes::AddOval_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 25 */ {Shapes::AddLine_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 26 */ {Shapes::AddFreeFloatingShape_000::member, KindRule::ByDrawingType, "- Top Left Height Width", -1, false},
    /* 27 */ {Shapes::AddArc_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 28 */ {Shapes::AddShape_000::member, KindRule::ByDrawingType, "- " ZVX_ANCHOR, -1, true},
    /* 29 */ {Shapes::AddAutoShape_000::member, KindRule::ByAutoShape, "- " ZVX_ANCHOR, -1, true},
    /* 30 */ {Shapes::AddAutoShapeInChart_000::member, KindRule::ByAutoShape, "- Top Left Height Width", -1, false},
    /* 31 */ {Shapes::AddActiveXControl_000::member, kDeclared, "- UpperLeftRow Top UpperLeftColumn Left Width Height", -1, true},
    /* 32 */ {Shapes::AddSvg_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 33 */ {Shapes::AddIcons_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 34 */ {Shapes::AddLinkedPicture_000::member, kDeclared, "UpperLeftRow UpperLeftColumn Height Width", -1, true},
    /* 35 */ {Shapes::AddOleObjectWithLinkedImage_000::member, kDeclared, "UpperLeftRow UpperLeftColumn Height Width", -1, true},
    /* 36 */ {Shapes::AddPictureInChart_000::member, kDeclared, "Top Left WidthScale HeightScale", 0, false, Factory::ByScale},
    /* 37 */ {Shapes::AddOleObject_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 38 */ {Shapes::AddFreeform_000::member, kDeclared, ZVX_ANCHOR, -1, true},
    /* 39 */ {Shapes::AddSignatureLine_000::member, kDeclared, "UpperLeftRow UpperLeftColumn", -1, true},
};
#undef ZVX_ANCHOR

// Several factories share one signature: each gets its own entry point, an
// instance of this template, which finds its row by its index.
template <class Key, int I, class Signature = typename Key::type>
struct Make;
template <class Key, int I, class... A>
struct Make<Key, I, ClrHandle(ClrHandle, A...)> {
    static_assert(kFactories[I].member == Key::member, "the factory's row is another entry point's");
    static ClrHandle call(ClrHandle self, A... a) {
        const Factory& factory = kFactories[I];
        ClrHandle made = generated<Key>()(self, a...);
        Args args;
        (take(args, a), ...);
        return keep(self, made, factory, args);
    }
};
template <class Key, int I>
Behaviour make() {
    return override<Key>(Make<Key, I>::call);
}


// ---- finding, removing and grouping ---------------------------------------------------
struct Member {
    uint64_t id;
    std::string type_name;
};
// Each group's members, and the collection it stands in.
struct Groups {
    std::mutex mutex;
    std::map<uint64_t, std::vector<Member>> members;
    std::map<uint64_t, Member> owner;
};
Groups& groups() {
    static auto* g = new Groups;
    return *g;
}

bool holds_members(uint64_t group) {
    std::lock_guard<std::mutex> lock(groups().mutex);
    auto found = groups().members.find(group);
    return found != groups().members.end() && !found->second.empty();
}

// A copied group would stand without its members, which the copies of a
// sheet's shapes do not take along: a sheet that holds one is not copied.
const char* uncopied_groups(const engine::Worksheet& source) {
    const uint64_t shapes = kept_sheet_collection(source.vevad(), api::Worksheet::get_Shapes::member);
    std::unique_ptr<ElementList> list = shapes ? element_list_of(shapes, Shapes::name) : nullptr;
    if (!list) return nullptr;
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle h = list->handle_at(i);
        if (const ClrObject* shape = h ? peek_object(h) : nullptr) ids.push_back(shape->id);
        if (h) free_handle(h);
    }
    for (uint64_t id : ids)
        if (holds_members(id)) return "the grouped shapes";
    return nullptr;
}

int32_t position_of(const ElementList& list, uint64_t id) {
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle h = list.handle_at(i);
        ClrObject* o = object_of(h);
        bool found = o && o->id == id;
        free_handle(h);
        if (found) return i;
    }
    return -1;
}

void not_here() { engine::fail(engine::exception_types::kArgument, "The shape is not in this collection."); }

std::unique_ptr<ElementList> shapes_of(ClrObject* collection) {
    auto list = collection ? element_list_of(collection) : nullptr;
    if (!list) engine::fail(engine::exception_types::kNullReference, "Object reference not set to an instance of an object.");
    return list;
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

// The handles of a Python list or sequence of shapes, read through the
// element callbacks.
std::vector<Member> shapes_in(const VariantArg* items) {
    if (!items || !items->value) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'groupItems')");
    if (items->kind != 2 && items->kind != 3)
        engine::fail(engine::exception_types::kNotSupported, "The stand-in groups only shapes handed over as a Python list or sequence.");
    const bool list = items->kind == 2;
    int32_t length = list ? ucol().list_length(items->value) : ucol().sequence_length(items->value);
    if (length < 0) throw PythonErrorPending{};
    std::vector<Member> out;
    for (int32_t i = 0; i < length; ++i) {
        VariantArg record = {0, 0, nullptr};
        ClrPyObject item = nullptr;
        int32_t status = list ? olist().get_item(items->value, i, &record) : oseq().get_item(items->value, i, &record, &item);
        if (status != 0) throw PythonErrorPending{};
        ClrObject* shape = record.kind <= 1 ? object_of(record.value) : nullptr;
        if (shape) out.push_back({shape->id, shape->type_name});
        py_decref(item);
        if (!shape) engine::fail(engine::exception_types::kInvalidCast, "Only shapes can be grouped.");
    }
    return out;
}

void mark_member(const Member& m, uint64_t group, bool in) {
    with_object(m.id, m.type_name, [&](ClrObject& o) {
        set_int(&o, kept<D::Shape::get_IsInGroup>, in ? 1 : 0);
        if (in) {
            ClrHandle g = handle_of(group, D::GroupShape::name);
            set_child(&o, kept<D::Shape::get_Group>, g);
            free_handle(g);
        } else {
            set_child(&o, kept<D::Shape::get_Group>, nullptr);
        }
    });
}

// A member's box on its sheet, in pixels from the sheet's corner, with the
// cell and offset each edge is anchored at.
struct Box {
    int64_t x = 0, y = 0, width = 0, height = 0;
    int64_t row = 0, top = 0, column = 0, left = 0;
};
Box box_of(const Member& m, const engine::WorksheetPtr& sheet) {
    Box box;
    with_object(m.id, m.type_name, [&](ClrObject& o) {
        box.row = get_int(&o, kept<D::Shape::get_UpperLeftRow>);
        box.top = get_int(&o, kept<D::Shape::get_Top>);
        box.column = get_int(&o, kept<D::Shape::get_UpperLeftColumn>);
        box.left = get_int(&o, kept<D::Shape::get_Left>);
        box.width = get_int(&o, kept<D::Shape::get_Width>);
        box.height = get_int(&o, kept<D::Shape::get_Height>);
    });
    box.y = box.top + (sheet && box.row > 0 ? lines_in_pixels(sheet->vevad(), true, 0, int32_t(box.row)) : 0);
    box.x = box.left + (sheet && box.column > 0 ? lines_in_pixels(sheet->vevad(), false, 0, int32_t(box.column)) : 0);
    return box;
}

// A group stands where its members stand together: anchored where the
// uppermost and the leftmost of them are, as large as all of them.
void place_group(const ClrObject& group, const std::vector<Member>& members, const engine::WorksheetPtr& sheet) {
    std::vector<Box> boxes;
    for (const Member& m : members) boxes.push_back(box_of(m, sheet));
    const Box& upper = *std::min_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.y < b.y; });
    const Box& leftmost = *std::min_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
    int64_t right = leftmost.x, bottom = upper.y;
    for (const Box& b : boxes) {
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    set_int(&group, kept<D::Shape::set_UpperLeftRow>, upper.row);
    set_int(&group, kept<D::Shape::set_Top>, upper.top);
    set_int(&group, kept<D::Shape::set_UpperLeftColumn>, leftmost.column);
    set_int(&group, kept<D::Shape::set_Left>, leftmost.left);
    set_int(&group, kept<D::Shape::set_Width>, right - leftmost.x);
    set_int(&group, kept<D::Shape::set_Height>, bottom - upper.y);
    with_object(members.front().id, members.front().type_name, [&](ClrObject& first) {
        set_int(&group, kept<D::Shape::set_Placement>, get_int(&first, kept<D::Shape::get_Placement>));
    });
}

// The group takes the place of its first member; the others leave the list.
ClrHandle group_shapes(ClrHandle self, const VariantArg* items) {
    ClrHandle made = generated<Shapes::Group_000>()(self, items);
    ClrObject* group = object_of(made);
    if (!group) return made;
    bool ok = answer(false, [&] {
        auto list = shapes_of(object_of(self));
        std::vector<Member> members = shapes_in(items);
        if (members.empty()) engine::fail(engine::exception_types::kArgument, "A group needs at least one shape.");
        std::vector<int32_t> at;
        for (const Member& m : members) {
            at.push_back(position_of(*list, m.id));
            if (at.back() < 0) not_here();
        }
        int32_t first = *std::min_element(at.begin(), at.end());
        std::sort(at.begin(), at.end());
        // Each place is taken out once: a shape named twice would take its
        // neighbour out of the list with it.
        if (std::adjacent_find(at.begin(), at.end()) != at.end())
            engine::fail(engine::exception_types::kArgument, "A group holds a shape once; the list names one more than once.");
        place_group(*group, members, sheet_of_shapes(object_of(self)->id));
        number_new_shape(*group, object_of(self)->id);
        for (const Member& m : members) tie_identity(m.id, group->id);  // the group holds them now
        for (auto i = at.rbegin(); i != at.rend(); ++i) list->erase(*i);
        if (!list->insert(first, made)) throw PythonErrorPending{};
        set_int(group, kept<D::Shape::get_IsGroup>, 1);
        set_int(group, kept<D::Shape::get_MsoDrawingType>, 0);
        set_child(group, kept<D::Shape::get_Group>, nullptr);
        for (const Member& m : members) mark_member(m, group->id, true);
        ClrObject* owner = object_of(self);
        std::lock_guard<std::mutex> lock(groups().mutex);
        groups().members[group->id] = members;
        groups().owner[group->id] = {owner->id, owner->type_name};
        return true;
    });
    if (ok) return made;
    free_handle(made);
    return nullptr;
}

// The members go back where the group stood.
void ungroup_in(const ClrObject& owner, uint64_t group) {
    std::vector<Member> members;
    {
        std::lock_guard<std::mutex> lock(groups().mutex);
        auto found = groups().members.find(group);
        if (found == groups().members.end()) engine::fail(engine::exception_types::kArgument, "The shape is not a group.");
        members = found->second;
    }
    // A group this collection does not hold keeps its members.
    auto list = element_list_of(const_cast<ClrObject*>(&owner));
    int32_t at = list ? position_of(*list, group) : -1;
    if (at < 0) not_here();
    {
        std::lock_guard<std::mutex> lock(groups().mutex);
        groups().members.erase(group);
        groups().owner.erase(group);
    }
    list->erase(at);
    for (size_t k = 0; k < members.size(); ++k) {
        ClrHandle h = handle_of(members[k].id, members[k].type_name);
        bool put = list->insert(at + static_cast<int32_t>(k), h);
        free_handle(h);
        if (!put) throw PythonErrorPending{};
        mark_member(members[k], group, false);
        untie_identity(members[k].id, group);
    }
    with_object(group, D::GroupShape::name, [](ClrObject& g) { set_int(&g, kept<D::Shape::get_IsGroup>, 0); });
}

void ungroup_shapes(ClrObject* owner, ClrHandle group) {
    answer_void([&] {
        ClrObject* g = object_of(group);
        if (!g) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'group')");
        ungroup_in(*owner, g->id);
    });
}

void group_ungroup(ClrObject* g) {
    answer_void([&] {
        Member owner;
        {
            std::lock_guard<std::mutex> lock(groups().mutex);
            auto found = groups().owner.find(g->id);
            if (found == groups().owner.end()) engine::fail(engine::exception_types::kInvalidOperation, "The group belongs to no collection.");
            owner = found->second;
        }
        with_object(owner.id, owner.type_name, [&](ClrObject& o) { ungroup_in(o, g->id); });
    });
}

// The wrapper hands negative indices on unchanged: they are checked here.
int32_t group_item(ClrObject* g, int32_t index, ClrHandle* element) {
    int32_t steered = 0;
    if (take_answer<api::Drawing::GroupShape::btp_SqGetItem>(steered)) return steered;
    std::lock_guard<std::mutex> lock(groups().mutex);
    auto found = groups().members.find(g->id);
    size_t count = found == groups().members.end() ? 0 : found->second.size();
    if (index < 0 || size_t(index) >= count) return 2;
    *element = handle_of(found->second[size_t(index)].id, found->second[size_t(index)].type_name);
    return 0;
}

ClrHandle grouped_shapes(ClrObject* g) {
    std::vector<ShapeIdentity> members = group_members_of(g->id);
    ClrHandle array = new_typed_array(*generic_element(api::elements::Shape), members.size());
    auto& slots = static_cast<TypedArray*>(object_of(array))->data->items;
    for (size_t i = 0; i < members.size(); ++i) slots[i].handle = handle_of(members[i].first, members[i].second);
    return array;
}

// A text box added by position is a text box of the sheet.
int32_t text_boxes_add(ClrObject* object, int32_t row, int32_t column, int32_t height, int32_t width) {
    return answer(0, [&] {
        auto list = element_list_of(object);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds text boxes only to a collection it holds.");
        ClrHandle box = construct(D::TextBox::name);
        ClrObject* o = object_of(box);
        set_int(o, kept<D::Shape::set_UpperLeftRow>, row);
        set_int(o, kept<D::Shape::set_UpperLeftColumn>, column);
        set_int(o, kept<D::Shape::set_Height>, height);
        set_int(o, kept<D::Shape::set_Width>, width);
        set_int(o, kept<D::Shape::get_MsoDrawingType>, 6);
        set_int(o, kept<D::Shape::get_AutoShapeType>, auto_shape_type_of(D::TextBox::name));
        number_new_shape(*o, object->id);
        set_int(o, kept<D::Shape::set_Placement>, kMoveWithCells);
        set_child(o, kept<D::Shape::get_Group>, nullptr);
        int32_t at = list->count();
        bool put = list->insert(at, box);
        free_handle(box);
        if (!put) throw PythonErrorPending{};
        return at;
    });
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Shapes>(sheet_shapes),
    override<api::Worksheet::get_TextBoxes>(sheet_text_boxes),
    make<Shapes::AddShapeInChart_000, 0>(),
    make<Shapes::AddShapeInChart_001, 1>(),
    make<Shapes::AddShapeInChartByScale_000, 2>(),
    make<Shapes::AddShapeInChartByScale_001, 3>(),
    make<Shapes::AddPicture_000, 4>(),
    make<Shapes::AddPicture_001, 5>(),
    make<Shapes::AddCopy_000, 6>(),
    make<Shapes::AddCheckBox_000, 7>(),
    make<Shapes::AddTextBox_000, 8>(),
    make<Shapes::AddEquation_000, 9>(),
    make<Shapes::AddSpinner_000, 10>(),
    make<Shapes::AddScrollBar_000, 11>(),
    make<Shapes::AddRadioButton_000, 12>(),
    make<Shapes::AddListBox_000, 13>(),
    make<Shapes::AddComboBox_000, 14>(),
    make<Shapes::AddGroupBox_000, 15>(),
    make<Shapes::AddButton_000, 16>(),
    make<Shapes::AddLabel_000, 17>(),
    make<Shapes::AddLabelInChart_000, 18>(),
    make<Shapes::AddTextBoxInChart_000, 19>(),
    make<Shapes::AddTextEffectInChart_000, 20>(),
    make<Shapes::AddTextEffect_000, 21>(),
    make<Shapes::AddWordArt_000, 22>(),
    make<Shapes::AddRectangle_000, 23>(),
    make<Shapes::AddOval_000, 24>(),
    make<Shapes::AddLine_000, 25>(),
    make<Shapes::AddFreeFloatingShape_000, 26>(),
    make<Shapes::AddArc_000, 27>(),
    make<Shapes::AddShape_000, 28>(),
    make<Shapes::AddAutoShape_000, 29>(),
    make<Shapes::AddAutoShapeInChart_000, 30>(),
    make<Shapes::AddActiveXControl_000, 31>(),
    make<Shapes::AddSvg_000, 32>(),
    make<Shapes::AddIcons_000, 33>(),
    make<Shapes::AddLinkedPicture_000, 34>(),
    make<Shapes::AddOleObjectWithLinkedImage_000, 35>(),
    make<Shapes::AddPictureInChart_000, 36>(),
    make<Shapes::AddOleObject_000, 37>(),
    make<Shapes::AddFreeform_000, 38>(),
    make<Shapes::AddSignatureLine_000, 39>(),
    logged<api::Drawing::ShapeCollection::DeleteShape_000, remove_shape>(),
    logged<api::Drawing::ShapeCollection::RemoveAShape_000, remove_shape>(),
    logged<api::Drawing::ShapeCollection::DeleteInRange_000, delete_in_range>(),
    override<api::Drawing::ShapeCollection::Group_000>(group_shapes),
    logged<api::Drawing::ShapeCollection::Ungroup_000, ungroup_shapes>(),
    logged<api::Drawing::GroupShape::Ungroup_000, group_ungroup>(),
    logged<api::Drawing::GroupShape::btp_SqGetItem, group_item, 1>(),
    logged<api::Drawing::GroupShape::GetGroupedShapes_000, grouped_shapes>(),
    logged<api::Drawing::TextBoxCollection::Add_000, text_boxes_add>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        register_admission(Shapes::name, nullptr);
        add_sheet_copier({&uncopied_groups, nullptr});
    }
} g_registrar;

}  // namespace

namespace standin {

engine::WorksheetPtr sheet_of_shapes(uint64_t collection) {
    return sheet_of_collection(api::Worksheet::get_Shapes::member, collection);
}

std::vector<uint64_t> sheet_shape_collections() { return live_sheet_collections(api::Worksheet::get_Shapes::member); }

std::vector<ShapeIdentity> group_members_of(uint64_t group) {
    std::vector<ShapeIdentity> out;
    std::lock_guard<std::mutex> lock(groups().mutex);
    auto found = groups().members.find(group);
    if (found != groups().members.end())
        for (const Member& m : found->second) out.emplace_back(m.id, m.type_name);
    return out;
}

}  // namespace standin
