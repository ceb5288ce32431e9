// Cell ranges as JSON text and JSON text into a sheet's vevad. The export
// writes the rows of a range as arrays, or as objects keyed by the first
// row when it is a header row; the import reads an array of arrays, of
// objects (their keys become a title row unless titles are ignored) or of
// plain values, one row each (read by json_rows.h), and answers the number
// of rows and columns it wrote, or no array when it wrote nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "../../engine/shown_values.h"
#include "../../engine/cell_bounds.h"
#include "../../engine/errors.h"
#include "../adapter/cell_formats.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../core/logged.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_utility.h"
#include "json_numbers.h"
#include "json_rows.h"

using namespace standin;

namespace {

// ---- writing ------------------------------------------------------------------------
struct ExportSettings {
    bool header_row = false;
    bool as_string = false;
    bool empty_vevad = false;
    std::string indent;
};

// Both option types name these settings alike; a null handle is the default.
ExportSettings export_settings(ClrHandle options) {
    ExportSettings out;
    const ClrObject* object = options ? object_of(options) : nullptr;
    if (!object) return out;
    out.header_row = get_int(object, kept<api::Utility::ExportRangeToJsonOptions::get_HasHeaderRow>) != 0;
    out.as_string = get_int(object, kept<api::Utility::ExportRangeToJsonOptions::get_ExportAsString>) != 0;
    out.empty_vevad = get_int(object, kept<api::Utility::ExportRangeToJsonOptions::get_ExportEmptyVevad>) != 0;
    std::u16string units;
    if (get_text(object, kept<api::Utility::ExportRangeToJsonOptions::get_Indent>, units)) out.indent = text_of(units);
    return out;
}

std::string quoted(const std::string& text) { return "\"" + json_escape(text) + "\""; }

// A cell's value as JSON; empty for an empty cell. A number is written so
// that it reads back as the cell holds it: a whole number as its digits, a
// double as the double.
std::string json_value(const engine::Cell& cell, bool as_string) {
    const engine::CellValue value = cell.value();
    if (std::holds_alternative<std::monostate>(value)) return std::string();
    if (std::holds_alternative<std::string>(value)) return quoted(cell.string_value());
    // A value exported as text says what its cell shows, as a text save does.
    if (as_string) return quoted(engine::shown_text(cell));
    if (const bool* truth = std::get_if<bool>(&value)) return *truth ? "true" : "false";
    if (const int32_t* whole = std::get_if<int32_t>(&value)) return std::to_string(*whole);
    if (const int64_t* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    // JSON has no number for NaN or infinity; a word for them would make a
    // text that no strict reader, the import among them, takes back.
    if (const double* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number))
            engine::fail(engine::exception_types::kArgument,
                         "JSON has no number for " + cell.string_value() + ", which cell " + cell.name() +
                             " holds; export the range as text to write what its cells show.");
        return json_double_text(*number);
    }
    return quoted(cell.string_value());
}

struct Writer {
    const std::string& indent;
    std::string out;
    void line(int depth, const std::string& text) {
        if (!indent.empty()) {
            if (!out.empty()) out += '\n';
            for (int i = 0; i < depth; ++i) out += indent;
        }
        out += text;
    }
};

// One row's values. An object names each value's column by its key, so a
// blank is left out of it; an array gives the columns by place, so a blank
// before a value is written as null, or the values after it would land one
// column early when read back. Blanks after the last value, and an object's
// blanks, are written as null only when the settings ask for empty cells.
std::string export_row(const engine::Range& range, int32_t r, const ExportSettings& settings, const char* comma) {
    std::vector<std::string> values;
    size_t held = 0;  // the values up to the row's last non-blank one
    for (int32_t c = 0; c < range.column_count(); ++c) {
        std::string value = json_value(range.get(r, c), settings.as_string);
        if (value.empty()) {
            if (settings.header_row && !settings.empty_vevad) continue;
            value = "null";
        } else {
            held = values.size() + 1;
        }
        if (settings.header_row)
            value = quoted(range.get(0, c).string_value()) + ":" + (settings.indent.empty() ? "" : " ") + value;
        values.push_back(std::move(value));
    }
    if (!settings.empty_vevad && !settings.header_row) values.resize(held);
    std::string row;
    for (const std::string& value : values) row += (row.empty() ? "" : comma) + value;
    return settings.header_row ? "{" + row + "}" : "[" + row + "]";
}

std::string export_range(const engine::Range& range, const ExportSettings& settings) {
    Writer writer{settings.indent, {}};
    const char* comma_space = settings.indent.empty() ? "," : ", ";
    const int32_t first = settings.header_row ? 1 : 0;
    writer.line(0, "[");
    for (int32_t r = first; r < range.row_count(); ++r)
        writer.line(1, export_row(range, r, settings, comma_space) + (r + 1 == range.row_count() ? "" : ","));
    writer.line(0, "]");
    return writer.out;
}

using Export = api::Utility::ExportRangeToJsonOptions;
using JsonSave = api::JsonSaveOptions;
const std::vector<std::string> kExportHonoured{kept<Export::get_HasHeaderRow>, kept<Export::get_ExportAsString>,
                                               kept<Export::get_ExportEmptyVevad>, kept<Export::get_Indent>};
