// The kinds of shape .NET makes, with their drawing types and the geometry
// of the primitive ones: what a factory consults to give a new shape its
// real kind.
#include "shape_kinds.h"

#include "keys/zorvex_velto_drawing.h"

namespace {

namespace D = api::Drawing;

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

// The geometry of the kinds whose factory gives one; the others are no
// primitive shape.
struct Geometry {
    const char* kind;
    int32_t auto_shape_type;
};
constexpr Geometry kGeometries[] = {
    {D::RectangleShape::name, 1}, {D::Oval::name, 3}, {D::ArcShape::name, 19}, {D::LineShape::name, 20}, {D::TextBox::name, 202},
};

}  // namespace

namespace standin {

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

int32_t auto_shape_type_of(const std::string& kind) {
    for (const Geometry& g : kGeometries)
        if (kind == g.kind) return g.auto_shape_type;
    return 0;  // NOT_PRIMITIVE
}

}  // namespace standin
