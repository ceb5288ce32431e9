// A sheet's charts follow what is done to the sheet: their data references
// move with its edited cells, and copies of the sheet or of its cells take
// copies of the charts along.
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/formula_references.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../generic/reference_texts.h"
#include "../root/attachment_copies.h"
#include "../root/kept_references.h"
#include "chart_lists.h"
#include "series_ranges.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using api::Drawing::Shape;

// ---- following the grid ----------------------------------------------------------------------
// The data references of a chart (its series' values, category values,
// bubble sizes and cell names, its series' category data, its data range)
// to an edited sheet move with the sheet's cells, and follow its new name,
// whenever formula references do: a range grows and shrinks with the lines
// inserted and deleted inside it, and one whose cells all go becomes #REF!.
// A reference without a sheet is to the chart's own. One that cannot be
// moved faithfully stays as it was.
// Every data reference of a chart: its data range, and the reference texts
// declared of its series list and of each series that name cells (a
// series' name only where it refers to one, "=Data!B1").
template <class Each>
void each_declared(uint64_t id, const char* type, Each&& each) {
    for (const ReferenceText& declared : reference_texts_of(type))
        if (const std::optional<std::u16string> text = stored_text(id, declared.property); text && names_cells(declared, *text))
            each(id, declared.property);
}

template <class Each>
void each_reference(uint64_t chart, Each&& each) {
    each(chart, kDataRange.name());
    const uint64_t id = stored_child(chart, kept<api::Charts::Chart::get_NSeries>);
    std::unique_ptr<ElementList> series = id ? element_list_of(id, api::Charts::SeriesCollection::name) : nullptr;
    if (!series) return;
    each_declared(id, api::Charts::SeriesCollection::name, each);
    for (uint64_t one : identities(*series))
        if (one) each_declared(one, api::Charts::Series::name, each);
}

void series_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    struct Held {
        uint64_t chart;
        bool on_sheet;  // the chart stands on the edited sheet
    };
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        for (const auto& [key, list] : chart_lists().by_sheet) {
            engine::WorksheetPtr sheet = list.sheet.lock();
            const bool on_sheet = sheet.get() == &edited;
            if (!sheet || (!on_sheet && (!edited.workbook() || sheet->workbook() != edited.workbook()))) continue;
            for (const auto& chart : list.charts) held.push_back({chart->id, on_sheet});
        }
    }
    const std::string& sheet = edited.name();
    for (const Held& h : held)
        each_reference(h.chart, [&](uint64_t id, const char* property) {
            rewrite_reference(id, property, [&](const std::string& text) {
                return edited_reference_text(text, edit, sheet, h.on_sheet);
            });
            if (std::strcmp(property, kept<api::Charts::Series::get_Values>) == 0) recount_points(id);
        });
}

// ---- copied with the sheet -----------------------------------------------------------------
// The copy of a sheet holds copies of its charts (their series, their place)
// in place of its own; their data references that name the source sheet
// name the copy, the others stay as they are.
void charts_follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const BookPtr book = placed_book(copy.workbook());
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    std::vector<uint64_t> from, replaced;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        auto found = chart_lists().by_sheet.find(&source);
        if (found != chart_lists().by_sheet.end() && !found->second.sheet.expired())
            for (const auto& chart : found->second.charts) from.push_back(chart->id);
        auto own = chart_lists().by_sheet.find(&copy);
        if (own != chart_lists().by_sheet.end()) {
            for (const auto& chart : own->second.charts) {
                replaced.push_back(chart->id);
                chart_lists().owners.erase(chart->id);
            }
            chart_lists().by_sheet.erase(own);
        }
    }
    const uint64_t sheet = book ? sheet_identity(target, &book) : 0;
    for (uint64_t id : replaced) untie_identity(id, sheet);
    if (!book || from.empty()) return;
    std::vector<std::unique_ptr<ClrObject>> copies;
    for (uint64_t id : from) {
        auto chart = std::make_unique<ClrObject>(kChartType);
        chart->id = copy_tied_state(id);
        tie_identity(chart->id, sheet);
        // The copy named the copy in its series' declared texts as it copied
        // them; the data range is the chart's own slot.
        retarget_copied_reference(chart->id, kDataRange.name());
        copies.push_back(std::move(chart));
    }
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    SheetCharts& list = chart_list_of(target);
    for (auto& chart : copies) {
        chart_lists().owners[chart->id] = {book, target};
        list.charts.push_back(std::move(chart));
    }
}

// ---- copied with cells -------------------------------------------------------------------
// A copy of cells takes the charts whose upper-left cell it copies, placed
// as far from the copy's first cell; a copy that would stand off the sheet
// is refused. The copies plot what their sources plot: on another sheet, a
// data reference without a sheet names the source's; in another workbook it
// would name that workbook's sheets, so a copy there is refused.
struct AnchoredChart {
    uint64_t id;
    int32_t corners[4];  // upper-left row and column, lower-right row and column
};

