// The groups of a shape collection: a group holds its members in place of
// them, stands where they stand together, and gives them back where it
// stood when it is ungrouped. A sheet that holds a group is not copied.
// A member's group is the lists' one holder record: the group holds it
// apart from every list, so that no road puts it in one while it is there.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/admission.h"
#include "../generic/elements.h"
#include "../generic/lists.h"
#include "../root/cell_views.h"
#include "../root/sheet_collections.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_lists.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shapes = api::Drawing::ShapeCollection;
namespace D = api::Drawing;

struct Member {
    uint64_t id;
    std::string type_name;
};
// Each group's members, in its order. The collection a group stands in,
// and the group each member stands in, are the lists' own record of them
// (`holder_of`), whatever road took them there.
struct Groups {
    std::mutex mutex;
    std::map<uint64_t, std::vector<Member>> members;
};
Groups& groups() {
    static auto* g = new Groups;
    return *g;
}

}  // namespace

bool standin::holds_members(uint64_t group) {
    std::lock_guard<std::mutex> lock(groups().mutex);
    auto found = groups().members.find(group);
    return found != groups().members.end() && !found->second.empty();
}

namespace {

// A copied group would stand without its members, which the copies of a
// sheet's shapes do not take along: a sheet that holds one is not copied.
const char* uncopied_groups(const engine::Worksheet& source) {
    const uint64_t shapes = kept_sheet_collection<api::Worksheet::get_Shapes>(source.vevad());
    std::unique_ptr<ElementList> list = shapes ? element_list_of(shapes, Shapes::name) : nullptr;
    if (!list) return nullptr;
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list->count(); ++i) {
        const HeldHandle h = list->held_at(i);
        if (const ClrObject* shape = h ? peek_object(h.get()) : nullptr) ids.push_back(shape->id);
    }
    for (uint64_t id : ids)
        if (holds_members(id)) return "the grouped shapes";
    return nullptr;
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
        for (const Member& m : members) hold_apart(m.id, group->id, D::GroupShape::name);
        std::lock_guard<std::mutex> lock(groups().mutex);
        groups().members[group->id] = members;
        return true;
    });
    if (ok) return made;
    free_handle(made);
    return nullptr;
}

// The members go back where the group stood. Each comes into the list as a
// shape does by any road, so all of them meet the list's checks before the
// group lets the first go; each is in the list before the group leaves it,
// so that a group that nothing else keeps goes without them.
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
    for (const Member& m : members)
        with_object(m.id, m.type_name, [&](ClrObject& shape) { check_given_back(*list, owner.id, shape, group); });
    {
        std::lock_guard<std::mutex> lock(groups().mutex);
        groups().members.erase(group);
    }
    for (size_t k = 0; k < members.size(); ++k) {
        release_hold(members[k].id, group);
        ClrHandle h = handle_of(members[k].id, members[k].type_name);
        bool put = list->insert(at + 1 + static_cast<int32_t>(k), h);
        free_handle(h);
        if (!put) throw PythonErrorPending{};
        untie_identity(members[k].id, group);
    }
    with_object(group, D::GroupShape::name, [](ClrObject& g) { set_int(&g, kept<D::Shape::get_IsGroup>, 0); });
    list->erase(at);
}

// A member reads the group that holds it, none once it is out.
bool is_in_group(ClrObject* shape) { return group_of_shape(shape->id) != 0; }
ClrHandle group_of(ClrObject* shape) {
    const uint64_t group = group_of_shape(shape->id);
    return group ? handle_of(group, D::GroupShape::name) : nullptr;
}

// A group that goes lets its members go: one a script still holds stands
// in no group and may come into a list again.
void forget_group(uint64_t group) {
    std::vector<Member> members;
    {
        std::lock_guard<std::mutex> lock(groups().mutex);
        auto found = groups().members.find(group);
        if (found == groups().members.end()) return;
        members.swap(found->second);
        groups().members.erase(found);
    }
    for (const Member& m : members) release_hold(m.id, group);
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
        // A group another group holds stands in no collection of its own.
        const uint64_t collection = group_of_shape(g->id) ? 0 : holder_of(g->id);
        if (!collection) engine::fail(engine::exception_types::kInvalidOperation, "The group belongs to no collection.");
        with_object(collection, holder_type(g->id), [&](ClrObject& o) { ungroup_in(o, g->id); });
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

const std::vector<Behaviour> kEntries = {
    override<Shapes::Group_000>(group_shapes),
    logged<Shapes::Ungroup_000, ungroup_shapes>(),
    logged<D::GroupShape::Ungroup_000, group_ungroup>(),
    logged<D::GroupShape::btp_SqGetItem, group_item, 1>(),
    logged<D::GroupShape::GetGroupedShapes_000, grouped_shapes>(),
    logged<D::Shape::get_IsInGroup, is_in_group>(),
    logged<D::Shape::get_Group, group_of>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_sheet_copier({&uncopied_groups, nullptr});
        add_release_hook(&forget_group);
    }
} g_registrar;

}  // namespace

namespace standin {

uint64_t group_of_shape(uint64_t shape) {
    return holder_of_type(shape, D::GroupShape::name);
}

std::vector<ShapeIdentity> group_members_of(uint64_t group) {
    std::vector<ShapeIdentity> out;
    std::lock_guard<std::mutex> lock(groups().mutex);
    auto found = groups().members.find(group);
    if (found != groups().members.end())
        for (const Member& m : found->second) out.emplace_back(m.id, m.type_name);
    return out;
}

}  // namespace standin
