// What a sheet keeps by reference beside its cells, outside formulas: its
// print area and titles, its manual page breaks and its filter's range.
// Each moves with the cells it names whenever the formulas' references do,
// and follows the sheet's new name, through the engine's one hook for
// reference edits.
#include <mutex>
#include <unordered_set>

#include "../../engine/line_moves.h"
#include "../../engine/listeners.h"
#include "../../engine/reference_text.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../generic/reference_texts.h"
#include "kept_references.h"
#include "keys/zorvex_velto.h"

using namespace standin;

std::vector<const engine::Worksheet*> standin::sheets_beside(const engine::Worksheet& edited) {
    const engine::Workbook* book = edited.workbook();
    if (!book) return {&edited};
    std::vector<const engine::Worksheet*> out;
    for (int32_t i = 0; i < book->worksheets().count(); ++i) out.push_back(book->worksheets().get(i).get());
    return out;
}

namespace {
struct Keepers {
    std::mutex mutex;
    std::unordered_set<const engine::Worksheet*> sheets;  // each left when its sheet ends
};
Keepers& keepers() {
    static auto* k = new Keepers;  // sheets may end in exit-time destructors
    return *k;
}
}  // namespace

void standin::note_reference_keeper(const engine::Worksheet& sheet) {
    std::lock_guard<std::mutex> lock(keepers().mutex);
    keepers().sheets.insert(&sheet);
}

std::vector<const engine::Worksheet*> standin::keepers_beside(const engine::Worksheet& edited) {
    const engine::Workbook* book = edited.workbook();
    std::vector<const engine::Worksheet*> out{&edited};
    std::lock_guard<std::mutex> lock(keepers().mutex);
    for (const engine::Worksheet* sheet : keepers().sheets)
        if (sheet != &edited && book && sheet->workbook() == book) out.push_back(sheet);
    return out;
}

std::string standin::edited_reference_text(const std::string& text, const engine::ReferenceEdit& edit,
                                          const std::string& sheet, bool on_sheet) {
    std::optional<engine::reference_text::CellsText> read = engine::reference_text::cells_text(text);
    if (!read || !read->r1c1) return engine::edited_references(text, edit, sheet, on_sheet);
    read->r1c1 = false;
    read->absolute = true;
    const std::string as_a1 = engine::reference_text::written_cells(*read, read->cells, true);
    const std::string moved = engine::edited_references(as_a1, edit, sheet, on_sheet);
    if (moved == as_a1) return text;
    if (std::optional<engine::reference_text::CellsText> after = engine::reference_text::cells_text(moved)) {
        after->r1c1 = true;
        return engine::reference_text::written_cells(*after, after->cells, false);
    }
    // A sheet that went leaves the cells as they were written after its #REF!.
    const std::string cells = as_a1.substr(read->qualifier.size());
    if (moved.size() >= cells.size() && moved.compare(moved.size() - cells.size(), cells.size(), cells) == 0)
        return moved.substr(0, moved.size() - cells.size()) + text.substr(read->qualifier.size());
    return moved;
}

std::optional<std::string> standin::edited_text(const std::string& text, const engine::ReferenceEdit& edit,
                                                const engine::Worksheet& edited, const engine::Worksheet& keeper,
                                                KeptText as) {
    if (text.empty()) return std::nullopt;
    try {
        const bool on_sheet = &edited == &keeper;
        std::string moved = as == KeptText::block ? edited_reference_text(text, edit, edited.name(), on_sheet)
                                                  : engine::edited_references(text, edit, edited.name(), on_sheet);
        if (moved != text) return moved;
    } catch (const engine::EngineError&) {
    }
    return std::nullopt;
}

void standin::edit_kept_text(uint64_t id, const char* property, const engine::ReferenceEdit& edit,
                             const engine::Worksheet& edited, const engine::Worksheet& keeper, KeptText as) {
    std::optional<std::u16string> units = id ? stored_text(id, property) : std::nullopt;
    if (!units) return;
    if (std::optional<std::string> moved = edited_text(text_of(*units), edit, edited, keeper, as))
        store_text(id, property, to_utf16(*moved));
}

