// The collections a sheet hands out that stand for the engine's sheet, not
// for the handle the module holds: one identity per sheet and getter,
// however often the sheet is read, going with the sheet and copied with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../engine/views.h"
#include "../../engine/workbook.h"
#include "../core/behaviour.h"
#include "../binding/standin.h"

namespace standin {

// A sheet getter as its collection is kept: under the getter's member, and
// apart from the sheet's settings under the property's name. Taken from the
// getter's key, so that a renamed getter fails to compile here.
struct SheetGetter {
    const char* member;
    const char* property;
};
template <class Getter>
constexpr SheetGetter getter_of = {Getter::member, Getter::net_name};

// The collection `made` that the sheet getter of `self` gave, with the one
// identity it keeps per engine sheet however often the sheet is read.
ClrHandle kept_per_sheet(SheetGetter getter, ClrHandle self, ClrHandle made);
// The generated sheet getter of that key, its collection kept so.
template <class Key>
ClrHandle per_sheet(ClrHandle self) {
    return kept_per_sheet(getter_of<Key>, self, generated<Key>()(self));
}
// The identity that collection has or will have, without reading it; 0 when
// self is no sheet. type_name: the collection's .NET type.
uint64_t per_sheet_id(SheetGetter getter, ClrHandle self, const char* type_name);
template <class Getter>
uint64_t per_sheet_id(ClrHandle self, const char* type_name) {
    return per_sheet_id(getter_of<Getter>, self, type_name);
}

// The same for an engine sheet, whether or not a handle to it was read.
uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, SheetGetter getter, const char* type_name);
template <class Getter>
uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, const char* type_name) {
    return sheet_collection_id(sheet, getter_of<Getter>, type_name);
}
// The identity that collection of the sheet of that grid has, or 0 while it
// has none; `member`: the getter's member.
uint64_t kept_sheet_collection(const engine::Vevad& grid, const char* member);
template <class Getter>
uint64_t kept_sheet_collection(const engine::Vevad& grid) {
    return kept_sheet_collection(grid, Getter::member);
}

// The properties of a sheet whose collections are kept per sheet as above
// ("Validations"): their copies are made apart from the sheet's settings.
std::vector<std::string> sheet_collection_properties(const engine::Worksheet& sheet);

// How many elements the collection a sheet hands out through the getter
// `Getter` holds (one kept per sheet under the getter's member, or a child of
// its settings under the property's name); 0 while it has none.
int32_t sheet_elements(const engine::Worksheet& sheet, const char* member, const char* property, const char* type_name);
template <class Getter>
int32_t sheet_elements(const engine::Worksheet& sheet, const char* type_name) {
    return sheet_elements(sheet, Getter::member, Getter::net_name, type_name);
}

// Each element of that collection taken out through its list, last first,
// so that the family's membership hooks are told of each; nothing while it
// has none. Throws PythonErrorPending when the list refused (it has raised).
void empty_sheet_elements(const engine::Worksheet& sheet, const char* member, const char* property, const char* type_name);
template <class Getter>
void empty_sheet_elements(const engine::Worksheet& sheet, const char* type_name) {
    empty_sheet_elements(sheet, Getter::member, Getter::net_name, type_name);
}

// The sheet whose collection of that getter has this identity (null for any
// other), and the collections of that getter of the live sheets.
engine::WorksheetPtr sheet_of_collection(const char* member, uint64_t collection);
std::vector<uint64_t> live_sheet_collections(const char* member);
template <class Getter>
engine::WorksheetPtr sheet_of_collection(uint64_t collection) {
    return sheet_of_collection(Getter::member, collection);
}
template <class Getter>
std::vector<uint64_t> live_sheet_collections() {
    return live_sheet_collections(Getter::member);
}

}  // namespace standin