std::vector<AnchoredChart> charts_in(const engine::Worksheet& sheet, const engine::CellArea& area) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        auto found = chart_lists().by_sheet.find(&sheet);
        if (found != chart_lists().by_sheet.end() && found->second.sheet.lock().get() == &sheet)
            for (const auto& chart : found->second.charts) ids.push_back(chart->id);
    }
    std::vector<AnchoredChart> out;
    for (uint64_t id : ids) {
        ClrObject chart(kChartType);
        chart.id = id;
        ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
        if (const ClrObject* shape = object_of(handle)) {
            const AnchoredChart a{id, {int32_t(get_int(shape, kept<Shape::get_UpperLeftRow>)), int32_t(get_int(shape, kept<Shape::get_UpperLeftColumn>)),
                                       int32_t(get_int(shape, kept<Shape::get_LowerRightRow>)), int32_t(get_int(shape, kept<Shape::get_LowerRightColumn>))}};
            if (area.contains(a.corners[0], a.corners[1])) out.push_back(a);
        }
        free_handle(handle);
    }
    return out;
}

void check_chart_copies(const CellCopy& copy, const char* member) {
    const std::vector<AnchoredChart> anchored = charts_in(copy.source, copy.area);
    if (!anchored.empty() && copy.source.workbook() != copy.target.workbook())
        engine::fail(engine::exception_types::kNotSupported,
                     std::string(member) + ": the stand-in does not copy a chart with the cells into another workbook, "
                                           "where its data would name that workbook's sheets; nothing was copied.");
    for (const AnchoredChart& a : anchored)
        if (int64_t(a.corners[2]) + copy.rows > engine::kMaxRow || int64_t(a.corners[3]) + copy.columns > engine::kMaxColumn)
            engine::fail(engine::exception_types::kArgumentOutOfRange,
                         std::string(member) + ": a chart copied with the cells would stand off the sheet; nothing was copied.");
}

// "A1:B4" as "Sheet1!A1:B4"; a list of values, or a reference that names a
// sheet, as it is.
std::string qualified(const std::string& text, const std::string& sheet) {
    const std::optional<std::vector<engine::ReferredArea>> areas = engine::referred_areas(text);
    if (!areas || areas->size() != 1 || !(*areas)[0].sheet.empty()) return text;
    const size_t at = !text.empty() && text[0] == '=' ? 1 : 0;
    return text.substr(0, at) + engine::quoted_sheet_name(sheet) + "!" + text.substr(at);
}

// Copies of the charts a copy of cells takes, with their sources' corners;
// charts under the destination stay beside them.
class PickedCharts : public PickedCopies<AnchoredChart> {
public:
    void place(const CellCopy& copy) override {
        const BookPtr book = placed_book(copy.target.workbook());
        if (empty() || !book) return;
        engine::WorksheetPtr sheet = std::const_pointer_cast<engine::Worksheet>(copy.target.shared_from_this());
        const uint64_t sheet_id = sheet_identity(sheet, &book);
        hand_over([&](uint64_t id, const AnchoredChart& a) {
            auto chart = std::make_unique<ClrObject>(kChartType);
            chart->id = id;
            tie_identity(chart->id, sheet_id);
            place_chart(*chart, &copy.target.vevad(), a.corners[0] + copy.rows, a.corners[1] + copy.columns,
                        a.corners[2] + copy.rows, a.corners[3] + copy.columns);
            if (&copy.target != &copy.source)
                each_reference(chart->id, [&](uint64_t reference, const char* property) {
                    rewrite_reference(reference, property, [&](const std::string& text) { return qualified(text, copy.source.name()); });
                });
            std::lock_guard<std::mutex> lock(chart_lists().mutex);
            chart_lists().owners[chart->id] = {book, sheet};
            chart_list_of(sheet).charts.push_back(std::move(chart));
        });
    }
};

std::unique_ptr<PickedAttachments> pick_charts(const CellCopy& copy) {
    auto out = std::make_unique<PickedCharts>();
    for (const AnchoredChart& a : charts_in(copy.source, copy.area)) out->add([id = a.id] { return copy_tied_state(id); }, a);
    return out;
}

// The data references of a sheet's charts.
void read_chart_references(const engine::Worksheet& sheet, const KeptReferenceVisit& visit) {
    std::vector<uint64_t> charts;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        auto found = chart_lists().by_sheet.find(&sheet);
        if (found != chart_lists().by_sheet.end() && found->second.sheet.lock().get() == &sheet)
            for (const auto& chart : found->second.charts) charts.push_back(chart->id);
    }
    for (uint64_t chart : charts) each_reference(chart, visit);
}

struct Followers {
    Followers() {
        engine::add_reference_edit_observer(series_follow_edit);
        add_kept_reference_reader(read_chart_references);
        add_sheet_copier({nullptr, &charts_follow_copy});
        add_attachment_family({check_chart_copies, pick_charts, nullptr});
    }
} g_followers;

}  // namespace
