// The control API the tests reach the typed lists through: making a plain
// collection with elements, reading what a list holds, and the facades'
// switch.
#include <string>

#include "../binding/binding.h"
#include "admission.h"
#include "list_switches.h"
#include "plain_lists.h"

using namespace standin;

// A new collection of a described kind holding `count` fresh elements; null
// for a type that is no described collection without an engine behind it.
extern "C" __attribute__((visibility("default"))) ClrHandle standin_new_element_list(const char* collection_type,
                                                                                      int32_t count) {
    auto* list = new ClrObject(collection_type);
    PlainStore* store = store_of(list);
    if (!store) {
        delete list;
        return nullptr;
    }
    const bool admitting = admits(store->kind.collection_type);
    for (int32_t i = 0; i < count; ++i) {
        ClrObject element(store->kind.element_type);
        store->items.push_back(PlainElement{element.id, store->kind.element_type});
        store->index.added(element.id);
        tie_identity(element.id, list->id);
        if (admitting) hold(element.id, list->id, store->kind.collection_type);
    }
    return owned_handle(list);
}

// The identities of a collection's elements, 0 for a null one, as JSON; the
// text stays valid until the next call.
extern "C" __attribute__((visibility("default"))) const char* standin_list_ids(ClrHandle handle) {
    static std::string text;
    text = "[";
    std::unique_ptr<ElementList> list = element_list_of(handle);
    for (int32_t i = 0; list && i < list->count(); ++i) {
        ClrHandle element = list->handle_at(i);
        text += (i ? "," : "") + std::to_string(element ? object_of(element)->id : 0);
        if (element) free_handle(element);
    }
    return (text += "]").c_str();
}

extern "C" __attribute__((visibility("default"))) uint64_t standin_object_id(ClrHandle handle) {
    ClrObject* object = object_of(handle);
    return object ? object->id : 0;
}

// The declared rules of the lists, as JSON; the text stays valid until the next call.
extern "C" __attribute__((visibility("default"))) const char* standin_list_rules() {
    static std::string text;
    text = list_rules_text();
    return text.c_str();
}

extern "C" __attribute__((visibility("default"))) void standin_set_bulk_done(int32_t done) { set_bulk_done(done != 0); }
