// A reference to a block of cells given as text alone, and a part of that
// block written as the text wrote it.
#include <algorithm>
#include <optional>
#include <string>

#include "cell_area.h"
#include "cell_names.h"
#include "errors.h"
#include "reference_text.h"

namespace engine::reference_text {
namespace {

// "B2:C3" as "$B$2:$C$3".
std::string with_marks(const std::string& name) {
    // A mark goes before the first letter of a column and the first digit of a row. Rows without
    // letters are caught by the start of the text or the colon before them, so "2:15" becomes
    // "$2:$15".
    std::string out;
    bool letters = false;
    for (char c : name) {
        const bool letter = is_letter(c), digit = is_digit(c);
        if ((letter && !letters) || (digit && letters) || (digit && (out.empty() || out.back() == ':'))) out += '$';
        letters = letter;
        out += c;
    }
    return out;
}

std::string r1c1_name(const CellArea& part) {
    // Indexes count from 0 and R1C1 from 1: rows 1..2 of columns 1..2 give "R2C2:R3C3".
    auto cell = [](int32_t row, int32_t column) {
        return "R" + std::to_string(int64_t(row) + 1) + "C" + std::to_string(int64_t(column) + 1);
    };
    std::string name = cell(part.start_row, part.start_column);
    if (!part.single_cell()) name += ":" + cell(part.end_row, part.end_column);
    return name;
}

}  // namespace

// An area over all rows is made of whole columns, one over all columns of whole rows; either is
// enough.
bool whole_lines(const CellArea& area) {
    return (area.start_row == 0 && area.end_row == kMaxRow) || (area.start_column == 0 && area.end_column == kMaxColumn);
}

std::optional<CellsText> cells_text(const std::string& text) {
    const std::optional<Qualifier> qualifier = qualifier_of(text);
    if (!qualifier) return std::nullopt;
    CellsText read;
    // Kept exactly as typed, so that written_cells can put it back unchanged.
    read.qualifier = text.substr(0, qualifier->cells);
    read.sheet = qualifier->sheet;
    std::string address = text.substr(qualifier->cells);
    // Noted before the marks are erased. A single one counts for the whole address, so "$B2" can
    // come back as "$B$2".
    read.absolute = address.find('$') != std::string::npos;
    address.erase(std::remove(address.begin(), address.end(), '$'), address.end());
    if (address.empty() || address.find(',') != std::string::npos) return std::nullopt;
    try {
        // R1C1 goes first but needs a numbered row and column at each corner, so "R1" falls
        // through to A1 as a cell of column R.
        if (std::optional<CellArea> area = absolute_r1c1_area(address, 0)) {
            read.cells = *area;
            read.r1c1 = true;
        } else {
            read.cells = parse_area(address);
        }
        validate_area(read.cells);
    } catch (const EngineError&) {
        // An address that cannot be read is an ordinary answer here; exceptions other than
        // EngineError still pass through.
        return std::nullopt;
    }
    return read;
}

std::string written_cells(const CellsText& read, const CellArea& part, bool marks) {
    if (read.r1c1) return read.qualifier + r1c1_name(part);
    const std::string name = area_name(part);
    return read.qualifier + (marks && read.absolute ? with_marks(name) : name);
}

}  // namespace engine::reference_text
