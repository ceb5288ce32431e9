#include "boxed_values.h"

#include "../adapter/engine_objects.h"

namespace standin {

void set_boxed(const ClrObject* object, const char* property, const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    if (area) set_record(object, property, &*area, sizeof *area);
}

bool boxed_kept(const ClrObject* object, const char* property) {
    return record_kept(object, property, sizeof(engine::CellArea));
}

ClrHandle get_boxed(const ClrObject* object, const char* property) {
    engine::CellArea area;
    if (!boxed_kept(object, property)) return nullptr;
    get_record(object, property, &area, sizeof area);
    return new_handle(new CellAreaObject(area));
}

}  // namespace standin
