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
};
struct Initials {
    std::mutex mutex;
    std::multimap<std::string, Initial> by_property;
};
Initials& initials() {
    static Initials* kept = new Initials;  // filled while the units load, read until exit
    return *kept;
}

// A number is kept as an integer or as a real, whichever its kind keeps;
// the other part stays zero.
bool away_from_default(const std::string& type, const SetValue& value) {
    if (!value.number) return true;
    const double set = value.integer != 0 ? static_cast<double>(value.integer) : value.real;
    return set != initial_value(type, value.property);
}

}  // namespace

void register_initial(const char* type_name, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(initials().mutex);
    initials().by_property.emplace(property, Initial{type_name, initial});
}

double initial_value(const std::string& type_name, const std::string& property) {
    std::lock_guard<std::mutex> lock(initials().mutex);
    const auto [first, last] = initials().by_property.equal_range(property);
    for (auto it = first; it != last; ++it)
        if (is_assignable(type_name, it->second.type)) return it->second.value;
    return 0;
}

bool options_taken(ClrHandle options, const TakenOptions& taken) {
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    if (!object) return true;
    for (const SetValue& value : values_set(object->id)) {
        const auto& honoured = taken.honoured;
        if (std::find(honoured.begin(), honoured.end(), value.property) != honoured.end()) continue;
        if (!away_from_default(object->type_name, value)) continue;
        const std::string& type = object->type_name;
        const std::string message = std::string("The stand-in's ") + taken.member + " does not do " +
                                    type.substr(type.rfind('.') + 1) + "." + value.property + " away from its default.";
        raise_exception(engine::exception_types::kNotSupported, message.c_str());
        return false;
    }
    return true;
}

}  // namespace standin
