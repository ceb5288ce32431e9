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
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_drawing_equations.h"

using namespace standin;

namespace {

constexpr const char* kNode = api::Drawing::Equations::EquationNode::delegate;
constexpr const char* kTextBox = api::Drawing::TextBox::delegate;
constexpr const char* kNodeType = api::Drawing::Equations::EquationNode::name;
const std::string kNamespace = "Zorvex.Velto.Drawing.Equations.";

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
    if (kind >= 100 && kind <= 108) return "EquationComponentNode";
    if (kind >= 207 && kind <= 210) return "SubSupEquationNode";
    switch (kind) {
        case 0: return "UnknowEquationNode";
        case kText: return "TextRunEquationNode";
        case kParagraph: return "EquationNodeParagraph";
        case 201: return "MathematicalEquationNode";
        case kFraction: return "FractionEquationNode";
        case 203: return "FunctionEquationNode";
        case 204: return "DelimiterEquationNode";
        case 205: return "NaryEquationNode";
        case kRadical: return "RadicalEquationNode";
        case 211: return "AccentEquationNode";
        case 212: return "BarEquationNode";
        case 213: return "BorderBoxEquationNode";
        case 214: return "BoxEquationNode";
        case 215: return "GroupCharacterEquationNode";
        case 216: return "MatrixEquationNode";
        case 217:
        case 218: return "LimLowUppEquationNode";
        case 317: return "ArrayEquationNode";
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
    if (!name) engine::fail("System.ArgumentOutOfRangeException", "Not a kind of equation node: " + std::to_string(kind) + ".");
    std::string type_name = kNamespace + name;
    uint64_t id = new_identity(type_name);
    store_int(id, "EquationType", kind);
    store_int(id, "Type", kEquationTextNode);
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
    if (!handle) engine::fail("System.ArgumentNullException", "Value cannot be null. (Parameter 'node')");
    if (!object) engine::fail("System.ObjectDisposedException", "The node's handle is not live.");
    if (!is_assignable(object->type_name, kNodeType))
        engine::fail("System.InvalidCastException", "A " + object->type_name + " is no equation node.");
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

// Puts `child` at `position` among the children of `parent`, taking it from
// where it was; a node cannot come to hold itself or one of its ancestors.
void attach(uint64_t parent, uint64_t child, size_t position) {
    for (uint64_t up = parent; up; up = tree().nodes[up].parent)
        if (up == child) engine::fail("System.ArgumentException", "A node cannot hold itself or one of its ancestors.");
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
        engine::fail("System.ArgumentOutOfRangeException",
                     "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
    return size_t(index);
}

// ---- rendering ---------------------------------------------------------------------
std::u16string u(const char* text) { return to_utf16(text); }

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

std::u16string render(uint64_t id, bool mathml) {
    const Node node = tree().nodes[id];
    std::vector<std::u16string> parts;
    for (uint64_t child : node.children) parts.push_back(render(child, mathml));
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : (mathml ? u"<mrow/>" : u""); };
    std::u16string all;
    for (const auto& p : parts) all += p;
    int32_t kind = static_cast<int32_t>(stored_int(id, "EquationType"));
    if (kind == kText) {
        std::u16string text = stored_text(id, "Text").value_or(u"");
        return mathml ? u"<mi>" + escaped(text) + u"</mi>" : text;
    }
    if (mathml) {
        switch (kind) {
            case kParagraph: return u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + all + u"</math>";
            case kFraction: return u"<mfrac>" + part(0) + part(1) + u"</mfrac>";
            case kRadical: return u"<msqrt>" + all + u"</msqrt>";
            case kSuperscript: return u"<msup>" + part(0) + part(1) + u"</msup>";
            case kSubscript: return u"<msub>" + part(0) + part(1) + u"</msub>";
            default: return u"<mrow>" + all + u"</mrow>";
        }
    }
    switch (kind) {
        case kFraction: return u("\\frac{") + part(0) + u"}{" + part(1) + u"}";
        case kRadical: return u("\\sqrt{") + all + u"}";
        case kSuperscript: return u"{" + part(0) + u"}^{" + part(1) + u"}";
        case kSubscript: return u"{" + part(0) + u"}_{" + part(1) + u"}";
        default: return all;
    }
}

// ---- the entry points ----------------------------------------------------------------
// Runs `f` on the node behind `self` under the tree's lock.
template <class R, class F>
R on_node(ClrHandle self, R fallback, F&& f) {
    ClrObject* object = require_object(self);
    if (!object) return fallback;
    return answer<R>(fallback, [&] {
        std::lock_guard<std::mutex> lock(tree().mutex);
        node_of(*object);
        return f(object->id);
    });
}

ClrHandle add_child_of_kind(ClrHandle self, int32_t kind) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::AddChild_000::member, self, kind)) return nullptr;
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        uint64_t child = make_node(kind);
        attach(id, child, tree().nodes[id].children.size());
        return handle_of_node(child);
    });
}

