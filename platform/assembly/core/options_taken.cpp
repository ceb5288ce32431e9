#include "options_taken.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "../../engine/errors.h"
#include "behaviour.h"

namespace standin {
namespace {

struct Initial {
    std::string type;
    double value;
    bool constructed;  // set by the type's constructor, over what its getter reads unset
};
struct Initials {
    std::mutex mutex;
    std::multimap<std::string, Initial> by_property;
};
Initials& initials() {
    static Initials* kept = new Initials;  // filled while the units load, read until exit
    return *kept;
}

bool honoured(const TakenOptions& taken, const std::string& property) {
    return std::find(taken.honoured.begin(), taken.honoured.end(), property) != taken.honoured.end();
}

bool values_taken(uint64_t id, const std::string& type, const TakenOptions& taken) {
    for (const SetValue& value : values_set(id)) {
        if (honoured(taken, value.property)) continue;
        if (value.child) {
            if (!values_taken(value.child, value.child_type, taken)) return false;
            continue;
        }
        if (!away_from_default(type, value)) continue;
        const std::string message = "The stand-in's " + taken.member + " does not do " +
                                    property_name(type, value.property) + " away from its default.";
        raise_exception(engine::exception_types::kNotSupported, message.c_str());
        return false;
    }
    return true;
}

}  // namespace

// A number is kept as an integer or as a real, whichever its kind keeps;
// the other part stays zero.
std::string property_name(const std::string& type, const std::string& property) {
    return type.substr(type.rfind('.') + 1) + "." + property;
}

bool away_from_default(const std::string& type, const SetValue& value) {
    if (!value.number) return true;
    const double set = value.integer != 0 ? static_cast<double>(value.integer) : value.real;
    return set != initial_value(type, value.property);
}

void register_initial(const char* type_name, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(initials().mutex);
    initials().by_property.emplace(property, Initial{type_name, initial, false});
}

void register_constructed(const char* type_name, const char* property, double value) {
    std::lock_guard<std::mutex> lock(initials().mutex);
    initials().by_property.emplace(property, Initial{type_name, value, true});
}

double initial_value(const std::string& type_name, const std::string& property) {
    std::lock_guard<std::mutex> lock(initials().mutex);
    // The most derived type's initial (a family's constructor sets its
    // own), and of one type what its constructor set.
    const Initial* best = nullptr;
    const auto [first, last] = initials().by_property.equal_range(property);
    for (auto it = first; it != last; ++it) {
        const Initial& one = it->second;
        if (!is_assignable(type_name, one.type)) continue;
        const bool same = best && one.type == best->type;
        if (!best || (same ? one.constructed : is_assignable(one.type, best->type))) best = &one;
    }
    return best ? best->value : 0;
}

namespace {
struct Declared {
    std::mutex mutex;
    std::map<std::string, const TakenOptions*> by_entry;
};
Declared& declared() {
    static Declared* kept = new Declared;  // filled while the units load, read until exit
    return *kept;
}
}  // namespace

void note_declared(const std::string& entry, const TakenOptions* taken) {
    std::lock_guard<std::mutex> lock(declared().mutex);
    declared().by_entry[entry] = taken;
}

bool options_taken(ClrHandle options, const TakenOptions& taken) {
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    return !object || values_taken(object->id, object->type_name, taken);
}

}  // namespace standin

// Each entry point whose options were declared or held so far, with the
// properties its behaviour honours: {"delegate class.member": [names]}.
extern "C" __attribute__((visibility("default"))) const char* standin_declared_options() {
    static std::string text;
    std::lock_guard<std::mutex> lock(standin::declared().mutex);
    text = "{";
    for (const auto& [entry, taken] : standin::declared().by_entry) {
        text += (text.size() > 1 ? ", \"" : "\"") + entry + "\": [";
        for (size_t i = 0; i < taken->honoured.size(); ++i) text += (i ? ", \"" : "\"") + taken->honoured[i] + "\"";
        text += "]";
    }
    text += "}";
    return text.c_str();
}
