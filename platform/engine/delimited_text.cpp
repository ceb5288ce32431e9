#include "delimited_text.h"

#include <algorithm>
#include <cstdint>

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

namespace {

// One pass over the text, a field at a time, so that a text that leaves the
// sheet or holds more cells than one call writes is refused where its
// fields reach that, before it is read on or held whole.
class DelimitedReader {
public:
    DelimitedReader(TextSource& text, char delimiter, bool convert_values, bool convert_dates, bool date1904,
                    CellPosition place)
        : text_(text), delimiter_(delimiter), stops_{delimiter, '\r', '\n'}, convert_values_(convert_values),
          convert_dates_(convert_dates), date1904_(date1904), place_(place),
          most_rows_(limits::kRow.holds(place.row) ? limits::kRow.most + 1 - place.row : INT64_MAX),
          most_columns_(limits::kColumn.holds(place.column) ? limits::kColumn.most + 1 - place.column : INT64_MAX) {}

    ValueBlock read();

private:
    bool ends_field(int c) const { return c < 0 || c == delimiter_ || c == '\r' || c == '\n'; }
    void read_plain();
    void read_quoted();
    void end_field(bool quoted);
    void end_line();
    void measure(size_t width);
    // Where one more row or one more field of the row leaves the sheet, the
    // block read so far is refused as a block of its size written there.
    void begin_row() const {
        if (int64_t(rows_.size()) + 1 > most_rows_) refuse(rows_.size() + 1, widest_);
    }
    void begin_field() const {
        if (int64_t(row_.size()) + 1 > most_columns_) refuse(rows_.size() + 1, row_.size() + 1);
    }
    void refuse(size_t rows, size_t columns) const {
        check_block(place_.row, place_.column, int64_t(rows), int64_t(columns), "Writing");
    }

    TextSource& text_;
    const char delimiter_;
    const std::string stops_;  // what ends a field that is not quoted
    const bool convert_values_, convert_dates_, date1904_;
    const CellPosition place_;
    const int64_t most_rows_, most_columns_;
    ValueBlock rows_;
    std::vector<CellValue> row_;
    std::string field_;
    size_t line_ = 1;
    size_t widest_ = 0;
};

ValueBlock DelimitedReader::read() {
    while (text_.peek() >= 0) {
        if (row_.empty()) begin_row();
        const bool quoted = text_.peek() == '"';
        quoted ? read_quoted() : read_plain();
        end_field(quoted);
        int c = text_.peek();
        if (c < 0) break;
        if (c == delimiter_) {
            begin_field();
            text_.skip(1);
            if (text_.peek() < 0) end_field(false);  // a trailing delimiter ends with an empty field
            continue;
        }
        end_line();
        rows_.push_back(std::move(row_));
        row_.clear();
        // An empty line is a row with one empty field.
        while ((c = text_.peek()) == '\r' || c == '\n') {
            begin_row();
            end_line();
            measure(1);
            rows_.emplace_back(1);
        }
    }
    if (!row_.empty()) rows_.push_back(std::move(row_));
    return std::move(rows_);
}

void DelimitedReader::read_plain() {
    for (std::string_view run; !(run = text_.held()).empty(); text_.skip(run.size())) {
        const size_t stop = run.find_first_of(stops_);
        field_.append(run.substr(0, stop));
        if (stop != std::string_view::npos) return text_.skip(stop);
    }
}

void DelimitedReader::read_quoted() {
    const size_t opened_on = line_;
    text_.skip(1);
    for (;;) {
        const std::string_view run = text_.held();
        if (run.empty()) bad_text(opened_on, "the quoted field is not closed");
        const size_t stop = run.find_first_of("\"\n");
        field_.append(run.substr(0, stop));
        if (stop == std::string_view::npos) {
            text_.skip(run.size());
            continue;
        }
        text_.skip(stop + 1);
        if (run[stop] == '\n') {
            field_ += '\n';
            ++line_;
        } else if (text_.peek() == '"') {
            field_ += '"';
            text_.skip(1);
        } else {
            break;
        }
    }
    const int c = text_.peek();
    if (!ends_field(c)) bad_text(line_, std::string("unexpected '") + char(c) + "' after a closing quote");
}

// Quotes only keep delimiters and line breaks inside a field: a quoted
// "1,234.5" converts as the same text typed into a cell would.
void DelimitedReader::end_field(bool quoted) {
    if (field_.empty())
        quoted ? row_.emplace_back(field_) : row_.emplace_back();
    else
        row_.push_back(convert_text(field_, date1904_, convert_values_, convert_dates_));
    field_.clear();
    measure(row_.size());
}

// A line break: "\r\n", "\n" or "\r".
void DelimitedReader::end_line() {
    if (text_.peek() == '\r' && text_.peek(1) == '\n') text_.skip(1);
    text_.skip(1);
    ++line_;
}

// The block's extent is measured as it grows, so that a text of more
// cells than one call writes is refused before it is held whole.
void DelimitedReader::measure(size_t width) {
    widest_ = std::max(widest_, width);
    const int64_t cells = int64_t(rows_.size() + 1) * int64_t(widest_);
    if (!limits::kCellsPerCall.holds(cells)) check_cells_per_call(cells, "Reading", "the delimited text");
}

}  // namespace

ValueBlock read_delimited(TextSource& text, char delimiter, bool convert_values, bool convert_dates, bool date1904,
                          CellPosition place) {
    return DelimitedReader(text, delimiter, convert_values, convert_dates, date1904, place).read();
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