// The save options' constructor records their format, which says nothing here.
const std::vector<std::string> kJsonSaveHonoured{kept<JsonSave::get_HasHeaderRow>, kept<JsonSave::get_ExportAsString>,
                                                 kept<JsonSave::get_ExportEmptyVevad>, kept<JsonSave::get_Indent>,
                                                 kept<api::SaveOptions::get_SaveFormat>};

ClrPyObject export_with(ClrHandle range, ClrHandle options) {
    RangeObject* object = target<RangeObject>(range);
    if (!object) return nullptr;
    const ExportSettings settings = export_settings(options);
    return answer<ClrPyObject>(nullptr, [&] {
        const engine::Range& area = object->range;
        engine::refuse_uncalculated(area.worksheet()->vevad(), area.area(), area.worksheet()->name());
        return py_text(export_range(area, settings));
    });
}

// ---- reading ------------------------------------------------------------------------
// What the layout options ask of an import.
struct ImportSettings {
    bool ignore_title = false;
    bool ignore_null = false;  // a null leaves its cell as it was, not emptied
    bool convert = false;      // text that reads as a number or date becomes one
    std::string number_format, date_format;  // custom codes for numbers and dates; empty: none
    uint64_t title_style = 0;                // the style of the title row's cells; 0: theirs
};

using Layout = api::Utility::JsonLayoutOptions;
const std::vector<std::string> kLayoutHonoured{kept<Layout::get_IgnoreTitle>,         kept<Layout::get_IgnoreNull>,
                                               kept<Layout::get_ConvertNumericOrDate>, kept<Layout::get_NumberFormat>,
                                               kept<Layout::get_DateFormat>,           kept<Layout::get_TitleStyle>};

std::string text_setting(const ClrObject* object, const char* property) {
    std::u16string units;
    return get_text(object, property, units) ? text_of(units) : std::string();
}

ImportSettings import_settings(const ClrObject* layout) {
    ImportSettings out;
    if (!layout) return out;
    out.ignore_title = get_int(layout, kept<Layout::get_IgnoreTitle>) != 0;
    out.ignore_null = get_int(layout, kept<Layout::get_IgnoreNull>) != 0;
    out.convert = get_int(layout, kept<Layout::get_ConvertNumericOrDate>) != 0;
    out.number_format = text_setting(layout, kept<Layout::get_NumberFormat>);
    out.date_format = text_setting(layout, kept<Layout::get_DateFormat>);
    out.title_style = stored_child(layout->id, kept<Layout::get_TitleStyle>);
    return out;
}

// What a value puts into its cell; nothing for a null the settings skip. A
// JSON text converts as the same text typed into a cell would.
std::optional<engine::CellValue> planned_value(const JsonScalar& item, const ImportSettings& settings, bool date1904) {
    if (std::holds_alternative<std::monostate>(item))
        return settings.ignore_null ? std::nullopt : std::optional<engine::CellValue>(engine::CellValue());
    if (const bool* truth = std::get_if<bool>(&item)) return engine::CellValue(*truth);
    // A whole number is kept as a cell keeps the same number put into it.
    if (const int64_t* whole = std::get_if<int64_t>(&item)) {
        if (*whole >= INT32_MIN && *whole <= INT32_MAX) return engine::CellValue(static_cast<int32_t>(*whole));
        return engine::CellValue(*whole);
    }
    if (const double* number = std::get_if<double>(&item)) return engine::CellValue(*number);
    const std::string& text = std::get<std::string>(item);
    return settings.convert ? engine::convert_text(text, date1904) : engine::CellValue(text);
}

// What an import gives its cells beside their values, given only once the
// grid has taken every value: a value refused after others were written
// leaves no format or style behind.
struct CellFormats {
    std::vector<std::pair<engine::CellKey, std::string>> codes;  // custom number formats
    std::vector<engine::CellKey> titles;                          // the title style's cells

    void give(const engine::WorksheetPtr& sheet, const BookPtr& book, uint64_t title_style) const {
        for (const auto& [key, code] : codes) give_number_format(engine::Cell(sheet, key.first, key.second), book, 0, code);
        for (const engine::CellKey& key : titles)
            give_cell_style(engine::Cell(sheet, key.first, key.second), book, title_style);
    }
};

// A text left out of the reader's copy is refused as the cell refuses it.
void refuse_left(const engine::Vevad& grid, int32_t row, int32_t column, const JsonScalar& item) {
    if (const LeftText* left = std::get_if<LeftText>(&item)) grid.refuse_text_length(left->units, row, column);
}