void add_child_node(ClrHandle self, ClrHandle node) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::AddChild_001::member, self, node)) return;
    on_node<int>(self, 0, [&](uint64_t id) {
        const ClrObject& child = node_argument(node);
        node_of(child);
        attach(id, child.id, tree().nodes[id].children.size());
        return 0;
    });
}

void remove_child_node(ClrHandle self, ClrHandle node) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::RemoveChild_000::member, self, node)) return;
    on_node<int>(self, 0, [&](uint64_t id) {
        const ClrObject& child = node_argument(node);
        if (node_of(child).parent != id) engine::fail("System.ArgumentException", "The node is not a child of this node.");
        detach(child.id);
        return 0;
    });
}

void remove_child_at(ClrHandle self, int32_t index) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::RemoveChild_001::member, self, index)) return;
    on_node<int>(self, 0, [&](uint64_t id) {
        detach(tree().nodes[id].children[checked_index(tree().nodes[id], index, false)]);
        return 0;
    });
}

ClrPyObject rendered(ClrHandle self, const char* member, bool mathml) {
    if (announce(kNode, member, self)) return nullptr;
    std::u16string text;
    bool ok = on_node<bool>(self, false, [&](uint64_t id) {
        text = render(id, mathml);
        return true;
    });
    if (!ok) return nullptr;
    return python().str_builder(text.data(), static_cast<int32_t>(text.size()));
}
ClrPyObject to_latex(ClrHandle self) { return rendered(self, api::Drawing::Equations::EquationNode::ToLaTeX_000::member, false); }
ClrPyObject to_mathml(ClrHandle self) { return rendered(self, api::Drawing::Equations::EquationNode::ToMathML_000::member, true); }

ClrHandle insert_child(ClrHandle self, int32_t index, int32_t kind) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::InsertChild_000::member, self, index, kind)) return nullptr;
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        size_t at = checked_index(tree().nodes[id], index, true);
        uint64_t child = make_node(kind);
        attach(id, child, at);
        return handle_of_node(child);
    });
}

// A new sibling just after (or before) the node.
ClrHandle insert_beside(ClrHandle self, int32_t kind, const char* member, size_t offset) {
    if (announce(kNode, member, self, kind)) return nullptr;
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        uint64_t parent = tree().nodes[id].parent;
        if (!parent) engine::fail("System.InvalidOperationException", "The node has no parent to insert into.");
        const auto& siblings = tree().nodes[parent].children;
        size_t at = 0;
        while (siblings[at] != id) ++at;
        uint64_t sibling = make_node(kind);
        attach(parent, sibling, at + offset);
        return handle_of_node(sibling);
    });
}
ClrHandle insert_after(ClrHandle self, int32_t kind) { return insert_beside(self, kind, api::Drawing::Equations::EquationNode::InsertAfter_000::member, 1); }
ClrHandle insert_before(ClrHandle self, int32_t kind) { return insert_beside(self, kind, api::Drawing::Equations::EquationNode::InsertBefore_000::member, 0); }

