// A data field's caption follows its summary function and its base field's
// name until one is set, as a spreadsheet's does; the number it takes when
// placed keeps it apart from the summaries of the same field placed before,
// and every change of a function, a base field's name or a caption is held
// to the captions staying apart.
#include "pivot_captions.h"

#include <iterator>

#include "../../engine/letter_case.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_pivot.h"

namespace standin::pivot {

namespace {

using api::Pivot::PivotField;

// What a spreadsheet calls each summary, by ConsolidationFunction value.
// COUNT_NUMS is left out: the caption it takes is not one the stand-in can
// vouch for, so it is refused rather than guessed.
constexpr const char* kSummaryNames[] = {"Sum", "Count", "Average", "Max", "Min", "Product", nullptr,
                                         "StdDev", "StdDevp", "Var", "Varp", "Distinct Count"};

// The number the caption of a summary carries; 0 and 1 carry none.
constexpr PrivateSlot kCaptionNumber("CaptionNumber");

bool named(int64_t function) {
    return function >= 0 && function < int64_t(std::size(kSummaryNames)) && kSummaryNames[function];
}

size_t base_of(const Table& t, size_t place) { return size_t(t.areas.at(kDataArea)[place]); }

bool touches(const Table& t, size_t place, const CaptionChange& change) {
    return change.place ? *change.place == place : change.base && *change.base == base_of(t, place);
}

// What the data field at `place` shows once the change is made; nullopt for
// a summary the stand-in cannot name, which matches no caption.
std::optional<std::string> caption_after(const Table& t, size_t place, const CaptionChange& change) {
    const bool changed = touches(t, place, change);
    const uint64_t field = t.data_ids[place];
    std::optional<std::u16string> set = stored_text(field, kept<PivotField::get_DisplayName>);
    if (changed && change.sets_caption) {
        if (change.caption) return change.caption;
        set.reset();
    }
    if (set) return text_of(*set);
    const int64_t function = changed && change.function ? *change.function : stored_int(field, kept<PivotField::get_Function>);
    if (!named(function)) return std::nullopt;
    const std::string& base_name = changed && change.base_name ? *change.base_name : t.names[base_of(t, place)];
    const int64_t number = stored_int(field, kCaptionNumber);
    return std::string(kSummaryNames[function]) + " of " + base_name + (number > 1 ? std::to_string(number) : "");
}

// The caption of a changed data field that another one shows after the change.
std::optional<std::string> clash(const Table& t, const CaptionChange& change) {
    for (size_t place = 0; place < t.data_ids.size(); ++place) {
        std::optional<std::string> mine = touches(t, place, change) ? caption_after(t, place, change) : std::nullopt;
        if (!mine) continue;
        for (size_t other = 0; other < t.data_ids.size(); ++other) {
            if (other == place) continue;
            std::optional<std::string> theirs = caption_after(t, other, change);
            if (theirs && engine::same_in_any_case(*theirs, *mine)) return mine;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string shown_caption(const Table& t, size_t place) {
    std::optional<std::string> shown = caption_after(t, place, {});
    if (!shown)
        engine::fail(engine::exception_types::kNotSupported,
                     "The stand-in does not do PivotField.DisplayName for a data field summarised by "
                     "ConsolidationFunction value " +
                         std::to_string(stored_int(t.data_ids[place], kept<PivotField::get_Function>)) + ".");
    return *shown;
}

void number_caption(const Table& t, size_t place) {
    const uint64_t field = t.data_ids[place];
    CaptionChange placed;
    placed.place = place;
    // A caption its base field was given is the new summary's own from the
    // start: the number goes into that text, since a summary's number would
    // never show under it.
    if (std::optional<std::u16string> given = stored_text(field, kept<PivotField::get_DisplayName>)) {
        const std::string caption = text_of(*given);
        placed.sets_caption = true;
        placed.caption = caption;
        for (int64_t number = 2; clash(t, placed); ++number) placed.caption = caption + std::to_string(number);
        if (*placed.caption != caption) store_text(field, kept<PivotField::set_DisplayName>, to_utf16(*placed.caption));
        return;
    }
    for (int64_t number = 1; clash(t, placed); ++number) store_int(field, kCaptionNumber, number + 1);
}

void check_captions_apart(const Table& t, const CaptionChange& change) {
    if (std::optional<std::string> taken = clash(t, change))
        engine::fail(engine::exception_types::kArgument, "The pivot table already has a data field named '" + *taken + "'.");
}

}  // namespace standin::pivot
