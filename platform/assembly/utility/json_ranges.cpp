// Cell ranges as JSON text and JSON text into a sheet's vevad. The export
// writes the rows of a range as arrays, or as objects keyed by the first
// row when it is a header row; the import reads an array of arrays, of
// objects (their keys become a title row unless titles are ignored) or of
// plain values, one row each, and answers the number of rows and columns it
// wrote, or no array when it wrote nothing. Text that is no JSON of these
// forms is refused.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "../../engine/shown_values.h"
#include "../../engine/cell_bounds.h"
#include "../adapter/cell_formats.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../core/logged.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_utility.h"

using namespace standin;

namespace {

[[noreturn]] void refuse(const std::string& message) { engine::fail(engine::exception_types::kFormat, message); }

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

// A cell's value as JSON; empty for an empty cell.
std::string json_value(const engine::Cell& cell, bool as_string) {
    const engine::CellValue value = cell.value();
    if (std::holds_alternative<std::monostate>(value)) return std::string();
    const std::string text = cell.string_value();
    if (std::holds_alternative<std::string>(value)) return quoted(text);
    // A value exported as text says what its cell shows, as a text save does.
    if (as_string) return quoted(engine::shown_text(cell));
    if (const bool* truth = std::get_if<bool>(&value)) return *truth ? "true" : "false";
    if (std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) ||
        std::holds_alternative<double>(value))
        return text;
    return quoted(text);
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
struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;
struct Json {
    std::variant<std::monostate, bool, double, std::string, JsonArray, JsonObject> value;
};

// Each array or object the parser enters is one level deeper on the stack,
// in the parse and again when the value is freed: text nested beyond the
// limit is refused before the next level is entered.
struct Parser {
    const std::string& text;
    size_t at = 0;
    int64_t depth = 0;

    void enter() {
        if (++depth > engine::limits::kJsonNesting.most)
            engine::fail(engine::exception_types::kArgument,
                         "The JSON text nests arrays and objects deeper than its nesting limit of " +
                             std::to_string(engine::limits::kJsonNesting.most) + " levels, at position " +
                             std::to_string(at) + ". (Parameter 'json')");
    }