ClrHandle child_at(ClrHandle self, int32_t index) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::GetChild_000::member, self, index)) return nullptr;
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) {
        return handle_of_node(tree().nodes[id].children[checked_index(tree().nodes[id], index, false)]);
    });
}

void remove_node(ClrHandle self) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::Remove_000::member, self)) return;
    on_node<int>(self, 0, [&](uint64_t id) {
        detach(id);
        return 0;
    });
}

void remove_all_children(ClrHandle self) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::RemoveAllChildren_000::member, self)) return;
    on_node<int>(self, 0, [&](uint64_t id) {
        for (uint64_t child : std::vector<uint64_t>(tree().nodes[id].children)) detach(child);
        return 0;
    });
}

ClrHandle create_node(int32_t kind, ClrHandle workbook, ClrHandle parent) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::CreateNode_000::member, kind, workbook, parent)) return nullptr;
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

ClrHandle parent_of(ClrHandle self) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::get_ParentNode::member, self)) return nullptr;
    return on_node<ClrHandle>(self, nullptr, [&](uint64_t id) -> ClrHandle {
        uint64_t parent = tree().nodes[id].parent;
        return parent ? handle_of_node(parent) : nullptr;
    });
}

// A null parent takes the node out of the tree.
void set_parent(ClrHandle self, ClrHandle node) {
    if (announce(kNode, api::Drawing::Equations::EquationNode::set_ParentNode::member, self, node)) return;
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
ClrHandle paragraph_of(ClrHandle self, int32_t index, const char* member, bool indexed) {
    if (indexed ? announce(kTextBox, member, self, index) : announce(kTextBox, member, self)) return nullptr;
    ClrObject* box = require_object(self);
    if (!box) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        if (index != 0)
            engine::fail("System.ArgumentOutOfRangeException", "The text box holds one equation paragraph. (Parameter 'index')");
        std::lock_guard<std::mutex> lock(tree().mutex);
        uint64_t& id = tree().paragraph_of[box->id];
        if (!id) {
            id = make_node(kParagraph);
            tie_identity(id, box->id);
        }
        return handle_of_node(id);
    });
}
ClrHandle paragraph_at(ClrHandle self, int32_t index) {
    return paragraph_of(self, index, api::Drawing::TextBox::GetEquationParagraph_000::member, true);
}
ClrHandle first_paragraph(ClrHandle self) { return paragraph_of(self, 0, api::Drawing::TextBox::GetEquationParagraph_001::member, false); }

const Behaviour kEntries[] = {
    override<api::Drawing::Equations::EquationNode::AddChild_000>(add_child_of_kind),
    override<api::Drawing::Equations::EquationNode::AddChild_001>(add_child_node),
    override<api::Drawing::Equations::EquationNode::RemoveChild_000>(remove_child_node),
    override<api::Drawing::Equations::EquationNode::RemoveChild_001>(remove_child_at),
    override<api::Drawing::Equations::EquationNode::ToLaTeX_000>(to_latex),
    override<api::Drawing::Equations::EquationNode::ToMathML_000>(to_mathml),
    override<api::Drawing::Equations::EquationNode::InsertChild_000>(insert_child),
    override<api::Drawing::Equations::EquationNode::InsertAfter_000>(insert_after),
    override<api::Drawing::Equations::EquationNode::InsertBefore_000>(insert_before),
    override<api::Drawing::Equations::EquationNode::GetChild_000>(child_at),
    override<api::Drawing::Equations::EquationNode::Remove_000>(remove_node),
    override<api::Drawing::Equations::EquationNode::RemoveAllChildren_000>(remove_all_children),
    override<api::Drawing::Equations::EquationNode::CreateNode_000>(create_node),
    override<api::Drawing::Equations::EquationNode::get_ParentNode>(parent_of),
    override<api::Drawing::Equations::EquationNode::set_ParentNode>(set_parent),
    override<api::Drawing::TextBox::GetEquationParagraph_000>(paragraph_at),
    override<api::Drawing::TextBox::GetEquationParagraph_001>(first_paragraph),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]);
        add_release_hook(&forget_node);
    }
} g_registrar;

}  // namespace
