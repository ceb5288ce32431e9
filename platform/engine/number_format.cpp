// Number formats: the codes of the built-in formats, and a value shown
// through a code by the section its sign or its type picks.
#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "date_time.h"
#include "errors.h"
#include "format_codes.h"
#include "number_text.h"

namespace engine {
namespace {

using namespace format_codes;

// ---- the built-in formats ---------------------------------------------------------------
// Ids 23 to 36 belong to other locales and have no code here.
constexpr std::string_view kBuiltin[50] = {
    "General", "0", "0.00", "#,##0", "#,##0.00",
    "$#,##0_);($#,##0)", "$#,##0_);[Red]($#,##0)", "$#,##0.00_);($#,##0.00)", "$#,##0.00_);[Red]($#,##0.00)",
    "0%", "0.00%", "0.00E+00", "# ?/?", "# ?\?/?\?",
    "m/d/yyyy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "h:mm", "h:mm:ss", "m/d/yyyy h:mm",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "#,##0_);(#,##0)", "#,##0_);[Red](#,##0)", "#,##0.00_);(#,##0.00)", "#,##0.00_);[Red](#,##0.00)",
    "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)", "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)",
    "mm:ss", "[h]:mm:ss", "mm:ss.0", "##0.0E+0", "@"};

// ---- choosing a section ------------------------------------------------------------------
// One section serves every number, a minus sign before the negative ones;
// two split off the negatives, three the zero, and a fourth is for text.
std::string render(std::string_view code, const std::vector<Section>& sections, double value, bool date1904) {
    // NaN and the infinities go out before the sign tests, which NaN would fail throughout and so
    // land in the first section.
    if (!std::isfinite(value)) return format_general(value);
    size_t at = 0;
    // Capped at three so that a fourth section, kept for text, is never picked for a number.
    const size_t numeric = std::min<size_t>(sections.size(), 3);
    // With two sections a zero shows through the first; only a third section takes it away from
    // there.
    if (value < 0 && numeric >= 2) at = 1;
    else if (value == 0 && numeric >= 3) at = 2;
    const Section& section = sections[at];
    // True only for a negative number in a code of one section. A second section supplies its own
    // marks: -5 through "#,##0_);(#,##0)" is handed on as 5 and gets its parentheses from the
    // code, with no minus added.
    const bool signed_here = at == 0 && value < 0;
    const double shown = at == 0 && !signed_here ? value : std::fabs(value);
    if (section.dated) {
        // Only the single-section case is refused. Where a second section is dated, a negative
        // number shows there as the date of its magnitude.
        if (signed_here) unrendered(code, "a negative number shows no date or time");
        return render_date(code, section, shown, date1904);
    }
    const std::string text = render_number(code, section, shown);
    return signed_here ? "-" + text : text;
}

std::string render_text(const std::vector<Section>& sections, const std::string& text) {
    // Without a fourth section the first one serves text, but only if it has a text token such as
    // "@"; otherwise the text comes back unchanged, so a string under "0.00" shows as it is.
    const Section* section = sections.size() >= 4 ? &sections[3] : nullptr;
    if (!section)
        for (const Token& token : sections[0].tokens)
            if (token.kind == Kind::Text) section = &sections[0];
    if (!section) return text;
    std::string out;
    for (const Token& token : section->tokens) {
        // Tokens that are neither literal nor the text placeholder add nothing, so a fourth
        // section without a placeholder hides the text and shows just its literals.
        if (is_literal_kind(token.kind)) out += token.text;
        else if (token.kind == Kind::Text) out += text;
    }
    return out;
}

}  // namespace

// The view points into the constant table and stays valid for the whole run. An id whose entry is
// blank gets the same answer as one out of range.
std::optional<std::string_view> builtin_number_format(int32_t id) {
    if (id < 0 || id >= 50 || kBuiltin[id].empty()) return std::nullopt;
    return kBuiltin[id];
}

// Judged by the first section alone; a code that cannot be read counts as no date rather than
// raising an error.
bool is_date_time_format(std::string_view code) {
    try {
        return read_code(code)[0].dated;
    } catch (const EngineError&) {
        return false;
    }
}

NumberCategory number_category(std::string_view code) {
    std::vector<Section> sections;
    try {
        sections = read_code(code);
    } catch (const EngineError&) {
        return NumberCategory::Number;
    }
    // The first section, which positive numbers show through, tells.
    const std::vector<Token>& tokens = sections[0].tokens;
    bool digits = false, text = false, general = false, dated = false, exponent = false, slash = false;
    for (const Token& token : tokens) {
        digits = digits || token.kind == Kind::Digit;
        text = text || token.kind == Kind::Text;
        general = general || token.kind == Kind::General;
        // Only year, month and day tokens count, so a dated section without them is a time, while
        // "m/d/yyyy h:mm" with both is a date.
        dated = dated || token.kind == Kind::Year || token.kind == Kind::Month || token.kind == Kind::Day;
        exponent = exponent || token.kind == Kind::Exponent;
        slash = slash || token.kind == Kind::Slash;
    }
    if (sections[0].dated) return dated ? NumberCategory::Date : NumberCategory::Time;
    // Exponent and slash are tested before digits because their codes hold digits too: "0.00E+00"
    // and "# ?/?" would otherwise both come out as plain numbers. A section with none of these
    // tokens, such as one of literals, ends as Number.
    if (exponent) return NumberCategory::Scientific;
    if (slash) return NumberCategory::Fraction;
    if (digits) return NumberCategory::Number;
    if (text) return NumberCategory::Text;
    return general ? NumberCategory::General : NumberCategory::Number;
}

std::string format_value(const CellValue& value, std::string_view code, bool date1904) {
    // Read before the value's type is looked at, so an unreadable code raises its error even for
    // values that use no section.
    const std::vector<Section> sections = read_code(code);
    // True only for a code that is General and nothing else; a further token or section sends
    // numbers through render instead.
    const bool general = sections.size() == 1 && sections[0].tokens.size() == 1 && sections[0].tokens[0].kind == Kind::General;
    switch (value_type(value)) {
        case CellValueType::IsNumeric:
            return general ? format_general_shown(read_double(value)) : render(code, sections, read_double(value), date1904);
        case CellValueType::IsDateTime:
            // Under General a date is shown as its own text, not as a serial number. Otherwise it
            // becomes a serial, and the same date1904 must go to the conversion and to render, or
            // the day shown would shift between the two date systems.
            return general ? read_string(value, date1904)
                           : render(code, sections, date_time_to_serial(read_date_time(value), date1904), date1904);
        case CellValueType::IsString: return render_text(sections, read_string(value));
        default: return read_string(value);
    }
}

}  // namespace engine
