// What the cell behaviours share of a workbook's named styles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../../engine/workbook.h"

namespace standin {

// The font a workbook's default style is given, which a printed page's
// standard font stands for.
inline constexpr char16_t kDefaultFontName[] = u"Sans";
inline constexpr int32_t kDefaultFontSize = 11;

// A new style that is a copy of the workbook's default style (its font
// above all): what a cell without a style of its own answers.
uint64_t copy_of_default_style(uint64_t book);
// The workbook's default style itself, as it is now: what a cell without a
// style of its own shows its value through.
uint64_t default_style_of(uint64_t book);

// The style that get_named_style finds by this name, 0 for none, and a
// copy of `style` added among the styles the workbook made.
uint64_t named_style_of(const std::shared_ptr<engine::Workbook>& book, const std::u16string& name);
void add_named_style(const std::shared_ptr<engine::Workbook>& book, uint64_t style);
// Refuses (engine::EngineError) a second named style of a name the workbook
// has, in any case, as a list refuses a taken key.
[[noreturn]] void refuse_taken_style_name(const std::string& name);

}  // namespace standin
