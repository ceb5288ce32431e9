// The ranges a workbook's sheet list makes from an address: a range of one
// of its sheets. Union ranges are refused: the stand-in keeps no area made
// of several ranges, and a union answering defaults would contradict the
// ranges it was made of.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kNoUnions = "The stand-in does not make union ranges.";

ClrHandle create_range(SheetsObject* sheets, const PyStringArg* address, int32_t sheet_index) {
    std::string text;
    if (!require_text(address, "address", text)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        engine::WorksheetPtr sheet = sheets->sheets().get(sheet_index);
        if (!sheet) engine::fail(engine::exception_types::kArgumentOutOfRange, "There is no sheet at index " + std::to_string(sheet_index) + ". (Parameter 'sheetIndex')");
        return new_handle(new RangeObject(sheets->book, engine::Range(sheet, text)));
    });
}

ClrHandle create_union_range(ClrObject*, const PyStringArg*, int32_t) {
    raise_exception(engine::exception_types::kNotSupported, kNoUnions);
    return nullptr;
}
ClrHandle union_ranges(ClrObject*, const VariantArg*) {
    raise_exception(engine::exception_types::kNotSupported, kNoUnions);
    return nullptr;
}

const std::vector<Behaviour> kEntries = {
    logged<api::WorksheetCollection::CreateRange_000, create_range>(),
    logged<api::WorksheetCollection::CreateUnionRange_000, create_union_range>(),
    logged<api::Range::UnionRanges_000, union_ranges>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
