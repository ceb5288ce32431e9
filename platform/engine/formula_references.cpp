// Moving the A1 references of formula text with the cells they name: rows
// or columns inserted or deleted, a block of cells moved, a formula copied;
// and the one edit of references that each of those, or a rename, is.
#include "formula_references.h"

#include <algorithm>
#include <optional>
#include <string>

#include "cell_names.h"
#include "errors.h"
#include "reference_text.h"

namespace engine {
namespace {

using namespace reference_text;

// The reference moved by the edit, or nullopt when all its cells are deleted.
std::optional<Reference> moved(const Reference& ref, const LineEdit& e, const std::string& formula) {
    const Part& a = ref.first;
    const Part& b = ref.last ? *ref.last : ref.first;
    const bool spans_axis = e.rows ? a.has_row : a.has_column;        // a column range spans every row
    if (!spans_axis) return ref;
    const bool spans_band = e.rows ? a.has_column : a.has_row;
    int32_t lo = 0, hi = e.rows ? kMaxColumn : kMaxRow;
    if (spans_band) {
        lo = e.rows ? std::min(a.column, b.column) : std::min(a.row, b.row);
        hi = e.rows ? std::max(a.column, b.column) : std::max(a.row, b.row);
    }
    if (hi < e.band_lo || lo > e.band_hi) return ref;  // beside the cells that move
    if (lo < e.band_lo || hi > e.band_hi) cannot("a range reaches past the edge of the cells that move", formula);
    const int32_t s = e.rows ? a.row : a.column, t = e.rows ? b.row : b.column;
    const int32_t last_line = e.rows ? kMaxRow : kMaxColumn;
    int64_t ns = s, nt = t;
    if (e.count > 0) {
        if (s >= e.at) ns += e.count;
        if (t >= e.at) nt += e.count;
        if (ns > last_line || nt > last_line) cannot("a reference would leave the sheet", formula);
    } else {
        const int32_t gone_lo = e.at, gone_hi = e.at - e.count - 1;
        const int32_t first = std::min(s, t), second = std::max(s, t);
        if (first >= gone_lo && second <= gone_hi) return std::nullopt;
        auto after = [&](int32_t x, bool start) -> int64_t {
            if (x < gone_lo) return x;
            if (x > gone_hi) return int64_t(x) + e.count;
            return start ? gone_lo : gone_lo - 1;
        };
        ns = after(s, s <= t);
        nt = after(t, t < s);
    }
    Reference out = ref;
    Part& na = out.first;
    Part& nb = out.last ? *out.last : out.first;
    (e.rows ? na.row : na.column) = int32_t(ns);
    (e.rows ? nb.row : nb.column) = int32_t(nt);
    return out;
}

// The reference after the block it points into moved, or nullopt when it
// points where the block lands.
std::optional<Reference> moved(const Reference& ref, const AreaMove& m, const std::string& formula) {
    const CellArea area = area_of(ref), to = m.to();
    if (m.from.contains(area)) {
        Reference out = ref;
        for (Part* p : {&out.first, out.last ? &*out.last : nullptr}) {
            if (!p) continue;
            if (p->has_row) p->row += to.start_row - m.from.start_row;
            if (p->has_column) p->column += to.start_column - m.from.start_column;
        }
        return out;
    }
    if (area.intersects(m.from)) cannot("a reference covers only part of the cells that move", formula);
    if (to.contains(area)) return std::nullopt;
    if (area.intersects(to)) cannot("a reference covers only part of the cells that are replaced", formula);
    return ref;
}

// A part moved by a copy's offset; false when it leaves the sheet.
bool offset_part(Part& p, int32_t rows, int32_t columns) {
    if (p.has_row && !p.row_absolute) {
        const int64_t row = int64_t(p.row) + rows;
        if (row < 0 || row > kMaxRow) return false;
        p.row = int32_t(row);
    }
    if (p.has_column && !p.column_absolute) {
        const int64_t column = int64_t(p.column) + columns;
        if (column < 0 || column > kMaxColumn) return false;
        p.column = int32_t(column);
    }
    return true;
}

}  // namespace

std::string shift_references(const std::string& formula, const LineEdit& edit, const std::string& sheet,
                             bool on_sheet) {
    return walk_references(formula, sheet, on_sheet, "updated", true, [&](size_t j, bool shifts, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        write_reference(out, shifts ? moved(*ref, edit, formula) : ref, *ref);
        return j;
    });
}

std::string move_references(const std::string& formula, const AreaMove& move, const std::string& sheet, bool on_sheet) {
    return walk_references(formula, sheet, on_sheet, "updated", true, [&](size_t j, bool moves, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        write_reference(out, moves ? moved(*ref, move, formula) : ref, *ref);
        return j;
    });
}

std::string copied_references(const std::string& formula, int32_t rows, int32_t columns) {
    if (rows == 0 && columns == 0) return formula;
    return walk_references(formula, std::string(), false, "copied", false, [&](size_t j, bool, std::string& out) {
        std::optional<Reference> ref = parse_reference(formula, j);
        if (!ref) return std::string::npos;
        std::optional<Reference> next = ref;
        if (!offset_part(next->first, rows, columns) || (next->last && !offset_part(*next->last, rows, columns)))
            next.reset();
        write_reference(out, next, *ref);
        return j;
    });
}

std::string edited_references(const std::string& text, const ReferenceEdit& edit, const std::string& sheet,
                              bool on_sheet) {
    switch (edit.kind) {
        case ReferenceEdit::Kind::Lines: return shift_references(text, edit.lines, sheet, on_sheet);
        case ReferenceEdit::Kind::Move: return move_references(text, edit.move, sheet, on_sheet);
        case ReferenceEdit::Kind::Rename: return rename_sheet_references(text, edit.old_name, sheet);
        case ReferenceEdit::Kind::Name: return rename_name_references(text, edit.old_name, edit.new_name);
        case ReferenceEdit::Kind::Removal: return removed_sheet_references(text, sheet, on_sheet);
    }
    return text;
}

}  // namespace engine
