#include "text_limits.h"

#include <cctype>

#include "../../engine/cell_area.h"
#include "../../engine/cell_names.h"
#include "../../engine/errors.h"
#include "../../engine/name_rules.h"
#include "../../engine/workbook.h"
#include "../adapter/engine_answers.h"
#include "../generic/elements.h"
#include "keys/elements.h"

namespace standin {

namespace {

namespace limits = engine::limits;
namespace types = engine::exception_types;

// How much of a text past its limit a refusal that has no shorter limit
// of its own quotes.
constexpr int64_t kQuoted = limits::kCellNameLength.most;

// A table column's name is its header cell's text.
void check_column_name(const engine::LentText& name) {
    engine::check_text_length(limits::kCellTextLength, name, "A table column", "name");
}

// A reference no formula could hold reads as no cells, in the words a
// reference read as none is refused in.
template <const char* Noun>
void check_reference(const engine::LentText& range) {
    engine::fail(types::kArgument, std::string(Noun) + " " + engine::quoted_head(range, kQuoted) +
                                       " cannot be read: it is longer than the 8192 characters of a formula.");
}
constexpr char kDataRange[] = "The data range", kSourceData[] = "The source data";

// A pivot field's name, and each of its items, is a cell's text.
template <const char* Missing, const char* Held>
void check_pivot_name(const engine::LentText& name) {
    engine::fail(types::kArgument, std::string(Missing) + " '" + engine::quoted_head(name, kQuoted) + "': " + Held +
                                       " a cell's text, of at most 32767 characters.");
}
constexpr char kNoField[] = "The pivot table has no field named", kFieldHeld[] = "a field's name is";
constexpr char kNoItem[] = "The field has no item named", kItemHeld[] = "an item is";

void check_path(const engine::LentText& path) {
    engine::fail(types::kIO, "The path '" + engine::quoted_head(path, kQuoted) + "' is longer than the " +
                                 std::to_string(limits::kPathLength.most) + " bytes a file's path may hold.");
}

using Check = void (*)(const engine::LentText&);

// The units a text of each limit holds at the most, and its refusal, which
// is told only of a text past them.
struct Declared {
    int64_t most;
    Check refuse;
};

const Declared* declared(char limit) {
    static constexpr Declared kCellName{limits::kCellNameLength.most, engine::check_cell_name_length};
    static constexpr Declared kArea{limits::kAreaAddressLength.most, engine::check_area_address_length};
    // Past twice 31 units, however a sheet name's characters are counted.
    static constexpr Declared kSheet{2 * limits::kSheetNameLength.most, engine::refuse_unknown_sheet};
    static constexpr Declared kColumn{limits::kCellTextLength.most, check_column_name};
    // Past twice 255, where far_past_name_length refuses a new name.
    static constexpr Declared kName{2 * limits::kNameLength.most, engine::refuse_long_defined_name};
    static constexpr Declared kData{limits::kFormulaLength.most, check_reference<kDataRange>};
    static constexpr Declared kSource{limits::kFormulaLength.most, check_reference<kSourceData>};
    static constexpr Declared kField{limits::kCellTextLength.most, check_pivot_name<kNoField, kFieldHeld>};
    static constexpr Declared kItem{limits::kCellTextLength.most, check_pivot_name<kNoItem, kItemHeld>};
    static constexpr Declared kPath{limits::kPathLength.most, check_path};
    switch (std::tolower(static_cast<unsigned char>(limit))) {
        case 'a': return &kCellName;
        case 'r': return &kArea;
        case 's': return &kSheet;
        case 'c': return &kColumn;
        case 'n': return &kName;
        case 'd': return &kData;
        case 'o': return &kSource;
        case 'f': return &kField;
        case 'i': return &kItem;
        case 'p': return &kPath;
        default: return nullptr;
    }
}

}  // namespace

TextHeld text_held(char limit, const PyStringArg* value) {
    if (!value || value->length < 0) return TextHeld::Taken;
    const engine::LentText text = lent(value);
    const Declared* held = declared(limit);
    if (!held) {
        raise_exception(engine::exception_types::kInvalidOperation, "The stand-in declares no such text limit.");
        return TextHeld::Refused;
    }
    if (engine::utf16_length(text, held->most) <= held->most) return TextHeld::Taken;
    // Looked up only: past the limit it names nothing.
    if (std::isupper(static_cast<unsigned char>(limit))) return TextHeld::Absent;
    answer_void([&] { held->refuse(text); });
    return TextHeld::Refused;
}

TextHeld texts_held_each(char limit, const VariantArg* value) {
    const GenericElement* strings = generic_element(api::elements::String);
    if (!strings) return TextHeld::Taken;  // no array of texts to hold: the behaviour refuses it
    TextHeld held = TextHeld::Taken;
    const bool read = each_lent_string(*strings, value, [&](const PyStringArg* text) {
        held = text_held(limit, text);
        return held == TextHeld::Taken;
    });
    // A read that failed has its error raised, as the behaviour's would be.
    return read || held != TextHeld::Taken ? held : TextHeld::Refused;
}

}  // namespace standin
