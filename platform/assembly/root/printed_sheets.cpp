// What a sheet prints, read for every save and renderer: nothing while it
// is hidden; else a page of its setup's paper, turned for landscape, cut
// where its manual page breaks stand. Before that, the setup is held to
// what the output honours: a page setting a script changed that the output
// does not print (margins, scaling, print area and titles, headers and
// footers, and the rest) is refused, naming it, so that no page comes out
// as if it had been honoured.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/printed_classes.h"
#include "../core/stored_numbers.h"
#include "../generic/lists.h"
#include "../../engine/printed_pages.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_slicers.h"
#include "keys/zorvex_velto_timelines.h"
#include "page_margins.h"
#include "page_setup.h"
#include "paper_sizes.h"

using namespace standin;

namespace {

using Setup = api::PageSetup;
constexpr int64_t kLandscape = 0, kVisible = 0;

// The setup is read whole: every property set away from what a new setup
// reads must be one the page classes say a page prints, and no header or
// footer may print anything. Fails with the .NET exception when one is not.
void check_settings(uint64_t setup, const engine::PrintedOutput& output) {
    if (!setup) return;
    const std::string unprinted = unprinted_setting(setup, Setup::name, true);
    if (!unprinted.empty())
        engine::fail(engine::exception_types::kNotSupported,
                     std::string("The stand-in's ") + output.member + " does not do " + unprinted + " away from its default.");
    if (const char* shown = shown_header_or_footer(setup))
        engine::fail(engine::exception_types::kNotSupported, std::string("The stand-in's ") + output.member +
                                                                 " does not print a header or footer (PageSetup." + shown + ").");
}

// The lines a manual break of the sheet stands before, in one direction.
std::vector<int32_t> breaks_of(uint64_t sheet, const char* member, const char* type, const char* at) {
    std::vector<int32_t> out;
    const uint64_t id = stored_child(sheet, member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, type) : nullptr;
    if (!list) return out;
    for (uint64_t element : identities(*list))
        if (element) out.push_back(static_cast<int32_t>(stored_int(element, at)));
    return out;
}

// The sheet's collections of what is drawn over its cells, as the stand-in
// holds them (a sheet's charts answer for themselves).
struct Drawn {
    const char* member;  // the sheet's property
    const char* type;    // the collection's type
    const char* named;   // what one of its elements is, as a refusal names it
};
const Drawn kDrawn[] = {
    {kept<api::Worksheet::get_Pictures>, api::Drawing::PictureCollection::name, "a picture"},
    {kept<api::Worksheet::get_TextBoxes>, api::Drawing::TextBoxCollection::name, "a text box"},
    {kept<api::Worksheet::get_CheckBoxes>, api::Drawing::CheckBoxCollection::name, "a check box"},
    {kept<api::Worksheet::get_OleObjects>, api::Drawing::OleObjectCollection::name, "an OLE object"},
    {kept<api::Worksheet::get_Shapes>, api::Drawing::ShapeCollection::name, "a shape"},
    {kept<api::Worksheet::get_Slicers>, api::Slicers::SlicerCollection::name, "a slicer"},
    {kept<api::Worksheet::get_Timelines>, api::Timelines::TimelineCollection::name, "a timeline"},
};

std::string drawn_on(const engine::Worksheet& grid) {
    const uint64_t sheet = kept_sheet_identity(grid.vevad());
    for (const Drawn& d : kDrawn) {
        const uint64_t id = sheet ? stored_child(sheet, d.member) : 0;
        std::unique_ptr<ElementList> list = id ? element_list_of(id, d.type) : nullptr;
        if (list && list->count() > 0) return d.named;
    }
    return {};
}

engine::PrintedPage printed(const engine::Worksheet& sheet, const engine::PrintedOutput& output) {
    engine::PrintedPage page;
    const uint64_t id = kept_sheet_identity(sheet.vevad());
    if (!id) return page;
    page.printed = stored_int(id, kept<api::Worksheet::get_VisibilityType>) == kVisible;
    if (!page.printed) return page;
    const uint64_t setup = stored_child(id, kept<api::Worksheet::get_PageSetup>);
    check_settings(setup, output);
    const std::pair<double, double> paper = paper_of(setup);
    const bool turned = stored_int_or(setup, kept<Setup::get_Orientation>, Setup::get_Orientation::initial) == kLandscape;
    page.width_inches = turned ? paper.second : paper.first;
    page.height_inches = turned ? paper.first : paper.second;
    page.margins = margins_of(setup);
    page.row_breaks = breaks_of(id, kept<api::Worksheet::get_HorizontalPageBreaks>, api::HorizontalPageBreakCollection::name,
                                kept<api::HorizontalPageBreak::get_Row>);
    page.column_breaks = breaks_of(id, kept<api::Worksheet::get_VerticalPageBreaks>, api::VerticalPageBreakCollection::name,
                                   kept<api::VerticalPageBreak::get_Column>);
    return page;
}

struct Registrar {
    Registrar() {
        engine::set_page_reader(printed);
        engine::add_drawing_reader(drawn_on);
    }
} g_registrar;

}  // namespace
