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

// The collection `made` that the sheet getter `member` of `self` gave, with
// the one identity it keeps per engine sheet however often the sheet is read.
ClrHandle kept_per_sheet(const char* member, ClrHandle self, ClrHandle made);
// The generated sheet getter of that key, its collection kept so.
template <class Key>
ClrHandle per_sheet(ClrHandle self) {
    return kept_per_sheet(Key::member, self, generated<Key>()(self));
}
// The identity that collection has or will have, without reading it; 0 when
// self is no sheet. type_name: the collection's .NET type.
uint64_t per_sheet_id(const char* member, ClrHandle self, const char* type_name);

// The same for an engine sheet, whether or not a handle to it was read.
uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, const char* member, const char* type_name);
// The identity that collection of the sheet of that grid has, or 0 while it
// has none.
uint64_t kept_sheet_collection(const engine::Vevad& grid, const char* member);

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

// The sheet whose collection of that getter has this identity (null for any
// other), and the collections of that getter of the live sheets.
engine::WorksheetPtr sheet_of_collection(const char* member, uint64_t collection);
std::vector<uint64_t> live_sheet_collections(const char* member);

}  // namespace standin
