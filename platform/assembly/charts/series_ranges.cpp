// Data references split into series. A part of a block keeps the notation
// it was given (A1 or R1C1, '$' marks or none) and its sheet.
#include "series_ranges.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "../../engine/cell_area.h"
#include "../../engine/errors.h"
#include "../../engine/formula_syntax.h"
#include "../../engine/reference_text.h"
#include "cells_in_use.h"

namespace standin {
namespace {

struct Block {
    std::string sheet;  // with its '!' and a leading '=', as written
    engine::CellArea cells;
    bool r1c1 = false;
    bool absolute = false;  // written with '$' marks
};

// The reference's sheet read as every formula reads it; its cells in A1,
// or in R1C1 of absolute cells.
std::optional<Block> block_of(const std::string& text) {
    const std::optional<engine::reference_text::Qualifier> qualifier = engine::reference_text::qualifier_of(text);
    if (!qualifier) return std::nullopt;
    Block block;
    block.sheet = text.substr(0, qualifier->cells);
    std::string address = text.substr(qualifier->cells);
    block.absolute = address.find('$') != std::string::npos;
    address.erase(std::remove(address.begin(), address.end(), '$'), address.end());
    if (address.empty() || address.find(',') != std::string::npos) return std::nullopt;
    if (std::optional<engine::CellArea> area = engine::reference_text::absolute_r1c1_area(address, 0)) {
        block.cells = *area;
        block.r1c1 = true;
    } else {
        try {
            block.cells = engine::parse_area(address);
        } catch (const engine::EngineError&) {
            return std::nullopt;
        }
    }
    try {
        engine::validate_area(block.cells);
    } catch (const engine::EngineError&) {
        return std::nullopt;
    }
    return block;
}

// "B2:C3" as "$B$2:$C$3".
std::string absolute_name(const std::string& name) {
    std::string out;
    bool letters = false;
    for (char c : name) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if ((letter && !letters) || (digit && letters) || (digit && (out.empty() || out.back() == ':'))) out += '$';
        letters = letter;
        out += c;
    }
    return out;
}

std::string name_of(const Block& block, const engine::CellArea& part) {
    if (!block.r1c1) {
        const std::string name = engine::area_name(part);
        return block.sheet + (block.absolute ? absolute_name(name) : name);
    }
    auto cell = [](int32_t row, int32_t column) {
        return "R" + std::to_string(row + 1) + "C" + std::to_string(column + 1);
    };
    std::string name = cell(part.start_row, part.start_column);
    if (!part.single_cell()) name += ":" + cell(part.end_row, part.end_column);
    return block.sheet + name;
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

[[noreturn]] void unreadable(const std::string& reference, const std::string& why) {
    engine::fail(engine::exception_types::kArgument, "The data range " + reference + " cannot be read: " + why + ".");
}

// The block a data text names, with its cells in use, once the text is
// read as a chart's data; nothing for a list of values.
struct ReadBlock {
    Block block;
    std::optional<engine::CellArea> in_use;
};
std::optional<ReadBlock> read_reference(const std::string& reference, const engine::Worksheet* sheet) {
    engine::refuse_unread_formula(reference, "a chart's data");
    const std::optional<Block> block = block_of(reference);
    if (!block) {
        if (!list_of_values(reference)) unreadable(reference, "it names no cells of a sheet and lists no values");
        return std::nullopt;
    }
    std::optional<engine::CellArea> in_use = cells_in_use(block->cells, sheet, reference);
    if (!sheet && block->sheet.find('!') != std::string::npos) unreadable(reference, "it names no sheet of the workbook");
    return ReadBlock{*block, in_use};
}

int64_t cell_count(const engine::CellArea& area) { return int64_t(area.row_count()) * area.column_count(); }
int64_t list_count(const std::string& reference) { return 1 + std::count(reference.begin(), reference.end(), ','); }

}  // namespace

std::vector<SeriesPart> series_parts(const std::string& reference, bool vertical, bool labels,
                                     const engine::Worksheet* sheet) {
    const std::optional<ReadBlock> read = read_reference(reference, sheet);
    if (!read) return {SeriesPart{reference, "", std::nullopt, list_count(reference)}};
    if (!read->in_use) return {};
    const Block* block = &read->block;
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
    const std::optional<Block> block = block_of(reference);
    if (!block) return list_count(reference);
    if (!whole_lines(block->cells)) return cell_count(block->cells);
    const std::optional<engine::CellArea> in_use = sheet ? cells_in_use(block->cells, sheet, reference) : std::nullopt;
    return in_use ? cell_count(*in_use) : 0;
}

bool names_whole_lines(const std::string& reference) {
    const std::optional<Block> block = block_of(reference);
    return block && whole_lines(block->cells);
}

engine::WorksheetPtr sheet_named_by(const std::string& reference, const engine::Workbook* book,
                                    const engine::WorksheetPtr& own) {
    const std::optional<engine::reference_text::Qualifier> qualifier = engine::reference_text::qualifier_of(reference);
    if (qualifier && qualifier->sheet.empty()) return own;
    if (!qualifier || !book) return nullptr;
    try {
        return book->worksheets().get(qualifier->sheet);
    } catch (const engine::EngineError&) {
        return nullptr;
    }
}

}  // namespace standin
