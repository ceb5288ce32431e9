#include "delimited_text.h"

#include <algorithm>

#include "cell_bounds.h"
#include "errors.h"
#include "number_text.h"
#include "sheet_limits.h"
#include "uncalculated_cells.h"
#include "utf8_text.h"

namespace engine {
namespace {

bool starts_with_mark(const std::string& text) {
    return std::string_view(text).substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
}

// Both delimiters are quoted whichever one is written, so that a reader
// that has to guess the delimiter finds only the one that splits fields; a
// leading U+FEFF is quoted so that it cannot pass for a file's byte-order
// mark. The minimum quoting keeps only what the delimiter, a quote, a line
// break and that mark would otherwise break or lose. A number's text
// (`typed`) reads back as a number wherever it stays whole, so the normal
// quoting keeps it whole and no more.
bool needs_quotes(const std::string& text, char delimiter, int32_t rule, bool typed) {
    switch (rule) {
        case quoting::kAlways: return true;
        case quoting::kNever: return false;
        case quoting::kMinimum:
            return text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string::npos ||
                   starts_with_mark(text);
        default:
            if (!typed && text.empty()) return true;
            if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return true;
            if (text.find_first_of(std::string{delimiter, ',', '\t', '"', '\r', '\n'}) != std::string::npos)
                return true;
            if (starts_with_mark(text)) return true;
            return !typed && !std::holds_alternative<std::string>(convert_text(text));
    }
}

// Only text needs quotes to read back as itself; a value of another kind
// is written as its cell shows it, whole.
void append_field(std::string& out, const CellValue& value, const std::string& shown, char delimiter, int32_t rule) {
    if (!needs_quotes(shown, delimiter, rule, !std::holds_alternative<std::string>(value))) {
        out += shown;
        return;
    }
    out += '"';
    for (char c : shown) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

[[noreturn]] void bad_text(size_t line, const std::string& why) {
    fail(exception_types::kFormat, "Line " + std::to_string(line) + ": " + why);
}

}  // namespace

void refuse_uncalculated(const Vevad& vevad, const CellArea& area, const std::string& sheet_name) {
    const CellMap::value_type* cell = first_uncalculated(vevad, area);
    if (!cell) return;
    const auto& [key, data] = *cell;
    fail(exception_types::kNotSupported,
         "Cell " + cell_index_to_name(key.first, key.second) + " of sheet '" + sheet_name + "' holds the formula " +
             data.formula + " and no value: the stand-in does not calculate formulas, so it has no value to write.");
}

std::string write_delimited(const Vevad& vevad, const std::string& sheet_name, char delimiter, int32_t quote_rule,
                            const DelimitedLayout& layout, const ShownField& shown_field) {
    std::string out;
    CellArea shown{0, 0, vevad.max_data_row(), vevad.max_data_column()};
    if (layout.area) {
        shown.start_row = layout.area->start_row;
        shown.start_column = layout.area->start_column;
        shown.end_row = std::min(shown.end_row, layout.area->end_row);
        shown.end_column = std::min(shown.end_column, layout.area->end_column);
    }
    if (shown.end_row < shown.start_row || shown.end_column < shown.start_column) return out;
    refuse_uncalculated(vevad, shown, sheet_name);
    if (layout.trim_leading) {
        int32_t first_row = shown.end_row + 1, first_column = shown.end_column + 1;
        for (const auto& [key, data] : vevad.cells())
            if (shown.contains(key.first, key.second)) {
                first_row = std::min(first_row, key.first);
                first_column = std::min(first_column, key.second);
            }
        if (first_row > shown.end_row) return out;
        shown.start_row = first_row;
        shown.start_column = first_column;
    }
    for (int32_t row = shown.start_row; row <= shown.end_row; ++row) {
        const auto first = vevad.cells().lower_bound({row, shown.start_column});
        const auto end = vevad.cells().upper_bound({row, shown.end_column});
        int32_t last = shown.end_column;  // the last field the line writes
        if (layout.trim_tailing || !layout.blank_row_separators) {
            int32_t last_value = shown.start_column - 1;
            for (auto it = first; it != end; ++it)
                if (!is_empty(it->second.value)) last_value = it->first.second;
            if (layout.trim_tailing || last_value < shown.start_column) last = last_value;
        }
        auto it = first;
        for (int32_t column = shown.start_column; column <= last; ++column) {
            if (column > shown.start_column) out += delimiter;
            if (it != end && it->first.second == column) {
                const CellValue& value = it->second.value;
                if (const std::string* text = std::get_if<std::string>(&value))
                    append_field(out, value, *text, delimiter, quote_rule);
                else if (!is_empty(value))
                    append_field(out, value, shown_field ? shown_field(row, column, value) : read_string(value), delimiter, quote_rule);
                ++it;
            }
        }
        out += "\r\n";
    }
    return out;
}

ValueBlock parse_delimited(std::string_view text, char delimiter, bool convert_values, bool convert_dates,
                           bool date1904) {
    ValueBlock rows;
    std::vector<CellValue> row;
    std::string field;
    size_t line = 1, pos = 0;
    const size_t n = text.size();
    // The block's extent is measured as it grows, so that a text of more
    // cells than one call writes is refused before it is held whole.
    size_t widest = 0;
    auto measure = [&](size_t width) {
        widest = std::max(widest, width);
        const int64_t cells = int64_t(rows.size() + 1) * int64_t(widest);
        if (!limits::kCellsPerCall.holds(cells)) check_cells_per_call(cells, "Reading", "the delimited text");
    };
    // Quotes only keep delimiters and line breaks inside a field: a quoted
    // "1,234.5" converts as the same text typed into a cell would.
    auto end_field = [&](bool quoted) {
        if (field.empty())
            quoted ? row.emplace_back(field) : row.emplace_back();
        else
            row.push_back(convert_text(field, date1904, convert_values, convert_dates));
        field.clear();
        measure(row.size());
    };
    while (pos < n) {
        bool quoted = false;
        if (text[pos] == '"') {
            quoted = true;
            const size_t opened_on = line;
            for (++pos;; ++pos) {
                if (pos >= n) bad_text(opened_on, "the quoted field is not closed");
                if (text[pos] == '"') {
                    if (pos + 1 < n && text[pos + 1] == '"') {
                        field += '"';
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (text[pos] == '\n') ++line;
                field += text[pos];
            }
            if (pos < n && text[pos] != delimiter && text[pos] != '\r' && text[pos] != '\n')
                bad_text(line, std::string("unexpected '") + text[pos] + "' after a closing quote");
        } else {
            while (pos < n && text[pos] != delimiter && text[pos] != '\r' && text[pos] != '\n') field += text[pos++];
        }
        end_field(quoted);
        if (pos >= n) break;
        if (text[pos] == delimiter) {
            ++pos;
            if (pos >= n) end_field(false);  // a trailing delimiter ends with an empty field
            continue;
        }
        // A line break: "\r\n", "\n" or "\r".
        if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ++pos;
        ++pos;
        ++line;
        rows.push_back(std::move(row));
        row.clear();
        // An empty line is a row with one empty field.
        while (pos < n && (text[pos] == '\r' || text[pos] == '\n')) {
            if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ++pos;
            ++pos;
            ++line;
            measure(1);
            rows.emplace_back(1);
        }
    }
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

char sniff_delimiter(std::string_view text) {
    size_t tabs = 0, commas = 0;
    bool quoted = false, field_start = true;
    for (char c : text) {
        if (quoted) {
            // A doubled quote closes and opens again: the same state.
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '\r' || c == '\n') break;
        if (c == '"' && field_start) {
            quoted = true;
            continue;
        }
        if (c == '\t') ++tabs;
        if (c == ',') ++commas;
        field_start = c == '\t' || c == ',';
    }
    return tabs > commas ? '\t' : ',';
}

char splitter_character(const std::string& splitter) {
    if (splitter.size() != 1)
        fail(exception_types::kArgument, "The splitter must be one character, not '" + splitter + "'");
    if (splitter[0] == '"' || splitter[0] == '\r' || splitter[0] == '\n')
        fail(exception_types::kArgument, "A quote or a line break cannot split fields");
    return splitter[0];
}

}  // namespace engine
