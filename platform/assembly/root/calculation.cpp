// Calculation as the stand-in can show it. The linked data sources of
// calculation options are read during a later calculation, long after the
// setter returned, so a Python list or sequence handed over is held by a
// reference of its own (the module only lends it for the call) and released
// when it is replaced. The stand-in keeps the sources of an options object
// while the options live, as .NET does, and lets go of them with it.
#include <map>
#include <mutex>
#include <string>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../interop/python_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {


struct Sources {
    ClrPyObject python = nullptr;  // owned
    uint64_t array = 0;            // identity of a .NET array
    std::string array_type;
};

struct Held {
    std::mutex mutex;
    std::map<uint64_t, Sources> by_options;  // the options object's identity
};
// Never destroyed: options may be released from exit-time destructors.
Held& held_sources() {
    static auto* held = new Held;
    return *held;
}

// The sources the options held until now, taken out of the store, so that
// their Python reference is let go outside the lock.
Sources take_sources(uint64_t options) {
    Held& h = held_sources();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto found = h.by_options.find(options);
    if (found == h.by_options.end()) return {};
    Sources taken = found->second;
    h.by_options.erase(found);
    return taken;
}

void release(const Sources& held) {
    if (held.python) python().obj_api->xdec_ref(held.python);
}

void set_sources(ClrObject* object, const VariantArg* value) {
    Sources next;
    if (value && (value->kind == 2 || value->kind == 3) && value->value) {
        next.python = value->value;
        python().obj_api->xinc_ref(next.python);
    } else if (value && value->kind == 0 && value->value) {
        if (ClrObject* array = object_of(value->value)) next.array = array->id, next.array_type = array->type_name;
    }
    const Sources replaced = take_sources(object->id);
    {
        Held& h = held_sources();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.by_options[object->id] = next;
    }
    release(replaced);
}

// Reading a Python sequence back as a Workbook array needs the element
// readers of the typed containers, which the stand-in does not have yet.
ClrHandle get_sources(ClrObject* object) {
    Sources held;
    {
        Held& h = held_sources();
        std::lock_guard<std::mutex> lock(h.mutex);
        auto found = h.by_options.find(object->id);
        if (found != h.by_options.end()) held = found->second;
    }
    if (held.python) {
        raise_exception(engine::exception_types::kNotSupported,
                        "The stand-in cannot read a Python sequence back as an array of workbooks.");
        return nullptr;
    }
    return held.array ? handle_to(held.array, held.array_type) : nullptr;
}

void forget_sources(uint64_t options) { release(take_sources(options)); }

// ---- the monitor of circular references -------------------------------------------
// .NET walks the enumerator of the circular cells it is handed; a Python
// iterator is advanced through the iterator callback to its end, and the
// monitor answers whether there was any cell at all. A failing iterator
// leaves its Python error pending, which fails the call.
bool on_circular(ClrObject*, const VariantArg* cells) {
    if (!cells || cells->kind != 2 || !cells->value) {
        raise_exception(engine::exception_types::kNotSupported, "The stand-in walks only Python iterators.");
        return false;
    }
    bool any = false;
    for (;;) {
        VariantArg record = {0, 0, nullptr};
        ClrPyObject item = nullptr;
        int32_t status = iter_next()(cells->value, &item, &record);
        if (status != 0) return status == 1 && any;
        any = true;
        py_decref(item);
    }
}

const std::vector<Behaviour> kEntries = {
    logged<api::CalculationOptions::set_LinkedDataSources, set_sources>(),
    logged<api::CalculationOptions::get_LinkedDataSources, get_sources>(),
    logged<api::AbstractCalculationMonitor::OnCircular_000, on_circular>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_release_hook(&forget_sources);
    }
} g_registrar;

}  // namespace
