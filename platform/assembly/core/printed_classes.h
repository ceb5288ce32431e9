// How a printed page reads what a script set on the objects it prints
// (api/generic/properties.tab's page classes, which the generated getter
// rows register at load): a page prints only what is classed printed, so
// that a setting whose effect a page would show and the engine does not
// draw refuses the page, naming it, rather than coming out as if it had
// been drawn.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// RefusedWithText: refused where a page prints a text under it (a cell's
// font and alignment), which a cell holding no text does not draw.
enum class PageClass { Unclassed = 0, Printed = 1, Refused = 2, Unread = 3, RefusedWithText = 4 };

void register_page_class(const char* type_name, const char* property, int page);
PageClass page_class(const std::string& type_name, const std::string& property);

// The first setting, as "Type.Property", that the object (or a child it
// holds) keeps away from what a new object reads and that a page does not
// print; empty for none. A page refuses what is classed refused where
// printed; of an object it reads `whole` (a page setup, a cell style and
// its font) it prints only what is classed printed or read by no page, and
// refuses any other value kept on it. Of an object drawn with no text (a
// blank cell's style, `blank`), and of the children it holds, what is
// refused only with a text is left out.
std::string unprinted_setting(uint64_t id, const std::string& type_name, bool whole, bool blank = false);

// How a refusal names a setting so read: "Style.Pattern away from its default".
std::string held_away(const std::string& setting);

}  // namespace standin
