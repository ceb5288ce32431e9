#include "printed_classes.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "behaviour.h"
#include "options_taken.h"

namespace standin {
namespace {

struct Classes {
    std::mutex mutex;
    std::multimap<std::string, std::pair<std::string, PageClass>> by_property;  // property: (type, class)
};
Classes& classes() {
    static auto* kept = new Classes;  // filled while the units load, read until exit
    return *kept;
}

bool holds_anything_away(uint64_t id, const std::string& type_name) {
    for (const SetValue& value : values_set(id))
        if (value.child ? holds_anything_away(value.child, value.child_type) : away_from_default(type_name, value))
            return true;
    return false;
}

}  // namespace

void register_page_class(const char* type_name, const char* property, int page) {
    std::lock_guard<std::mutex> lock(classes().mutex);
    classes().by_property.emplace(property, std::make_pair(std::string(type_name), static_cast<PageClass>(page)));
}

PageClass page_class(const std::string& type_name, const std::string& property) {
    std::lock_guard<std::mutex> lock(classes().mutex);
    const auto [first, last] = classes().by_property.equal_range(property);
    for (auto it = first; it != last; ++it)
        if (is_assignable(type_name, it->second.first)) return it->second.second;
    return PageClass::Unclassed;
}

std::string unprinted_setting(uint64_t id, const std::string& type_name, bool whole, bool blank) {
    for (const SetValue& value : values_set(id)) {
        const PageClass page = page_class(type_name, value.property);
        if (blank && page == PageClass::RefusedWithText) continue;
        const bool refused = page == PageClass::Refused || page == PageClass::RefusedWithText ||
                             (whole && page == PageClass::Unclassed && !value.child);
        if (value.child && !refused) {
            // A child a getter made (a style's font) is read as its own type.
            std::string inner = unprinted_setting(value.child, value.child_type, whole, blank);
            if (!inner.empty()) return inner;
            continue;
        }
        if (refused && (value.child ? holds_anything_away(value.child, value.child_type)
                                    : away_from_default(type_name, value)))
            return property_name(type_name, value.property);
    }
    return {};
}

std::string held_away(const std::string& setting) { return setting + " away from its default"; }

}  // namespace standin
