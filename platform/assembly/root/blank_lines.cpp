// Deleting a grid's blank rows or columns: a line is blank where its
// options say so, and the lines that are not keep what stands on them.
// A line holding a value or a formula is not blank, nor is one that a
// note, a link or a sparkline stands on (each holds what its cells show
// beside their values), nor, unless the options count drawings as blank,
// one that a shape or a chart covers, nor, unless they shrink merged
// areas, one that a merged area spans, blank or not. A cell's style, a
// rule or validation over it, and a line's size or visibility hold nothing:
// a styled line is blank, and a table's lines count by their cells.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/cell_moves.h"
#include "../../engine/formula_references.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "line_occupants.h"

using namespace standin;

namespace {

using Options = api::DeleteBlankOptions;

// The values of the MergedVevadShrinkType enumeration that the clean-up takes.
constexpr int64_t kMergedKept = 0;    // NONE: a merged area keeps every line it spans
constexpr int64_t kMergedShrunk = 1;  // SHRINK_TO_FIT: its cells count by what they hold

// What a clean-up reads of its options. Without options the references
// follow the deleted lines, as they do for every other form without an
// update flag; DeleteOptions say whether they do. What plain DeleteOptions
// do not hold reads as a new DeleteBlankOptions reads it.
struct BlankRule {
    bool update = true;
    bool empty_text_blank = false;
    bool drawings_blank = false;
    bool merged_kept = true;
};

// The settings that steer what the stand-in does not do: formula results
// (no formula is calculated, so none is known to be empty) and a band of
// lines. One away from what a new object reads is refused.
constexpr const char* kRefusedSettings[] = {kept<Options::get_EmptyFormulaValueAsBlank>, kept<Options::get_StartIndex>,
                                            kept<Options::get_EndIndex>};

// Every setting the clean-up reads, the refused ones checked by value in
// blank_rule.
std::vector<std::string> blank_options_read() {
    std::vector<std::string> read{kept<api::DeleteOptions::get_UpdateReference>, kept<Options::get_EmptyStringAsBlank>,
                                  kept<Options::get_DrawingsAsBlank>, kept<Options::get_MergedVevadShrinkType>};
    read.insert(read.end(), std::begin(kRefusedSettings), std::end(kRefusedSettings));
    return read;
}

[[noreturn]] void refuse_setting(const std::string& setting) {
    engine::fail(engine::exception_types::kNotSupported,
                 "The stand-in does not delete blank lines with DeleteBlankOptions." + setting + ".");
}

BlankRule blank_rule(ClrHandle options) {
    BlankRule rule;
    const ClrObject* object = options ? peek_object(options) : nullptr;
    if (!object) return rule;
    rule.update = get_int(object, kept<api::DeleteOptions::get_UpdateReference>) != 0;
    if (!is_assignable(object->type_name, Options::name)) return rule;
    for (const char* setting : kRefusedSettings)
        if (get_int(object, setting)) refuse_setting(std::string(setting) + " set");
    const int64_t merged = get_int(object, kept<Options::get_MergedVevadShrinkType>);
    if (merged != kMergedKept && merged != kMergedShrunk)
        refuse_setting(std::string(kept<Options::get_MergedVevadShrinkType>) + " other than None or ShrinkToFit");
    rule.empty_text_blank = get_int(object, kept<Options::get_EmptyStringAsBlank>) != 0;
    rule.drawings_blank = get_int(object, kept<Options::get_DrawingsAsBlank>) != 0;
    rule.merged_kept = merged == kMergedKept;
    return rule;
}

bool holds_nothing(const engine::CellData& data, const BlankRule& rule) {
    const std::string* text = std::get_if<std::string>(&data.value);
    return rule.empty_text_blank && data.formula.empty() && text && text->empty();
}

// The lines the grid's cells hold something on, in order, once each: the
// cells come row by row, and a sheet's columns are few enough to be marked.
std::vector<int32_t> cell_lines(const engine::Vevad& grid, bool rows, const BlankRule& rule) {
    std::vector<int32_t> lines;
    std::vector<bool> marked(rows ? 0 : size_t(engine::kMaxColumn) + 1);
    for (const auto& [key, data] : grid.cells()) {
        if (holds_nothing(data, rule)) continue;
        const int32_t line = rows ? key.first : key.second;
        if (rows && (lines.empty() || lines.back() != line)) lines.push_back(line);
        if (!rows) marked[size_t(line)] = true;
    }
    for (size_t line = 0; line < marked.size(); ++line)
        if (marked[line]) lines.push_back(int32_t(line));
    return lines;
}

// The spans of lines that what stands beside the cells keeps, in order.
std::vector<LineSpan> kept_spans(const engine::Worksheet& sheet, bool rows, const BlankRule& rule) {
    std::vector<LineSpan> spans;
    if (rule.merged_kept)
        for (const engine::CellArea& a : sheet.vevad().merged_areas().areas())
            spans.push_back(rows ? LineSpan{a.start_row, a.end_row} : LineSpan{a.start_column, a.end_column});
    occupied_lines(sheet, rows, !rule.drawings_blank, spans);
    std::sort(spans.begin(), spans.end(), [](const LineSpan& a, const LineSpan& b) { return a.first < b.first; });
    return spans;
}

// The blank lines before the last one that is not, as runs (first line,
// count) from the last run to the first, so that deleting each in turn
// leaves the places of the runs still to go. The cells' lines and the kept
// spans, both in order, are walked side by side.
std::vector<std::pair<int32_t, int32_t>> blank_runs(const engine::Worksheet& sheet, bool rows, const BlankRule& rule) {
    const std::vector<int32_t> lines = cell_lines(sheet.vevad(), rows, rule);
    const std::vector<LineSpan> spans = kept_spans(sheet, rows, rule);
    std::vector<std::pair<int32_t, int32_t>> runs;
    int64_t next = 0;  // the first line not yet known to be kept
    auto keep = [&](int32_t first, int32_t last) {
        if (first > next) runs.push_back({int32_t(next), int32_t(first - next)});
        next = std::max(next, int64_t(last) + 1);
    };
    size_t l = 0, s = 0;
    while (l < lines.size() || s < spans.size()) {
        if (s == spans.size() || (l < lines.size() && lines[l] < spans[s].first)) {
            keep(lines[l], lines[l]);
            ++l;
        } else {
            keep(spans[s].first, spans[s].last);
            ++s;
        }
    }
    return {runs.rbegin(), runs.rend()};
}

// The runs go one delete after another, each rewriting the formulas that
// refer to its sheet: every formula of the workbook is taken through all
// of them before the first goes, and measured after each, so that one a
// run would refuse (a formula grown past what a cell holds, as #REF! takes
// the place of a deleted reference) refuses the clean-up with nothing
// changed. The walk costs what the deletes' own rewrites cost.
void check_formulas_follow(const engine::Worksheet& sheet, bool rows, const std::vector<std::pair<int32_t, int32_t>>& runs) {
    std::vector<engine::ReferenceEdit> edits;
    for (const auto& [at, total] : runs)
        if (std::optional<engine::LineEdit> edit = engine::Vevad::lines_edit(rows, false, at, total))
            edits.push_back(engine::ReferenceEdit::of_lines(*edit));
    auto follow = [&](const engine::Worksheet& keeper) {
        if (!keeper.vevad().may_hold_formulas()) return;
        for (const auto& [key, cell] : keeper.vevad().cells()) {
            std::string text = cell.formula;
            for (size_t i = 0; i < edits.size() && !text.empty(); ++i) {
                std::string next = engine::edited_references(text, edits[i], sheet.name(), &keeper == &sheet);
                if (next != text) keeper.vevad().check_rewrite_held(next, key.first, key.second);
                text = std::move(next);
            }
        }
    };
    const engine::Workbook* book = sheet.workbook();
    if (!book) return follow(sheet);
    for (int32_t i : book->worksheets().formula_sheets()) follow(*book->worksheets().get(i));
}

void delete_blank_lines(VevadObject* g, bool rows, ClrHandle options) {
    answer_void([&] {
        const BlankRule rule = blank_rule(options);
        const std::vector<std::pair<int32_t, int32_t>> runs = blank_runs(*g->sheet, rows, rule);
        if (rule.update && runs.size() > 1) check_formulas_follow(*g->sheet, rows, runs);
        engine::CellMoves moves(*g->sheet, rule.update ? engine::References::Follow : engine::References::Stay);
        for (const auto& [at, total] : runs) rows ? moves.delete_rows(at, total) : moves.delete_columns(at, total);
    });
}

void delete_blank_rows_000(VevadObject* grid) { delete_blank_lines(grid, true, nullptr); }
void delete_blank_rows_001(VevadObject* grid, ClrHandle options) { delete_blank_lines(grid, true, options); }
void delete_blank_columns_000(VevadObject* grid) { delete_blank_lines(grid, false, nullptr); }
void delete_blank_columns_001(VevadObject* grid, ClrHandle options) { delete_blank_lines(grid, false, options); }

struct Registrar {
    Registrar() {
        register_behaviour({
            logged<api::Vevad::DeleteBlankRows_000, delete_blank_rows_000>(),
            logged<api::Vevad::DeleteBlankRows_001, delete_blank_rows_001>(blank_options_read()),
            logged<api::Vevad::DeleteBlankColumns_000, delete_blank_columns_000>(),
            logged<api::Vevad::DeleteBlankColumns_001, delete_blank_columns_001>(blank_options_read()),
        });
    }
} g_registrar;

}  // namespace