    void space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    bool take(char c) {
        space();
        if (at < text.size() && text[at] == c) return ++at, true;
        return false;
    }
    void expect(char c) {
        if (!take(c)) refuse("The JSON text has no '" + std::string(1, c) + "' at position " + std::to_string(at) + ".");
    }
    bool word(const char* w) {
        const std::string s(w);
        if (text.compare(at, s.size(), s) != 0) return false;
        at += s.size();
        return true;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) break;
            const char e = text[at++];
            const std::string plain = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            const size_t k = plain.find(e);
            if (k == std::string::npos) refuse("The JSON text has an escape the stand-in does not read.");
            out += meant[k];
        }
        expect('"');
        return out;
    }
    Json value() {
        space();
        if (at >= text.size()) refuse("The JSON text ends before a value.");
        const char c = text[at];
        if (c == '"') return {string()};
        if (c == '[') {
            enter();
            ++at;
            JsonArray items;
            if (!take(']')) {
                do items.push_back(value());
                while (take(','));
                expect(']');
            }
            --depth;
            return {std::move(items)};
        }
        if (c == '{') {
            enter();
            ++at;
            JsonObject members;
            if (!take('}')) {
                do {
                    space();
                    std::string key = string();
                    expect(':');
                    members.emplace_back(std::move(key), value());
                } while (take(','));
                expect('}');
            }
            --depth;
            return {std::move(members)};
        }
        if (word("true")) return {true};
        if (word("false")) return {false};
        if (word("null")) return {};
        return {number()};
    }

    // Only JSON's own numbers: a word such as NaN or inf, a hexadecimal, a
    // plus sign, a bare point or a leading zero would otherwise be read by
    // strtod as the number it means to C.
    double number() {
        const size_t start = at;
        size_t end = start;
        auto digits = [&] {
            const size_t from = end;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            return end > from;
        };
        if (end < text.size() && text[end] == '-') ++end;
        bool read = end < text.size() && text[end] == '0' ? (++end, true) : digits();
        if (read && end < text.size() && text[end] == '.') read = (++end, digits());
        if (read && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
            ++end;
            if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
            read = digits();
        }
        if (!read || (end < text.size() && !ends_value(text[end]))) refuse_word(start, "no JSON value");
        const double value = std::strtod(text.c_str() + start, nullptr);
        if (!std::isfinite(value)) refuse_word(start, "a number beyond what a cell holds");
        at = end;
        return value;
    }
    static bool ends_value(char c) { return c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Names the text that stands at `start`, up to where a value would end.
    [[noreturn]] void refuse_word(size_t start, const char* what) {
        size_t end = start;
        while (end < text.size() && !ends_value(text[end]) &&
               (end - start < 32 || (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80))  // whole characters
            ++end;
        if (end == start) refuse("The JSON text has no value at position " + std::to_string(start) + ".");
        refuse("The JSON text has '" + text.substr(start, end - start) + "' at position " + std::to_string(start) +
               ", which is " + what + ".");
    }
};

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
std::optional<engine::CellValue> planned_value(const Json& item, const ImportSettings& settings, bool date1904) {
    if (std::holds_alternative<std::monostate>(item.value))
        return settings.ignore_null ? std::nullopt : std::optional<engine::CellValue>(engine::CellValue());
    if (const bool* truth = std::get_if<bool>(&item.value)) return engine::CellValue(*truth);
    if (const double* number = std::get_if<double>(&item.value)) {
        if (std::floor(*number) == *number && std::fabs(*number) < 2147483648.0)
            return engine::CellValue(static_cast<int32_t>(*number));
        return engine::CellValue(*number);
    }
    if (const std::string* text = std::get_if<std::string>(&item.value))
        return settings.convert ? engine::convert_text(*text, date1904) : engine::CellValue(*text);
    return std::nullopt;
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

// The value, written into `cells` at the cell, with the format the options
// give numbers and dates noted for it.
void put(engine::Vevad& cells, int32_t row, int32_t column, const Json& item, const ImportSettings& settings,
         CellFormats& formats) {
    std::optional<engine::CellValue> written = planned_value(item, settings, cells.uses_1904_dates());
    if (!written) return;
    cells.set_value(row, column, *written);
    if (is_empty(*written)) return;
    const engine::CellValue value = cells.value(row, column);
    const bool date = std::holds_alternative<engine::DateTime>(value);
    const bool number = std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) ||
                        std::holds_alternative<double>(value);
    const std::string& code = date ? settings.date_format : number ? settings.number_format : std::string();
    if (!code.empty()) formats.codes.emplace_back(engine::CellKey{row, column}, code);
}

// Refused before anything is written: the stand-in lays out rows of plain
// values, not values nested inside them.
void refuse_nested(const JsonArray& rows) {
    auto nested = [](const Json& value) {
        return std::holds_alternative<JsonArray>(value.value) || std::holds_alternative<JsonObject>(value.value);
    };
    for (const Json& item : rows) {
        bool deep = false;
        if (const JsonArray* cells = std::get_if<JsonArray>(&item.value))
            deep = std::any_of(cells->begin(), cells->end(), nested);
        else if (const JsonObject* members = std::get_if<JsonObject>(&item.value))
            deep = std::any_of(members->begin(), members->end(), [&](const auto& m) { return nested(m.second); });
        if (deep)
            engine::fail(engine::exception_types::kNotSupported,
                         "The stand-in imports rows of plain JSON values only, not an array or object nested in a row.");
    }
}

// The text is measured before it is read into values: each value but the
// first follows a comma outside the texts, and each takes a cell, so a text
// of more values than one call writes is refused before it is held twice.
void measure_json(const std::string& text) {
    int64_t values = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') ++values;
        else if (text[i] == '"')
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
    }
    if (!engine::limits::kCellsPerCall.holds(values)) engine::check_cells_per_call(values, "Importing", "the JSON text");
}

// Whatever writes the cells refuses, the grid is as it was.
template <class Write>
void writing_whole(engine::Vevad& grid, int32_t row, int32_t column, int64_t rows, int64_t columns, Write&& write) {
    engine::check_block(row, column, rows, columns, "Importing");
    if (rows == 0 || columns == 0) return write(grid);
    grid.write_whole({row, column, row + int32_t(rows) - 1, column + int32_t(columns) - 1}, write);
}

// The keys of the rows' objects, each once, by the order they are first
// met, with each key's column: looked up, not searched, so that objects of
// many keys read in time linear in them.
struct Titles {
    std::vector<std::string> keys;
    std::unordered_map<std::string, int32_t> places;
};
Titles titles_of(const JsonArray& rows) {
    Titles out;
    for (const Json& item : rows)
        if (const JsonObject* members = std::get_if<JsonObject>(&item.value))
            for (const auto& [key, _] : *members)
                if (out.places.emplace(key, static_cast<int32_t>(out.keys.size())).second) out.keys.push_back(key);
    return out;
}

