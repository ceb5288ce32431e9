// The equation tree of a text box, held for real: every node has its kind,
// its parent and its children in order, and the editing members change
// them. A node is made of the class its kind stands for, so that the cast
// helpers of the node kinds answer as .NET would; the module always gets it
// under the declared type. LaTeX and MathML are rendered from the tree, in a
// small fixed form: text runs give their text, fractions, radicals and
// scripts their markup over their children, every other node its children.
#include <map>
#include <mutex>
#include <vector>

#include "../../core/behaviour.h"
#include "../../adapter/engine_objects.h"
#include "../../core/logged.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_drawing_equations.h"

using namespace standin;

namespace {

constexpr const char* kNodeType = api::Drawing::Equations::EquationNode::name;
namespace E = api::Drawing::Equations;

// Values of EquationNodeType that the rendering tells apart.
enum : int32_t {
    kText = 1,
    kParagraph = 200,
    kFraction = 202,
    kRadical = 206,
    kSuperscript = 207,
    kSubscript = 208,
};
constexpr int64_t kEquationTextNode = 2;  // TextNodeType.EQUATION

// The class a node of this kind is made of; null for a value that names no kind.
const char* class_of_kind(int32_t kind) {
    if (kind >= 100 && kind <= 108) return E::EquationComponentNode::name;
    if (kind >= 207 && kind <= 210) return E::SubSupEquationNode::name;
    switch (kind) {
        case 0: return E::UnknowEquationNode::name;
        case kText: return E::TextRunEquationNode::name;
        case kParagraph: return E::EquationNodeParagraph::name;
        case 201: return E::MathematicalEquationNode::name;
        case kFraction: return E::FractionEquationNode::name;
        case 203: return E::FunctionEquationNode::name;
        case 204: return E::DelimiterEquationNode::name;
        case 205: return E::NaryEquationNode::name;
        case kRadical: return E::RadicalEquationNode::name;
        case 211: return E::AccentEquationNode::name;
        case 212: return E::BarEquationNode::name;
        case 213: return E::BorderBoxEquationNode::name;
        case 214: return E::BoxEquationNode::name;
        case 215: return E::GroupCharacterEquationNode::name;
        case 216: return E::MatrixEquationNode::name;
        case 217:
        case 218: return E::LimLowUppEquationNode::name;
        case 317: return E::ArrayEquationNode::name;
        default: return nullptr;
    }
}

struct Node {
    std::string type_name;
    uint64_t parent = 0;
    std::vector<uint64_t> children;
};
struct Tree {
    std::mutex mutex;
    std::map<uint64_t, Node> nodes;
    std::map<uint64_t, uint64_t> paragraph_of;  // by the text box's identity
};
Tree& tree() {
    static auto* t = new Tree;
    return *t;
}

// A node goes with what holds it: its text box, the nodes it was put under.
void forget_node(uint64_t id) {
    std::lock_guard<std::mutex> lock(tree().mutex);
    tree().nodes.erase(id);
    tree().paragraph_of.erase(id);
}

// Callers hold the tree's lock.
uint64_t make_node(int32_t kind) {
    const char* name = class_of_kind(kind);
    if (!name) engine::fail(engine::exception_types::kArgumentOutOfRange, "Not a kind of equation node: " + std::to_string(kind) + ".");
    std::string type_name = name;
    uint64_t id = new_identity(type_name);
    store_int(id, kept<api::Drawing::Equations::EquationNode::get_EquationType>, kind);
    store_int(id, kept<api::Drawing::Equations::EquationNode::get_Type>, kEquationTextNode);
    tree().nodes[id].type_name = type_name;
    return id;
}

// A node the tree has not seen yet (made elsewhere) starts alone.
Node& node_of(const ClrObject& object) {
    Node& node = tree().nodes[object.id];
    if (node.type_name.empty()) node.type_name = object.type_name;
    return node;
}

const ClrObject& node_argument(ClrHandle handle) {
    ClrObject* object = object_of(handle);
    if (!handle) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'node')");
    if (!object) engine::fail(engine::exception_types::kObjectDisposed, "The node's handle is not live.");
    if (!is_assignable(object->type_name, kNodeType))
        engine::fail(engine::exception_types::kInvalidCast, "A " + object->type_name + " is no equation node.");
    return *object;
}

