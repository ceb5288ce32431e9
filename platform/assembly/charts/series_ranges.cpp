// Data references split into series. A part of a block keeps the notation
// it was given (A1 or R1C1, '$' marks or none) and its sheet.
#include "series_ranges.h"

#include <algorithm>
#include <cstdlib>

#include "../../engine/cell_area.h"
#include "../../engine/formula_syntax.h"
#include "../../engine/reference_text.h"
#include "../root/referenced_cells.h"
#include "cells_in_use.h"

namespace standin {
namespace {

using engine::reference_text::CellsText;

constexpr char kDataRange[] = "data range";

// A part of a block keeps the block's notation, its '$' marks and its sheet.
std::string name_of(const CellsText& block, const engine::CellArea& part) {
    return engine::reference_text::written_cells(block, part, true);
}

bool holds_text(const engine::Worksheet* sheet, int32_t row, int32_t column) {
    const engine::CellValue value = sheet->vevad().value(row, column);
    const std::string* text = std::get_if<std::string>(&value);
    return text && !text->empty();
}

// Whether every cell of a line of the block, from `from` on, holds text.
bool line_of_text(const engine::Worksheet* sheet, bool row_line, int32_t line, int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i)
        if (!holds_text(sheet, row_line ? line : i, row_line ? i : line)) return false;
    return true;
}

// A header cell names its series with what it shows: a corner cell that
// heads a column of values may hold a number.
std::string text_at(const engine::Worksheet* sheet, int32_t row, int32_t column) {
    return engine::read_string(sheet->vevad().value(row, column));
}

// A list of values as a series keeps it in place of cells: "1,2,3" or
// "{1,2,3}", each a number or a quoted text.
bool list_of_values(const std::string& reference) {
    std::string text = !reference.empty() && reference[0] == '=' ? reference.substr(1) : reference;
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    size_t at = 0;
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string::npos) return false;
            at = close + 1;
        } else {
            const char* start = text.c_str() + at;
            char* end = nullptr;
            std::strtod(start, &end);
            if (end == start) return false;
            at += size_t(end - start);
        }
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) return true;
        if (text[at++] != ',') return false;
    }
}

// The block a data text names, with its cells in use, once the text is
// read as a chart's data; nothing for a list of values.
struct ReadBlock {
    CellsText block;
    std::optional<engine::CellArea> in_use;
};
std::optional<ReadBlock> read_reference(const std::string& reference, const engine::Worksheet* sheet) {
    engine::refuse_unread_formula(reference, "a chart's data");
    std::optional<CellsText> block = engine::reference_text::cells_text(reference);
    if (!block) {
        if (!list_of_values(reference)) unreadable(kDataRange, reference, std::string(kNamesNoCells) + " and lists no values");
        return std::nullopt;
    }
    check_sheet_found(kDataRange, reference, *block, sheet);
    std::optional<engine::CellArea> in_use = cells_in_use(block->cells, sheet, reference);
    return ReadBlock{std::move(*block), in_use};
}

int64_t cell_count(const engine::CellArea& area) { return int64_t(area.row_count()) * area.column_count(); }
int64_t list_count(const std::string& reference) { return 1 + std::count(reference.begin(), reference.end(), ','); }

}  // namespace

std::vector<SeriesPart> series_parts(const std::string& reference, bool vertical, bool labels,
                                     const engine::Worksheet* sheet) {
    const std::optional<ReadBlock> read = read_reference(reference, sheet);
    if (!read) return {SeriesPart{reference, "", std::nullopt, list_count(reference)}};
    if (!read->in_use) return {};
    const CellsText* block = &read->block;
    const engine::CellArea& a = *read->in_use;
    const bool rows = a.row_count() > 1, columns = a.column_count() > 1;
    const bool labelled = labels && sheet;
    const bool header_row = labelled && rows && line_of_text(sheet, true, a.start_row, a.start_column + columns, a.end_column);
    const bool header_column = labelled && columns && line_of_text(sheet, false, a.start_column, a.start_row + rows, a.end_row);
    const engine::CellArea data{a.start_row + header_row, a.start_column + header_column, a.end_row, a.end_column};
    std::vector<SeriesPart> parts;
    const int32_t count = vertical ? data.column_count() : data.row_count();
    for (int32_t i = 0; i < count; ++i) {
        engine::CellArea values = data, categories = data;
        SeriesPart part;
        if (vertical) {
            values.start_column = values.end_column = data.start_column + i;
            categories.start_column = categories.end_column = a.start_column;
            if (header_row) part.name = text_at(sheet, a.start_row, values.start_column);
            if (header_column) part.categories = name_of(*block, categories);
        } else {
            values.start_row = values.end_row = data.start_row + i;
            categories.start_row = categories.end_row = a.start_row;
            if (header_column) part.name = text_at(sheet, values.start_row, a.start_column);
            if (header_row) part.categories = name_of(*block, categories);
        }
        // A series of the whole block keeps the reference as it was written.
        part.values = values == block->cells ? reference : name_of(*block, values);
        part.count = cell_count(values);
        parts.push_back(std::move(part));
    }
    return parts;
}

SeriesData series_data(const std::string& reference, const engine::Worksheet* sheet) {
    const std::optional<ReadBlock> read = read_reference(reference, sheet);
    if (!read) return {reference, list_count(reference)};
    if (!read->in_use) return {reference, 0};
    const engine::CellArea& a = *read->in_use;
    return {a == read->block.cells ? reference : name_of(read->block, a), cell_count(a)};
}

int64_t value_count(const std::string& reference, const engine::Worksheet* sheet) {
    // A reference whose cells or sheet went plots nothing.
    if (reference.empty() || reference.find("#REF!") != std::string::npos) return 0;
    const std::optional<CellsText> block = engine::reference_text::cells_text(reference);
    if (!block) return list_count(reference);
    if (!engine::reference_text::whole_lines(block->cells)) return cell_count(block->cells);
    const std::optional<engine::CellArea> in_use = sheet ? cells_in_use(block->cells, sheet, reference) : std::nullopt;
    return in_use ? cell_count(*in_use) : 0;
}

bool names_whole_lines(const std::string& reference) {
    const std::optional<CellsText> block = engine::reference_text::cells_text(reference);
    return block && engine::reference_text::whole_lines(block->cells);
}

}  // namespace standin
