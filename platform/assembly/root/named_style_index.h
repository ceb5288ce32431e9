// The index of the styles each workbook names (those it made and its
// default style), by their names in any case, so that a look-up, a name's
// check and a new style cost the same however many styles the workbook
// has. The index reads each style's name again after any value is stored
// on it, whichever road stored it; the workbooks' behaviours tell it of
// every style that comes into a workbook's list or leaves it; and where a
// workbook's values were replaced by another's (a copy of a workbook), the
// mark the index leaves on them is gone too, so the next call reads the list
// again. An index goes with its workbook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A workbook's styles as it keeps them now: those it made, in their order,
// and its default style (0 for none, or a default set to None).
struct NamedStyleList {
    std::vector<uint64_t> made;
    uint64_t default_style = 0;
};
// What reads that list, once, at load: workbook_styles.cpp.
void read_named_styles_with(NamedStyleList (*reader)(uint64_t book));

// `style` came into the book's list: made at that position, or, for
// kAsDefault, as its default style. Telling it twice is telling it once.
constexpr int64_t kAsDefault = -1;
void style_entered(uint64_t book, uint64_t style, int64_t made_at);
// The book's default style is no longer `style` (a made style stays one).
void default_style_left(uint64_t book, uint64_t style);

// The first style made by the book whose name is `name` in any case, else
// its default style by that name; 0 for none. `made_at` receives its place
// (kAsDefault for the default style).
uint64_t style_named_in(uint64_t book, const std::string& name, int64_t& made_at);
// Whether a style of the book other than `self` has the name in any case,
// among those it made only where `made_only` says so.
bool style_name_taken(uint64_t book, const std::string& name, uint64_t self, bool made_only);
// The workbooks whose lists hold the style now.
std::vector<uint64_t> books_naming(uint64_t style);

}  // namespace standin