ClrHandle handle_of_node(uint64_t id) { return handle_to(id, tree().nodes[id].type_name); }

void detach(uint64_t id) {
    Node& node = tree().nodes[id];
    if (!node.parent) return;
    auto& siblings = tree().nodes[node.parent].children;
    for (auto i = siblings.begin(); i != siblings.end(); ++i)
        if (*i == id) {
            siblings.erase(i);
            break;
        }
    node.parent = 0;
}

// The node of an identity the tree holds, or null.
const Node* held_node(uint64_t id) {
    auto it = tree().nodes.find(id);
    return it == tree().nodes.end() ? nullptr : &it->second;
}

// Whether `node` is `top` or lies below it. Walked from both ends at once, a
// step each: up from `node` and down through what `top` holds, so that it
// costs the smaller of the two. A tree built from the top puts a new leaf
// under a deep node, one built from the bottom a deep chain under a new
// node: either costs a step, not the depth.
bool lies_within(uint64_t node, uint64_t top) {
    struct Down {
        const std::vector<uint64_t>* children;
        size_t next;
    };
    std::vector<Down> down;  // on the heap, however deep `top` holds
    if (top == node) return true;
    if (const Node* held = held_node(top)) down.push_back({&held->children, 0});
    for (uint64_t up = node; up && !down.empty();) {
        const Node* above = held_node(up);
        up = above ? above->parent : 0;
        if (up == top) return true;
        Down& at = down.back();
        if (at.next == at.children->size()) {
            down.pop_back();
            continue;
        }
        const uint64_t below = (*at.children)[at.next++];
        if (below == node) return true;
        if (const Node* held = held_node(below)) down.push_back({&held->children, 0});
    }
    return false;
}

// Puts `child` at `position` among the children of `parent`, taking it from
// where it was; a node cannot come to hold itself or one of its ancestors.
void attach(uint64_t parent, uint64_t child, size_t position) {
    if (lies_within(parent, child)) engine::fail(engine::exception_types::kArgument, "A node cannot hold itself or one of its ancestors.");
    detach(child);
    tie_identity(child, parent);
    auto& children = tree().nodes[parent].children;
    if (position > children.size()) position = children.size();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), child);
    tree().nodes[child].parent = parent;
}

size_t checked_index(const Node& node, int32_t index, bool may_end) {
    size_t limit = node.children.size() + (may_end ? 1 : 0);
    if (index < 0 || size_t(index) >= limit)
        engine::fail(engine::exception_types::kArgumentOutOfRange,
                     "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
    return size_t(index);
}

// ---- rendering ---------------------------------------------------------------------
std::u16string escaped(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'&') out += u"&amp;";
        else if (c == u'<') out += u"&lt;";
        else if (c == u'>') out += u"&gt;";
        else out += c;
    }
    return out;
}

// How a node of a kind is written: its markup before, between its first two
// children and after them. A kind of two places writes its first two
// children, an empty place for one it lacks, and none of the rest; every
// other kind writes all its children in turn.
struct Markup {
    const char16_t* before;
    const char16_t* between;
    const char16_t* after;
    bool two_places;
};

Markup markup_of(int32_t kind, bool mathml) {
    if (mathml) {
        switch (kind) {
            case kParagraph: return {u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">", u"", u"</math>", false};
            case kFraction: return {u"<mfrac>", u"", u"</mfrac>", true};
            case kRadical: return {u"<msqrt>", u"", u"</msqrt>", false};
            case kSuperscript: return {u"<msup>", u"", u"</msup>", true};
            case kSubscript: return {u"<msub>", u"", u"</msub>", true};
            default: return {u"<mrow>", u"", u"</mrow>", false};
        }
    }
    switch (kind) {
        case kFraction: return {u"\\frac{", u"}{", u"}", true};
        case kRadical: return {u"\\sqrt{", u"", u"}", false};
        case kSuperscript: return {u"{", u"}^{", u"}", true};
        case kSubscript: return {u"{", u"}_{", u"}", true};
        default: return {u"", u"", u"", false};
    }
}

