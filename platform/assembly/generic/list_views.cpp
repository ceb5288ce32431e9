// How any object is seen as a list of elements: the adapters of the engine's
// collections first, then the plain lists; and the ways the behaviours add
// elements to whichever list that is.
#include "../../engine/listeners.h"
#include "../binding/binding.h"
#include "lists.h"

namespace standin {

namespace {

// Filled by static registrars.
engine::Listeners<ElementListAdapter> g_adapters;

}  // namespace

void register_element_list_adapter(ElementListAdapter adapter) { g_adapters.add(adapter); }

std::unique_ptr<ElementList> element_list_view(ClrObject* object) {
    if (!object) return nullptr;
    for (ElementListAdapter adapter : g_adapters)
        if (auto list = adapter(object)) return list;
    return plain_list_of(object);
}

std::unique_ptr<ElementList> element_list_of(ClrObject* collection) { return element_list_view(collection); }

std::unique_ptr<ElementList> element_list_of(ClrHandle handle) {
    ClrObject* object = require_object(handle);
    if (!object) return nullptr;
    std::unique_ptr<ElementList> list = element_list_view(object);
    if (!list) raise_exception(engine::exception_types::kInvalidCast, "The object is no typed collection.");
    return list;
}

std::unique_ptr<ElementList> element_list_of(uint64_t id, const char* type) {
    if (!id) return nullptr;
    ClrHandle collection = handle_to(id, type);
    std::unique_ptr<ElementList> list = element_list_of(object_of(collection));
    free_handle(collection);
    return list;
}

int32_t append_new_element(ClrHandle self, const char* element_type, const std::function<void(ClrObject&)>& fill) {
    ClrObject* object = require_object(self);
    if (!object) return 0;
    return answer(0, [&] {
        auto list = element_list_of(object);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        return append_constructed(*list, element_type, [&](ClrObject* made) { fill(*made); });
    });
}

// A new element that the list refused, or whose fill failed, leaves nothing
// behind: what was stored on it goes with it.
int32_t append_constructed(ElementList& list, const std::string& type, const std::function<void(ClrObject*)>& fill) {
    ClrHandle element = construct(type);
    const uint64_t id = object_of(element)->id;
    bool put = false;
    int32_t at = 0;
    try {
        fill(object_of(element));
        at = list.count();
        put = list.insert(at, element);
    } catch (...) {
        free_handle(element);
        release_identity(id);
        throw;
    }
    free_handle(element);
    if (!put) {
        release_identity(id);
        throw PythonErrorPending{};
    }
    return at;
}

int32_t append_identity(ElementList& list, uint64_t id, const std::string& type) {
    ClrHandle element = handle_to(id, type);
    int32_t at = list.count();
    bool put = list.insert(at, element);
    free_handle(element);
    if (!put) throw PythonErrorPending{};
    return at;
}

int32_t append_new_identity(ElementList& list, uint64_t id, const std::string& type) {
    try {
        return append_identity(list, id, type);
    } catch (...) {
        release_identity(id);
        throw;
    }
}

void empty_list(ElementList& list) {
    while (list.count())
        if (!list.erase(list.count() - 1)) throw PythonErrorPending{};
}

}  // namespace standin
