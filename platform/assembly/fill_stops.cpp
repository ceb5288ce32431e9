// The stops of a gradient fill: the collection holds real stops, so adding
// one makes a stop with the given position and opacity, and the searches and
// copies answer from the stops it holds, as .NET's List<T> does.
#include <algorithm>

#include "array_copy.h"
#include "engine_objects.h"
#include "generic_lists.h"

using namespace standin;

namespace {

constexpr const char* kStops = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_Gradient_A5009B1F";
constexpr const char* kStopType = "Zorvex.Velto.Drawing.GradientStop";

// Logs the call, then runs `operation` on the collection's stops; an
// exception on demand, a null handle or an engine error gives `fallback`.
template <class R, class Args, class F>
R on_stops(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    if (entered(kStops, member, self, args)) return fallback;
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return fallback;
    return answer<R>(fallback, [&] { return operation(*list); });
}

// The identity a search compares by: 0 for the null stop.
uint64_t identity_of(ClrHandle handle) {
    ClrObject* object = object_of(handle);
    return object ? object->id : 0;
}

std::vector<uint64_t> identities(const ElementList& list) {
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        ids.push_back(identity_of(element));
        if (element) free_handle(element);
    }
    return ids;
}

[[noreturn]] void out_of_range(const char* parameter) {
    engine::fail("System.ArgumentOutOfRangeException",
                 std::string("Index was out of range. (Parameter '") + parameter + "')");
}

// A new stop at the end of the list. Alpha is the opacity in 0..255; the
// stop keeps it as a transparency, 0 for opaque.
template <class Colour>
void add_stop(ElementList& list, double position, int32_t alpha, Colour&& keep_colour) {
    if (alpha < 0 || alpha > 255) out_of_range("alpha");
    ClrHandle stop = construct(kStopType);
    ClrObject* object = object_of(stop);
    set_double(object, "Position", position);
    set_double(object, "Transparency", 1.0 - alpha / 255.0);
    keep_colour(object);
    bool added = list.insert(list.count(), stop);
    free_handle(stop);
    if (!added) throw PythonErrorPending{};  // the list has raised
}

void add_vevad(ClrHandle self, double position, ClrHandle color, int32_t alpha) {
    on_stops("call_000_Add", self, [&] { return Shown{show_double(position), show_handle(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_child(stop, "VevadColor", color); });
                 return 0;
             });
}

void add_color(ClrHandle self, double position, const ShlColorObject* color, int32_t alpha) {
    on_stops("call_001_Add", self, [&] { return Shown{show_double(position), show(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_color(stop, "Color", color); });
                 return 0;
             });
}

void copy_to_000(ClrHandle self, const VariantArg* array) {
    on_stops("call_000_CopyTo", self, [&] { return Shown{show_collection(array)}; }, 0, [&](ElementList& list) {
        copy_into_array(array, list.count(), 0, 0, list.count(), [&](int32_t i) { return list.handle_at(i); });
        return 0;
    });
}

void copy_to_001(ClrHandle self, int32_t index, const VariantArg* array, int32_t array_index, int32_t count) {
    on_stops("call_001_CopyTo", self,
             [&] { return Shown{show_int(index), show_collection(array), show_int(array_index), show_int(count)}; }, 0,
             [&](ElementList& list) {
                 copy_into_array(array, list.count(), index, array_index, count,
                                 [&](int32_t i) { return list.handle_at(i); });
                 return 0;
             });
}

// Forward over [index, index + count).
int32_t search_forward(const ElementList& list, ClrHandle item, int32_t index, int32_t count) {
    std::vector<uint64_t> ids = identities(list);
    const int32_t size = static_cast<int32_t>(ids.size());
    if (index < 0 || index > size) out_of_range("index");
    if (count < 0 || index > size - count) out_of_range("count");
    auto begin = ids.begin() + index;
    auto found = std::find(begin, begin + count, identity_of(item));
    return found == begin + count ? -1 : static_cast<int32_t>(found - ids.begin());
}

// Backward over the `count` stops that end at `index`.
int32_t search_backward(const ElementList& list, ClrHandle item, int32_t index, int32_t count) {
    std::vector<uint64_t> ids = identities(list);
    const int32_t size = static_cast<int32_t>(ids.size());
    if (size == 0) return -1;
    if (index < 0 || index >= size) out_of_range("index");
    if (count < 0 || count > index + 1) out_of_range("count");
    for (int32_t i = index; i > index - count; --i)
        if (ids[size_t(i)] == identity_of(item)) return i;
    return -1;
}

int32_t index_of_000(ClrHandle self, ClrHandle item, int32_t index) {
    return on_stops("call_000_IndexOf", self, [&] { return Shown{show_handle(item), show_int(index)}; }, -1,
                    [&](ElementList& list) { return search_forward(list, item, index, list.count() - index); });
}
int32_t index_of_001(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
    return on_stops("call_001_IndexOf", self,
                    [&] { return Shown{show_handle(item), show_int(index), show_int(count)}; }, -1,
                    [&](ElementList& list) { return search_forward(list, item, index, count); });
}
int32_t last_index_of_000(ClrHandle self, ClrHandle item) {
    return on_stops("call_000_LastIndexOf", self, [&] { return Shown{show_handle(item)}; }, -1,
                    [&](ElementList& list) { return search_backward(list, item, list.count() - 1, list.count()); });
}
int32_t last_index_of_001(ClrHandle self, ClrHandle item, int32_t index) {
    return on_stops("call_001_LastIndexOf", self, [&] { return Shown{show_handle(item), show_int(index)}; }, -1,
                    [&](ElementList& list) { return search_backward(list, item, index, index + 1); });
}
int32_t last_index_of_002(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
    return on_stops("call_002_LastIndexOf", self,
                    [&] { return Shown{show_handle(item), show_int(index), show_int(count)}; }, -1,
                    [&](ElementList& list) { return search_backward(list, item, index, count); });
}

// Stops have no order of their own that the stand-in could search by.
int32_t binary_search(ClrHandle self, ClrHandle item) {
    return on_stops("call_000_BinarySearch", self, [&] { return Shown{show_handle(item)}; }, -1,
                    [&](ElementList&) -> int32_t {
                        engine::fail("System.InvalidOperationException",
                                     "The stand-in cannot compare gradient stops for a binary search.");
                    });
}

#define ZVX_ENTRY(member, fn) {kStops, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_Add", add_vevad),
    ZVX_ENTRY("call_001_Add", add_color),
    ZVX_ENTRY("call_000_CopyTo", copy_to_000),
    ZVX_ENTRY("call_001_CopyTo", copy_to_001),
    ZVX_ENTRY("call_000_IndexOf", index_of_000),
    ZVX_ENTRY("call_001_IndexOf", index_of_001),
    ZVX_ENTRY("call_000_LastIndexOf", last_index_of_000),
    ZVX_ENTRY("call_001_LastIndexOf", last_index_of_001),
    ZVX_ENTRY("call_002_LastIndexOf", last_index_of_002),
    ZVX_ENTRY("call_000_BinarySearch", binary_search),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