// Written in one pass into one text, the open nodes on a stack of the heap:
// a tree as deep as memory holds renders without the thread's stack, and
// no node's text is built twice on its way up.
std::u16string render(uint64_t top, bool mathml) {
    struct Open {
        const std::vector<uint64_t>* children;
        Markup markup;
        size_t next;
    };
    std::u16string out;
    std::vector<Open> open;
    auto enter = [&](uint64_t id) {
        const int32_t kind = static_cast<int32_t>(stored_int(id, kept<api::Drawing::Equations::EquationNode::get_EquationType>));
        if (kind == kText) {  // what a text run holds is not written
            std::u16string text = stored_text(id, kept<api::Drawing::Equations::TextRunEquationNode::get_Text>).value_or(u"");
            out += mathml ? u"<mi>" + escaped(text) + u"</mi>" : text;
            return;
        }
        const Markup markup = markup_of(kind, mathml);
        out += markup.before;
        open.push_back({&tree().nodes[id].children, markup, 0});
    };
    enter(top);
    while (!open.empty()) {
        Open& at = open.back();
        const size_t places = at.markup.two_places ? 2 : at.children->size();
        if (at.next == places) {
            out += at.markup.after;
            open.pop_back();
            continue;
        }
        const size_t place = at.next++;
        if (place == 1) out += at.markup.between;
        if (place < at.children->size()) enter((*at.children)[place]);  // `at` may move here
        else out += mathml ? u"<mrow/>" : u"";
    }
    return out;
}

// ---- the entry points ----------------------------------------------------------------
// Runs `f` on the node behind `self` under the tree's lock.
template <class R, class F>
R on_node(ClrObject* object, R fallback, F&& f) {
    return answer<R>(fallback, [&] {
        std::lock_guard<std::mutex> lock(tree().mutex);
        node_of(*object);
        return f(object->id);
    });
}

ClrHandle add_child_of_kind(ClrObject* self, int32_t kind) {
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        uint64_t child = make_node(kind);
        attach(id, child, tree().nodes[id].children.size());
        return handle_of_node(child);
    });
}

void add_child_node(ClrObject* self, ClrHandle node) {
    on_node<int>(self, 0, [&](uint64_t id) {
        const ClrObject& child = node_argument(node);
        node_of(child);
        attach(id, child.id, tree().nodes[id].children.size());
        return 0;
    });
}

void remove_child_node(ClrObject* self, ClrHandle node) {
    on_node<int>(self, 0, [&](uint64_t id) {
        const ClrObject& child = node_argument(node);
        if (node_of(child).parent != id) engine::fail(engine::exception_types::kArgument, "The node is not a child of this node.");
        detach(child.id);
        return 0;
    });
}

void remove_child_at(ClrObject* self, int32_t index) {
    on_node<int>(self, 0, [&](uint64_t id) {
        detach(tree().nodes[id].children[checked_index(tree().nodes[id], index, false)]);
        return 0;
    });
}

template <bool mathml>
ClrPyObject rendered(ClrObject* self) {
    std::u16string text;
    bool ok = on_node<bool>(self, false, [&](uint64_t id) {
        text = render(id, mathml);
        return true;
    });
    if (!ok) return nullptr;
    return python().str_builder(text.data(), static_cast<int32_t>(text.size()));
}

ClrHandle insert_child(ClrObject* self, int32_t index, int32_t kind) {
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        size_t at = checked_index(tree().nodes[id], index, true);
        uint64_t child = make_node(kind);
        attach(id, child, at);
        return handle_of_node(child);
    });
}

// A new sibling just after (or before) the node.
template <size_t offset>
ClrHandle insert_beside(ClrObject* self, int32_t kind) {
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        uint64_t parent = tree().nodes[id].parent;
        if (!parent) engine::fail(engine::exception_types::kInvalidOperation, "The node has no parent to insert into.");
        const auto& siblings = tree().nodes[parent].children;
        size_t at = 0;
        while (siblings[at] != id) ++at;
        uint64_t sibling = make_node(kind);
        attach(parent, sibling, at + offset);
        return handle_of_node(sibling);
    });
}

