// The factories of a shape collection: each first does the generated work
// (the call log, the new object of the declared type), then makes the object
// the kind of shape that .NET would have made, places it where its
// arguments say and adds it to the collection it was called on.
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_kinds.h"
#include "shape_lists.h"
#include "shape_places.h"
#include "sheet_shapes.h"

using namespace standin;

namespace {

using Shapes = api::Drawing::ShapeCollection;
namespace D = api::Drawing;
using S = D::Shape;

// The properties the int arguments of a factory set, in their order, after
// the leading ones that set none (a type, a font size). Named by their keys,
// so that a renamed property fails to compile here.
struct Places {
    int skipped;
    const char* names[6];
    int count;
};
template <int Skipped, class... Keys>
constexpr Places places_named = {Skipped, {kept<Keys>...}, int(sizeof...(Keys))};
// The six places of a shape anchored at a cell with offsets.
template <int Skipped>
constexpr Places anchor = places_named<Skipped, S::get_UpperLeftRow, S::get_Top, S::get_UpperLeftColumn, S::get_Left, S::get_Height, S::get_Width>;
// The four of a shape in a chart.
template <int Skipped>
constexpr Places in_chart = places_named<Skipped, S::get_Top, S::get_Left, S::get_Height, S::get_Width>;

enum class KindRule { Declared, ByDrawingType, ByAutoShape, LikeSource };

struct Factory {
    const char* member;
    KindRule rule;
    Places places;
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

// Each int argument with the property its factory names for it.
std::vector<PlaceValue> places_given(const std::vector<int64_t>& ints, const Places& places) {
    std::vector<PlaceValue> given;
    for (size_t k = size_t(places.skipped); k < ints.size() && k < size_t(places.skipped + places.count); ++k)
        given.push_back({places.names[k - size_t(places.skipped)], ints[k]});
    return given;
}

void set_places(const ClrObject& shape, const std::vector<int64_t>& ints, const Places& places) {
    for (const PlaceValue& p : places_given(ints, places)) set_int(&shape, p.property, p.value);
}

// Fails unless the new shape stands on the sheet of the collection `self`
// names: a copy as large as its source.
void check_places(ClrHandle self, const Factory& factory, const Args& args) {
    std::vector<PlaceValue> given = places_given(args.ints, factory.places);
    const ClrObject* source = factory.rule == KindRule::LikeSource && !args.handles.empty() ? peek_object(args.handles[0]) : nullptr;
    if (source)
        for (const char* size : {kept<S::get_Width>, kept<S::get_Height>}) given.push_back({size, get_int(source, size)});
    const ClrObject* collection = peek_object(self);
    check_new_place(collection ? collection->id : 0, given);
}

// A copy made by AddCopy takes its source's settings (name, size, text,
// formatting), as copies of its own, but for the places it was given; no
// group holds it, whatever holds its source. Made in the collection, it
// holds them tied to it.
void take_settings(const ClrObject& source, const ClrObject& copy, const Places& places) {
    std::vector<std::string> own = {kept<S::set_Placement>};
    own.insert(own.end(), places.names, places.names + places.count);
    copy_all_properties(source.id, copy.id, own);
}

// A new shape that is not kept goes with what was stored on it.
ClrHandle discard(ClrHandle made) {
    const uint64_t id = object_of(made)->id;
    free_handle(made);
    release_identity(id);
    return nullptr;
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
        discard(made);
        raise_exception(engine::exception_types::kNotSupported,
                        "The stand-in does not copy a group's members (ShapeCollection.AddCopy); nothing was copied.");
        return nullptr;
    }
    if (source) shape->type_name = source->type_name;
    int64_t geometry = auto_shape_type_of(shape->type_name);
    if (factory.rule == KindRule::ByAutoShape && !args.ints.empty()) geometry = args.ints[0];
    if (source) geometry = get_int(source, kept<S::get_AutoShapeType>);
    set_int(shape, kept<S::get_AutoShapeType>, geometry);
    if (factory.stream >= 0) {
        std::vector<uint8_t> bytes;
        if (!read_picture(args.collections[size_t(factory.stream)], bytes)) return discard(made);
        PyBytesArg data{0, static_cast<int32_t>(bytes.size()), bytes.data()};
        set_bytes(shape, kept<D::Picture::get_Data>, &data);
    }
    if (factory.on_cells) set_int(shape, kept<S::set_Placement>, kMoveWithCells);
    set_places(*shape, args.ints, factory.places);
    if (std::string(factory.member) == Shapes::AddActiveXControl_000::member && !args.ints.empty())
        attach_active_x_control(*shape, args.ints[0]);
    set_int(shape, kept<S::get_MsoDrawingType>, drawing_type_of(shape->type_name));
    ClrObject* collection = object_of(self);
    if (factory.picture != Factory::NoPicture && !done([&] {
            size_new_picture(*shape, collection->id, factory.picture == Factory::ByCorners, factory.picture == Factory::ByScale);
        }))
        return discard(made);
    number_new_shape(*shape, collection->id);
    auto list = element_list_of(collection);
    if (list && !list->insert(list->count(), made)) return discard(made);
    if (factory.rule == KindRule::LikeSource && !args.handles.empty())
        if (const ClrObject* source = peek_object(args.handles[0])) take_settings(*source, *shape, factory.places);
    return made;
}

constexpr KindRule kDeclared = KindRule::Declared;
constexpr Places kCorners = places_named<0, S::get_UpperLeftRow, S::get_UpperLeftColumn, S::get_LowerRightRow, S::get_LowerRightColumn>;
constexpr Places kScaled = places_named<0, S::get_UpperLeftRow, S::get_UpperLeftColumn, S::get_WidthScale, S::get_HeightScale>;
constexpr Places kSized = places_named<0, S::get_UpperLeftRow, S::get_UpperLeftColumn, S::get_Height, S::get_Width>;
constexpr Places kChartCorners = places_named<1, S::get_Placement, S::get_Left, S::get_Top, S::get_Right, S::get_Bottom>;
constexpr Places kChartPlacement = places_named<1, S::get_Placement>;
constexpr Factory kFactories[] = {
    /* 0 */ {Shapes::AddShapeInChart_000::member, KindRule::ByDrawingType, kChartCorners, -1, false},
    /* 1 */ {Shapes::AddShapeInChart_001::member, KindRule::ByDrawingType, kChartCorners, -1, false},
    /* 2 */ {Shapes::AddShapeInChartByScale_000::member, KindRule::ByDrawingType, kChartPlacement, -1, false},
    /* 3 */ {Shapes::AddShapeInChartByScale_001::member, KindRule::ByDrawingType, kChartPlacement, -1, false},
    /* 4 */ {Shapes::AddPicture_000::member, kDeclared, kCorners, 0, true, Factory::ByCorners},
    /* 5 */ {Shapes::AddPicture_001::member, kDeclared, kScaled, 0, true, Factory::ByScale},
    /* 6 */ {Shapes::AddCopy_000::member, KindRule::LikeSource, places_named<0, S::get_UpperLeftRow, S::get_Top, S::get_UpperLeftColumn, S::get_Left>, -1, true},
    /* 7 */ {Shapes::AddCheckBox_000::member, kDeclared, anchor<0>, -1, true},
    /* 8 */ {Shapes::AddTextBox_000::member, kDeclared, anchor<0>, -1, true},
    /* 9 */ {Shapes::AddEquation_000::member, kDeclared, anchor<0>, -1, true},
    /* 10 */ {Shapes::AddSpinner_000::member, kDeclared, anchor<0>, -1, true},
    /* 11 */ {Shapes::AddScrollBar_000::member, kDeclared, anchor<0>, -1, true},
    /* 12 */ {Shapes::AddRadioButton_000::member, kDeclared, anchor<0>, -1, true},
    /* 13 */ {Shapes::AddListBox_000::member, kDeclared, anchor<0>, -1, true},
    /* 14 */ {Shapes::AddComboBox_000::member, kDeclared, anchor<0>, -1, true},
    /* 15 */ {Shapes::AddGroupBox_000::member, kDeclared, anchor<0>, -1, true},
    /* 16 */ {Shapes::AddButton_000::member, kDeclared, anchor<0>, -1, true},
    /* 17 */ {Shapes::AddLabel_000::member, kDeclared, anchor<0>, -1, true},
    /* 18 */ {Shapes::AddLabelInChart_000::member, kDeclared, in_chart<0>, -1, false},
    /* 19 */ {Shapes::AddTextBoxInChart_000::member, kDeclared, in_chart<0>, -1, false},
    /* 20 */ {Shapes::AddTextEffectInChart_000::member, kDeclared, in_chart<2>, -1, false},
    /* 21 */ {Shapes::AddTextEffect_000::member, kDeclared, anchor<2>, -1, true},
    /* 22 */ {Shapes::AddWordArt_000::member, kDeclared, anchor<1>, -1, true},
    /* 23 */ {Shapes::AddRectangle_000::member, kDeclared, anchor<0>, -1, true},
    /* 24 */ {Shapes::AddOval_000::member, kDeclared, anchor<0>, -1, true},
    /* 25 */ {Shapes::AddLine_000::member, kDeclared, anchor<0>, -1, true},
    /* 26 */ {Shapes::AddFreeFloatingShape_000::member, KindRule::ByDrawingType, in_chart<1>, -1, false},
    /* 27 */ {Shapes::AddArc_000::member, kDeclared, anchor<0>, -1, true},
    /* 28 */ {Shapes::AddShape_000::member, KindRule::ByDrawingType, anchor<1>, -1, true},
    /* 29 */ {Shapes::AddAutoShape_000::member, KindRule::ByAutoShape, anchor<1>, -1, true},
    /* 30 */ {Shapes::AddAutoShapeInChart_000::member, KindRule::ByAutoShape, in_chart<1>, -1, false},
    /* 31 */ {Shapes::AddActiveXControl_000::member, kDeclared,
              places_named<1, S::get_UpperLeftRow, S::get_Top, S::get_UpperLeftColumn, S::get_Left, S::get_Width, S::get_Height>, -1, true},
    /* 32 */ {Shapes::AddSvg_000::member, kDeclared, anchor<0>, -1, true},
    /* 33 */ {Shapes::AddIcons_000::member, kDeclared, anchor<0>, -1, true},
    /* 34 */ {Shapes::AddLinkedPicture_000::member, kDeclared, kSized, -1, true},
    /* 35 */ {Shapes::AddOleObjectWithLinkedImage_000::member, kDeclared, kSized, -1, true},
    /* 36 */ {Shapes::AddPictureInChart_000::member, kDeclared, places_named<0, S::get_Top, S::get_Left, S::get_WidthScale, S::get_HeightScale>, 0, false,
              Factory::ByScale},
    /* 37 */ {Shapes::AddOleObject_000::member, kDeclared, anchor<0>, -1, true},
    /* 38 */ {Shapes::AddFreeform_000::member, kDeclared, anchor<0>, -1, true},
    /* 39 */ {Shapes::AddSignatureLine_000::member, kDeclared, places_named<0, S::get_UpperLeftRow, S::get_UpperLeftColumn>, -1, true},
};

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
        if (made && !done([&] { check_places(self, factory, args); })) return discard(made);
        return keep(self, made, factory, args);
    }
};
template <class Key, int I>
Behaviour make() {
    return override<Key>(Make<Key, I>::call);
}