namespace {

// A break stands before its line (Row or Column) across its bounds; it
// moves as the area of those cells does, and goes with its line.
struct Breaks {
    const char* member;  // the sheet's property
    const char* type;    // the collection's type
    const char* at;
    const char* start;
    const char* end;
    bool rows;
};
const Breaks kBreaks[] = {
    {kept<api::Worksheet::get_HorizontalPageBreaks>, api::HorizontalPageBreakCollection::name,
     kept<api::HorizontalPageBreak::get_Row>, kept<api::HorizontalPageBreak::get_StartColumn>,
     kept<api::HorizontalPageBreak::get_EndColumn>, true},
    {kept<api::Worksheet::get_VerticalPageBreaks>, api::VerticalPageBreakCollection::name,
     kept<api::VerticalPageBreak::get_Column>, kept<api::VerticalPageBreak::get_StartRow>,
     kept<api::VerticalPageBreak::get_EndRow>, false},
};

void move_breaks(uint64_t sheet, const Breaks& b, const engine::LineEdit& edit) {
    const uint64_t id = stored_child(sheet, b.member);
    std::unique_ptr<ElementList> list = id ? element_list_of(id, b.type) : nullptr;
    if (!list) return;
    const std::vector<uint64_t> breaks = identities(*list);
    for (size_t i = breaks.size(); i-- > 0;) {
        if (!breaks[i]) continue;
        const auto at = int32_t(stored_int(breaks[i], b.at));
        const auto start = int32_t(stored_int(breaks[i], b.start)), end = int32_t(stored_int(breaks[i], b.end));
        const engine::CellArea area = b.rows ? engine::CellArea{at, start, at, end} : engine::CellArea{start, at, end, at};
        std::optional<engine::CellArea> moved = engine::moved_area(area, edit);
        if (!moved) {
            list->erase(static_cast<int32_t>(i));
            continue;
        }
        store_int(breaks[i], b.at, b.rows ? moved->start_row : moved->start_column);
        store_int(breaks[i], b.start, b.rows ? moved->start_column : moved->start_row);
        store_int(breaks[i], b.end, b.rows ? moved->end_column : moved->end_row);
    }
}

// Each object the sheet keeps a setting in (its page setup, its filter),
// with each reference text declared of its type.
template <class Each>
void each_setting_text(uint64_t sheet, Each&& each) {
    for (const SetValue& value : values_set(sheet))
        if (value.child)
            for (const ReferenceText& declared : reference_texts_of(value.child_type)) each(value.child, declared);
}

void sheet_settings_follow(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    for (const engine::Worksheet* keeper : keepers_beside(edited)) {
        const uint64_t sheet = kept_sheet_identity(keeper->vevad());
        if (!sheet) continue;
        each_setting_text(sheet, [&](uint64_t id, const ReferenceText& declared) {
            const std::optional<std::u16string> text = stored_text(id, declared.property);
            if (text && names_cells(declared, *text))
                edit_kept_text(id, declared.property, edit, edited, *keeper,
                               declared.form == ReferenceForm::formula ? KeptText::formula : KeptText::block);
        });
        if (keeper == &edited && edit.kind == engine::ReferenceEdit::Kind::Lines)
            for (const Breaks& b : kBreaks) move_breaks(sheet, b, edit.lines);
    }
}

engine::Listeners<KeptReferenceReader> g_readers;  // filled by static registrars

void read_sheet_settings(const engine::Worksheet& sheet, const KeptReferenceVisit& visit) {
    if (const uint64_t id = kept_sheet_identity(sheet.vevad()))
        each_setting_text(id, [&](uint64_t child, const ReferenceText& declared) { visit(child, declared.property); });
}

// The page setup and the filter are where a sheet keeps its print ranges
// and its filter's range: a sheet that has read either may keep them.
template <class Getter>
ClrHandle noted_keeper(ClrHandle self) {
    ClrHandle made = generated<Getter>()(self);
    if (const auto* sheet = dynamic_cast<SheetObject*>(peek_object(self)); sheet && made) note_reference_keeper(*sheet->sheet);
    return made;
}

// A copy keeps copies of what its source keeps, whichever road made it.
void copy_noted(const engine::Worksheet& source, const engine::Worksheet& copy, const engine::SheetRenames&) {
    std::lock_guard<std::mutex> lock(keepers().mutex);
    if (keepers().sheets.count(&source)) keepers().sheets.insert(&copy);
}

void sheet_gone(const engine::Worksheet& sheet) {
    std::lock_guard<std::mutex> lock(keepers().mutex);
    keepers().sheets.erase(&sheet);
}

struct Followers {
    Followers() {
        engine::add_reference_edit_observer(sheet_settings_follow);
        engine::add_sheet_copy_observer(copy_noted);
        engine::add_sheet_end_observer(sheet_gone);
        add_kept_reference_reader(read_sheet_settings);
        register_behaviour({override<api::Worksheet::get_PageSetup>(noted_keeper<api::Worksheet::get_PageSetup>),
                            override<api::Worksheet::get_AutoFilter>(noted_keeper<api::Worksheet::get_AutoFilter>)});
    }
} g_followers;

}  // namespace

void standin::add_kept_reference_reader(KeptReferenceReader reader) { g_readers.add(reader); }

void standin::each_kept_reference(const engine::Worksheet& sheet, const KeptReferenceVisit& visit) { g_readers.tell(sheet, visit); }