ClrHandle child_at(ClrObject* self, int32_t index) {
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        return handle_of_node(tree().nodes[id].children[checked_index(tree().nodes[id], index, false)]);
    });
}

void remove_node(ClrObject* self) {
    on_node<int>(self, 0, [&](uint64_t id) {
        detach(id);
        return 0;
    });
}

void remove_all_children(ClrObject* self) {
    on_node<int>(self, 0, [&](uint64_t id) {
        for (uint64_t child : std::vector<uint64_t>(tree().nodes[id].children)) detach(child);
        return 0;
    });
}

ClrHandle create_node(int32_t kind, ClrHandle, ClrHandle parent) {
    return answer<ClrHandle>(nullptr, [&] {
        std::lock_guard<std::mutex> lock(tree().mutex);
        const ClrObject* owner = parent ? &node_argument(parent) : nullptr;
        if (owner) node_of(*owner);
        uint64_t id = make_node(kind);
        if (!owner) return owned_handle_to(id, tree().nodes[id].type_name);  // held by nothing yet
        attach(owner->id, id, tree().nodes[owner->id].children.size());
        return handle_of_node(id);
    });
}

ClrHandle parent_of(ClrObject* self) {
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) -> ClrHandle {
        uint64_t parent = tree().nodes[id].parent;
        return parent ? handle_of_node(parent) : nullptr;
    });
}

// A null parent takes the node out of the tree.
void set_parent(ClrObject* self, ClrHandle node) {
    on_node<int>(self, 0, [&](uint64_t id) {
        if (!node) {
            detach(id);
            return 0;
        }
        const ClrObject& parent = node_argument(node);
        node_of(parent);
        attach(parent.id, id, tree().nodes[parent.id].children.size());
        return 0;
    });
}

// A text box holds one equation paragraph, made on first read.
ClrHandle paragraph_at(ClrObject* box, int32_t index) {
    return answer<ClrHandle>(nullptr, [&] {
        if (index != 0)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The text box holds one equation paragraph. (Parameter 'index')");
        std::lock_guard<std::mutex> lock(tree().mutex);
        uint64_t& id = tree().paragraph_of[box->id];
        if (!id) {
            id = make_node(kParagraph);
            tie_identity(id, box->id);
        }
        return handle_of_node(id);
    });
}
ClrHandle first_paragraph(ClrObject* box) { return paragraph_at(box, 0); }

const std::vector<Behaviour> kEntries = {
    logged<api::Drawing::Equations::EquationNode::AddChild_000, add_child_of_kind>(),
    logged<api::Drawing::Equations::EquationNode::AddChild_001, add_child_node>(),
    logged<api::Drawing::Equations::EquationNode::RemoveChild_000, remove_child_node>(),
    logged<api::Drawing::Equations::EquationNode::RemoveChild_001, remove_child_at>(),
    logged<api::Drawing::Equations::EquationNode::ToLaTeX_000, rendered<false>>(),
    logged<api::Drawing::Equations::EquationNode::ToMathML_000, rendered<true>>(),
    logged<api::Drawing::Equations::EquationNode::InsertChild_000, insert_child>(),
    logged<api::Drawing::Equations::EquationNode::InsertAfter_000, insert_beside<1>>(),
    logged<api::Drawing::Equations::EquationNode::InsertBefore_000, insert_beside<0>>(),
    logged<api::Drawing::Equations::EquationNode::GetChild_000, child_at>(),
    logged<api::Drawing::Equations::EquationNode::Remove_000, remove_node>(),
    logged<api::Drawing::Equations::EquationNode::RemoveAllChildren_000, remove_all_children>(),
    logged<api::Drawing::Equations::EquationNode::CreateNode_000, create_node>(),
    logged<api::Drawing::Equations::EquationNode::get_ParentNode, parent_of>(),
    logged<api::Drawing::Equations::EquationNode::set_ParentNode, set_parent>(),
    logged<api::Drawing::TextBox::GetEquationParagraph_000, paragraph_at>(),
    logged<api::Drawing::TextBox::GetEquationParagraph_001, first_paragraph>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_release_hook(&forget_node);
    }
} g_registrar;

}  // namespace
