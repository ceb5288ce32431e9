// The list of values of a multiple-value filter: a collection base over the
// values added to it, as strings by its own Add or as any value through the
// list members.
#include <memory>
#include <vector>

#include "../core/logged.h"
#include "../core/behaviour.h"
#include "../adapter/engine_objects.h"
#include "../interop/collections.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kTypeName = api::MultipleFilterCollection::name;
constexpr int32_t kStringKind = 3;  // the variant kind of a str
constexpr int32_t kNullKind = 0;

ClrHandle make_values() {
    return new_handle(new InteropCollection(kTypeName, kEnumerable | kCollection | kList | kCollectionBase,
                                            std::make_shared<std::vector<Element>>()));
}

// A null filter value is kept as a null element, as a None put in by the
// list members is.
void add_value(ClrObject* object, const PyStringArg* filter) {
    auto* values = dynamic_cast<InteropCollection*>(object);
    if (!values) {
        raise_exception(engine::exception_types::kInvalidCast, "The object is no filter value list.");
        return;
    }
    std::optional<std::string> text = text_of(filter);
    Element value;
    value.kind = text ? kStringKind : kNullKind;
    value.py = text ? make_py_string(*text) : none();
    if (!value.py) return;
    values->items->push_back(value);
}

const std::vector<Behaviour> kEntries = {
    logged<api::MultipleFilterCollection::ctor_000, make_values>(),
    logged<api::MultipleFilterCollection::Add_000, add_value>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