// The value, written into `cells` at the cell, with the format the options
// give numbers and dates noted for it.
void put(engine::Vevad& cells, int32_t row, int32_t column, const JsonScalar& item, const ImportSettings& settings,
         CellFormats& formats) {
    refuse_left(cells, row, column, item);
    std::optional<engine::CellValue> written = planned_value(item, settings, cells.uses_1904_dates());
    if (!written) return;
    cells.set_value(row, column, *written);
    if (is_empty(*written) || (settings.number_format.empty() && settings.date_format.empty())) return;
    const engine::CellValue value = cells.value(row, column);
    const bool date = std::holds_alternative<engine::DateTime>(value);
    const bool number = std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) ||
                        std::holds_alternative<double>(value);
    const std::string& code = date ? settings.date_format : number ? settings.number_format : std::string();
    if (!code.empty()) formats.codes.emplace_back(engine::CellKey{row, column}, code);
}

// Whatever writes the cells refuses, the grid is as it was.
template <class Write>
void writing_whole(engine::Vevad& grid, int32_t row, int32_t column, int64_t rows, int64_t columns, Write&& write) {
    engine::check_block(row, column, rows, columns, "Importing");
    if (rows == 0 || columns == 0) return write(grid);
    grid.write_whole({row, column, row + int32_t(rows) - 1, column + int32_t(columns) - 1}, write);
}

// Each value of the rows at the cell it goes to, the first row at `row`.
template <class Place>
void lay_out(const JsonRows& rows, int32_t row, int32_t column, Place&& place) {
    rows.each([&](int32_t r, int32_t c, const JsonScalar& value) { place(row + r, column + c, value); });
}

// The cells are written one by one, so what the sheet's guards hold to
// rules (a table's header cells) is shown to them all before the first.
void check_planned(const engine::Worksheet& sheet, const JsonRows& rows, int32_t row, int32_t column,
                   const ImportSettings& settings) {
    const engine::Vevad& grid = sheet.vevad();
    engine::CellWrites planned;
    const bool title_row = !rows.titles.empty() && !settings.ignore_title;
    for (size_t c = 0; title_row && c < rows.titles.size(); ++c)
        planned.push_back({row, column + static_cast<int32_t>(c), rows.titles[c]});
    lay_out(rows, row + (title_row ? 1 : 0), column, [&](int32_t r, int32_t c, const JsonScalar& item) {
        refuse_left(grid, r, c, item);
        if (std::optional<engine::CellValue> value = planned_value(item, settings, grid.uses_1904_dates()))
            planned.push_back({r, c, std::move(*value)});
    });
    grid.check_writes(planned);
}

// The rows and columns written at (row, column). A text past what a cell
// holds is left out of the reader's copy, but where the settings convert
// texts, which may make it a number, and a key where titles are ignored,
// which names a column and fills no cell.
std::pair<int32_t, int32_t> import_json(engine::WorksheetPtr sheet, const BookPtr& book, const engine::LentText& text,
                                        int32_t row, int32_t column, const ImportSettings& settings) {
    const int64_t most = settings.convert ? INT64_MAX : sheet->vevad().most_text_units();
    const JsonRows rows = read_json_rows(json_text(text, most, !settings.ignore_title));
    const bool title_row = !rows.titles.empty() && !settings.ignore_title;
    const int64_t height = rows.row_count() + title_row, width = rows.width;
    engine::check_block(row, column, height, width, "Importing");
    // The title row is written first: its first title left out is refused
    // before any cell is.
    if (!rows.left_titles.empty()) {
        const auto [at, units] = rows.left_titles.front();
        sheet->vevad().refuse_text_length(units, row, column + at);
    }
    if (!sheet->vevad().guarded().empty()) check_planned(*sheet, rows, row, column, settings);
    CellFormats formats;
    writing_whole(sheet->vevad(), row, column, height, width, [&](engine::Vevad& cells) {
        if (title_row)
            for (size_t c = 0; c < rows.titles.size(); ++c) {
                const int32_t at = column + static_cast<int32_t>(c);
                cells.set_value(row, at, rows.titles[c]);
                if (settings.title_style) formats.titles.push_back({row, at});
            }
        lay_out(rows, row + title_row, column,
                [&](int32_t r, int32_t c, const JsonScalar& item) { put(cells, r, c, item, settings, formats); });
    });
    formats.give(sheet, book, settings.title_style);
    return {static_cast<int32_t>(height), static_cast<int32_t>(width)};
}

ClrHandle import_data(const PyStringArg* json, ClrHandle vevad, int32_t row, int32_t column, ClrHandle option) {
    if (!require_given(json, "json")) return nullptr;
    const engine::LentText text = lent(json);
    VevadObject* grid = target<VevadObject>(vevad);
    if (!grid) return nullptr;
    const ImportSettings settings = import_settings(option ? object_of(option) : nullptr);
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        const auto [rows, columns] = import_json(grid->sheet, grid->book, text, row, column, settings);
        if (rows == 0) return nullptr;
        ClrHandle array = new_typed_array(*generic_element(api::elements::Int32), 2);
        auto* data = dynamic_cast<TypedArray*>(object_of(array));
        data->data->items[0].integer = rows;
        data->data->items[1].integer = columns;
        return array;
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Utility::JsonUtility::ExportRangeToJson_000, export_with>(kExportHonoured),
    logged<api::Utility::JsonUtility::ExportRangeToJson_001, export_with>(kJsonSaveHonoured),
    logged<api::Utility::JsonUtility::ImportData_000, import_data>(kLayoutHonoured),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
