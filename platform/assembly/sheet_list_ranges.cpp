// The ranges a workbook's sheet list makes from an address: a range of one
// of its sheets. Union ranges are refused: the stand-in keeps no area made
// of several ranges, and a union answering defaults would contradict the
// ranges it was made of.
#include "engine_objects.h"

using namespace standin;

namespace {

constexpr const char* kSheets = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workshee_6B0CD05F";
constexpr const char* kRange = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Range_64F7D7B5";
constexpr const char* kNoUnions = "The stand-in does not make union ranges.";

ClrHandle create_range(ClrHandle self, const PyStringArg* address, int32_t sheet_index) {
    if (announce(kSheets, "call_000_CreateRange", self, address, sheet_index)) return nullptr;
    SheetsObject* sheets = target<SheetsObject>(self);
    std::string text;
    if (!sheets || !require_text(address, "address", text)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        engine::WorksheetPtr sheet = sheets->sheets().get(sheet_index);
        if (!sheet) engine::fail(engine::exception_types::kArgumentOutOfRange, "There is no sheet at index " + std::to_string(sheet_index) + ". (Parameter 'sheetIndex')");
        return new_handle(new RangeObject(sheets->book, engine::Range(sheet, text)));
    });
}

ClrHandle create_union_range(ClrHandle self, const PyStringArg* address, int32_t sheet_index) {
    if (announce(kSheets, "call_000_CreateUnionRange", self, address, sheet_index)) return nullptr;
    if (require_object(self)) raise_exception(engine::exception_types::kNotSupported, kNoUnions);
    return nullptr;
}
ClrHandle union_ranges(ClrHandle self, const VariantArg* ranges) {
    if (announce(kRange, "call_000_UnionRanges", self, as_collection(ranges))) return nullptr;
    if (require_object(self)) raise_exception(engine::exception_types::kNotSupported, kNoUnions);
    return nullptr;
}

#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY(kSheets, "call_000_CreateRange", create_range),
    ZVX_ENTRY(kSheets, "call_000_CreateUnionRange", create_union_range),
    ZVX_ENTRY(kRange, "call_000_UnionRanges", union_ranges),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