// The widest row, the titles counted as one.
int64_t width_of(const JsonArray& rows, const Titles& titles) {
    int64_t widest = static_cast<int64_t>(titles.keys.size());
    for (const Json& item : rows)
        if (const JsonArray* cells = std::get_if<JsonArray>(&item.value)) widest = std::max<int64_t>(widest, cells->size());
        else if (!std::holds_alternative<JsonObject>(item.value)) widest = std::max<int64_t>(widest, 1);
    return widest;
}

// Each value of the rows at the cell it goes to, from `row` on: an array's
// values side by side, an object's under their titles, a plain value alone.
template <class Place>
void lay_out(const Titles& titles, const JsonArray& rows, int32_t row, int32_t column, Place&& place) {
    for (const Json& item : rows) {
        if (const JsonArray* cells = std::get_if<JsonArray>(&item.value)) {
            for (size_t c = 0; c < cells->size(); ++c) place(row, column + static_cast<int32_t>(c), (*cells)[c]);
        } else if (const JsonObject* members = std::get_if<JsonObject>(&item.value)) {
            for (const auto& [key, value] : *members) place(row, column + titles.places.at(key), value);
        } else {
            place(row, column, item);
        }
        ++row;
    }
}

// The cells are written one by one, so what the sheet's guards hold to
// rules (a table's header cells) is shown to them all before the first.
void check_planned(const engine::Worksheet& sheet, const Titles& titles, const JsonArray& rows, int32_t row,
                   int32_t column, const ImportSettings& settings) {
    const engine::Vevad& grid = sheet.vevad();
    engine::CellWrites planned;
    const bool title_row = !titles.keys.empty() && !settings.ignore_title;
    for (size_t c = 0; title_row && c < titles.keys.size(); ++c)
        planned.push_back({row, column + static_cast<int32_t>(c), titles.keys[c]});
    lay_out(titles, rows, row + (title_row ? 1 : 0), column, [&](int32_t r, int32_t c, const Json& item) {
        if (std::optional<engine::CellValue> value = planned_value(item, settings, grid.uses_1904_dates()))
            planned.push_back({r, c, std::move(*value)});
    });
    grid.check_writes(planned);
}

// The rows and columns written at (row, column).
std::pair<int32_t, int32_t> import_json(engine::WorksheetPtr sheet, const BookPtr& book, const std::string& text,
                                        int32_t row, int32_t column, const ImportSettings& settings) {
    measure_json(text);
    Parser parser{text};
    Json root = parser.value();
    parser.space();
    if (parser.at != text.size()) refuse("The JSON text goes on after its value.");
    JsonArray rows;
    if (JsonArray* items = std::get_if<JsonArray>(&root.value)) rows = std::move(*items);
    else rows.push_back(std::move(root));
    refuse_nested(rows);
    const Titles titles = titles_of(rows);
    const bool title_row = !titles.keys.empty() && !settings.ignore_title;
    const int64_t height = static_cast<int64_t>(rows.size()) + title_row, width = width_of(rows, titles);
    engine::check_block(row, column, height, width, "Importing");
    if (!sheet->vevad().guarded().empty()) check_planned(*sheet, titles, rows, row, column, settings);
    CellFormats formats;
    writing_whole(sheet->vevad(), row, column, height, width, [&](engine::Vevad& cells) {
        if (title_row)
            for (size_t c = 0; c < titles.keys.size(); ++c) {
                const int32_t at = column + static_cast<int32_t>(c);
                cells.set_value(row, at, titles.keys[c]);
                if (settings.title_style) formats.titles.push_back({row, at});
            }
        lay_out(titles, rows, row + title_row, column,
                [&](int32_t r, int32_t c, const Json& item) { put(cells, r, c, item, settings, formats); });
    });
    formats.give(sheet, book, settings.title_style);
    return {static_cast<int32_t>(height), static_cast<int32_t>(width)};
}

ClrHandle import_data(const PyStringArg* json, ClrHandle vevad, int32_t row, int32_t column, ClrHandle option) {
    std::string text;
    if (!require_text(json, "json", text)) return nullptr;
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
