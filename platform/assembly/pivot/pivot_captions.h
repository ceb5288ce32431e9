// The captions of a table's data fields: the one a script set, else the
// field's summary of its base field ("Sum of Qty"), numbered apart from the
// captions the table's other data fields show ("Sum of Qty2"). No two data
// fields of a table show one caption, whatever the case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pivot_state.h"

namespace standin::pivot {

// The caption the data field at `place` shows: the one set, else its
// summary; a summary the stand-in cannot name is refused
// (NotSupportedException).
std::string shown_caption(const Table& t, size_t place);

// Gives the data field just placed at `place` the first number under which
// its caption (its summary's, or the one its base field was given) is free
// among the other data fields.
void number_caption(const Table& t, size_t place);

// A change of what data fields show: of the one at `place`, or of every one
// over the base field `base`.
struct CaptionChange {
    std::optional<size_t> place, base;
    std::optional<int64_t> function;       // the new summary function
    std::optional<std::string> base_name;  // the base field's new name
    bool sets_caption = false;             // a caption set, or taken away (nullopt)
    std::optional<std::string> caption;
};
// Refuses (ArgumentException), before anything changes, a change after
// which two data fields of the table would show one caption in any case.
void check_captions_apart(const Table& t, const CaptionChange& change);

}  // namespace standin::pivot