// A text box added by position is a text box of the sheet.
int32_t text_boxes_add(ClrObject* object, int32_t row, int32_t column, int32_t height, int32_t width) {
    return answer(0, [&] {
        auto list = element_list_of(object);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds text boxes only to a collection it holds.");
        check_new_place(object->id, {{kept<S::set_UpperLeftRow>, row}, {kept<S::set_UpperLeftColumn>, column},
                                     {kept<S::set_Height>, height}, {kept<S::set_Width>, width}});
        ClrHandle box = construct(D::TextBox::name);
        ClrObject* o = object_of(box);
        set_int(o, kept<S::set_UpperLeftRow>, row);
        set_int(o, kept<S::set_UpperLeftColumn>, column);
        set_int(o, kept<S::set_Height>, height);
        set_int(o, kept<S::set_Width>, width);
        set_int(o, kept<S::get_MsoDrawingType>, 6);
        set_int(o, kept<S::get_AutoShapeType>, auto_shape_type_of(D::TextBox::name));
        number_new_shape(*o, object->id);
        set_int(o, kept<S::set_Placement>, kMoveWithCells);
        int32_t at = list->count();
        bool put = list->insert(at, box);
        free_handle(box);
        if (!put) throw PythonErrorPending{};
        return at;
    });
}

const std::vector<Behaviour> kEntries = {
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
    logged<D::TextBoxCollection::Add_000, text_boxes_add>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
