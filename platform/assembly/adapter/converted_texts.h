// A text a script hands in to be converted (a number, a date, a flag, an
// error as it is typed), read where the script keeps it: the spaces at
// either end, which the conversion passes over, are passed there, and only
// what lies between them is copied to be read, unless it is longer than a
// cell's text holds, which no value is typed as. A text that stays a text
// is left to the caller, which holds it to the cell's length as any text,
// so that a long one is never copied to be tried.
#pragma once

#include <optional>
#include <string>

#include "../../engine/cell_value.h"
#include "engine_texts.h"

namespace standin {

struct ConvertedText {
    engine::CellValue value;  // never a text
    std::string typed;        // what was read between the spaces, for its number format
};

// What the text converts to; nullopt for a null text or one that stays a text.
std::optional<ConvertedText> converted_text(const PyStringArg* value, bool date1904);

}  // namespace standin
