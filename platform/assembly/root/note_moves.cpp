// Notes and links move with the cells when rows, columns or cell ranges are
// inserted, deleted or moved, go with deleted cells, and are copied with
// their sheet or with the cells of a copied range.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sheet_notes.h"

#include "../../engine/line_moves.h"
#include "../adapter/engine_copies.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "attachment_copies.h"
#include "cell_copies.h"
#include "line_occupants.h"
#include "sheet_collections.h"

using namespace standin;
using namespace standin::notes;

namespace {

// A note goes to its new cell with its reply thread, where it has one, and
// so its replies, which read the thread's cell: a thread is made only when
// it is read, and made then on the note's cell. Nothing here hands out a
// handle, so that the note and its thread stay what they were to their
// owners (a handle made of them here would keep them, or their copies,
// from going with what holds them).
void place_comment(uint64_t comment, engine::CellPosition at) {
    store_int(comment, kept<api::Comment::get_Row>, at.row);
    store_int(comment, kept<api::Comment::get_Column>, at.column);
    const uint64_t thread = stored_child(comment, kept<api::Comment::get_ThreadedComments>);
    if (!thread) return;
    store_int(thread, kThreadRow, at.row);
    store_int(thread, kThreadColumn, at.column);
}

// Each note of the grid goes where `cell` sends its place; nothing from it
// drops it.
template <class CellMove>
void move_note_list(const engine::Vevad& grid, CellMove&& cell) {
    std::unique_ptr<ElementList> notes = kept_notes(grid);
    if (!notes) return;
    for (int32_t i = notes->count() - 1; i >= 0; --i) {
        uint64_t id = id_at(*notes, i);
        if (!id) continue;
        engine::CellPosition at{int32_t(stored_int(id, kept<api::Comment::get_Row>)), int32_t(stored_int(id, kept<api::Comment::get_Column>))};
        if (std::optional<engine::CellPosition> to = cell(at))
            place_comment(id, *to);
        else
            notes->erase(i);
    }
}

// Each link of the grid goes where `area` sends its area; nothing from it
// drops it.
template <class AreaMove>
void move_link_list(const engine::Vevad& grid, AreaMove&& area) {
    std::unique_ptr<ElementList> links = kept_links(grid);
    if (!links) return;
    for (int32_t i = links->count() - 1; i >= 0; --i) {
        uint64_t id = id_at(*links, i);
        {
            std::lock_guard<std::mutex> lock(link_places().mutex);
            auto found = link_places().areas.find(id);
            if (found == link_places().areas.end()) continue;
            if (std::optional<engine::CellArea> to = area(found->second)) {
                found->second = *to;
                continue;
            }
            link_places().areas.erase(found);
        }
        links->erase(i);  // the link may go now, and what is kept of it: outside the lock
    }
}

template <class CellMove, class AreaMove>
void move_notes(const engine::Vevad& grid, CellMove&& cell, AreaMove&& area) {
    move_note_list(grid, cell);
    move_link_list(grid, area);
}

void notes_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    move_notes(grid, [&](engine::CellPosition at) { return engine::moved_cell(at, edit); },
               [&](const engine::CellArea& a) { return engine::moved_area(a, edit); });
}

// An insert may not push a note or link off the sheet, as it may not push a
// cell's value: it is refused before anything moves, rather than drop them.
[[noreturn]] void refuse_pushed_off(const engine::LineEdit& edit, const char* what, const std::string& place) {
    engine::fail(engine::exception_types::kInvalidOperation,
                 engine::edit_words(edit) + " would push the " + what + " of " + place + " off the sheet");
}

void notes_check_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    if (edit.count <= 0) return;
    const int64_t last = edit.rows ? engine::kMaxRow : engine::kMaxColumn;
    auto pushed_off = [&](int32_t line, int32_t across_lo, int32_t across_hi) {
        return across_lo >= edit.band_lo && across_hi <= edit.band_hi && line >= edit.at &&
               int64_t(line) + edit.count > last;
    };
    if (std::unique_ptr<ElementList> notes = kept_notes(grid))
        for (uint64_t id : identities(*notes)) {
            if (!id) continue;
            const int32_t row = int32_t(stored_int(id, kept<api::Comment::get_Row>));
            const int32_t column = int32_t(stored_int(id, kept<api::Comment::get_Column>));
            if (edit.rows ? pushed_off(row, column, column) : pushed_off(column, row, row))
                refuse_pushed_off(edit, "note", engine::cell_index_to_name(row, column));
        }
    if (std::unique_ptr<ElementList> links = kept_links(grid)) {
        std::optional<engine::CellArea> off;
        {
            std::lock_guard<std::mutex> lock(link_places().mutex);
            for (uint64_t id : identities(*links)) {
                auto found = id ? link_places().areas.find(id) : link_places().areas.end();
                if (found == link_places().areas.end()) continue;
                const engine::CellArea& a = found->second;
                if (edit.rows ? pushed_off(a.end_row, a.start_column, a.end_column)
                              : pushed_off(a.end_column, a.start_row, a.end_row))
                    off = a;
            }
        }
        if (off) refuse_pushed_off(edit, "link", engine::area_name(*off));  // outside the lock
    }
}

// Cut and paste: the notes and links of the moved cells go with them, and
// those the pasted cells cover are dropped (as their cells' contents are).
void notes_follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    const int32_t down = row - from.start_row, right = column - from.start_column;
    const engine::CellArea to = from.offset(down, right);
    move_notes(
        grid,
        [&](engine::CellPosition at) -> std::optional<engine::CellPosition> {
            if (from.contains(at.row, at.column)) return engine::CellPosition{at.row + down, at.column + right};
            if (to.contains(at.row, at.column)) return std::nullopt;
            return at;
        },
        [&](const engine::CellArea& a) -> std::optional<engine::CellArea> {
            if (from.contains(a)) return a.offset(down, right);
            if (to.contains(a)) return std::nullopt;
            return a;
        });
}

// Empties the notes and links a sheet kept before its cells were replaced.
// A link taken out keeps its area, so that one put back writes on its cells
// again.
void drop_notes(const engine::Vevad& grid) {
    if (std::unique_ptr<ElementList> notes = kept_notes(grid))
        while (notes->count() > 0) notes->erase(notes->count() - 1);
    if (std::unique_ptr<ElementList> links = kept_links(grid))
        while (links->count() > 0) links->erase(links->count() - 1);
}

engine::WorksheetPtr sheet_of(const engine::Worksheet& sheet) {
    return std::const_pointer_cast<engine::Worksheet>(sheet.shared_from_this());
}

// Copies of a grid's notes, or of its links, made as they are picked, each
// with the place it goes: the grid they are copied to may be theirs, and
// what the copy covers there goes before they are placed.
class PickedNotes : public PickedCopies<engine::CellPosition> {
public:
    void place(const CellCopy& copy) override { place_on(copy.target); }
    // Each copy is tied to the list that takes it, and what it copies of its
    // source (a note's reply thread) to the copy, as for what a sheet's lists
    // hold: held rather than tied, a copied thread would outlive its note.
    void place_on(const engine::Worksheet& target) {
        if (empty()) return;
        std::unique_ptr<ElementList> to = element_list_of(sheet_collection_id<api::Worksheet::get_Comments>(sheet_of(target), kCommentsType), kCommentsType);
        hand_over([&](uint64_t note, engine::CellPosition at) {
            place_comment(note, at);
            append(*to, note, kCommentType);
        });
    }
};
// A link put into a sheet's list by the list's own members, not by an add,
// stands on no cells: only a copy of the whole sheet takes it, placed on
// none.
class PickedLinks : public PickedCopies<std::optional<engine::CellArea>> {
public:
    void place(const CellCopy& copy) override { place_on(copy.target); }
    void place_on(const engine::Worksheet& target) {
        if (empty()) return;
        const uint64_t owner = sheet_collection_id<api::Worksheet::get_Hyperlinks>(sheet_of(target), kLinksType);
        std::unique_ptr<ElementList> to = element_list_of(owner, kLinksType);
        hand_over([&](uint64_t link, const std::optional<engine::CellArea>& area) {
            if (area) {
                std::lock_guard<std::mutex> lock(link_places().mutex);
                link_places().areas[link] = *area;
            }
            append(*to, link, kLinkType);
        });
    }
};

template <class CellPick>
std::unique_ptr<PickedNotes> pick_note_list(const engine::Vevad& grid, CellPick&& cell) {
    auto out = std::make_unique<PickedNotes>();
    if (std::unique_ptr<ElementList> notes = kept_notes(grid))
        for (uint64_t id : identities(*notes))
            if (id)
                if (auto to = cell(engine::CellPosition{int32_t(stored_int(id, kept<api::Comment::get_Row>)), int32_t(stored_int(id, kept<api::Comment::get_Column>))}))
                    out->add([id = id] { return copy_tied_state(id); }, *to);
    return out;
}

// `placeless`: whether the links that stand on no cells come along.
template <class AreaPick>
std::unique_ptr<PickedLinks> pick_link_list(const engine::Vevad& grid, AreaPick&& area, bool placeless = false) {
    auto out = std::make_unique<PickedLinks>();
    std::unique_ptr<ElementList> links = kept_links(grid);
    if (!links) return out;
    std::vector<std::pair<uint64_t, std::optional<engine::CellArea>>> picked;
    {
        std::lock_guard<std::mutex> lock(link_places().mutex);
        for (uint64_t id : identities(*links)) {
            auto found = id ? link_places().areas.find(id) : link_places().areas.end();
            if (found != link_places().areas.end()) {
                if (auto to = area(found->second)) picked.emplace_back(id, *to);
            } else if (id && placeless) {
                picked.emplace_back(id, std::nullopt);
            }
        }
    }
    for (const auto& [id, to] : picked) out->add([id = id] { return copy_tied_state(id); }, to);  // outside the lock
    return out;
}

// The copy of a sheet takes copies of its notes and links in place of its
// own, its replies' authors listed in the copy's workbook.
void notes_follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    if (&source == &copy) return;
    auto same = [](const auto& place) { return std::optional(place); };
    std::unique_ptr<PickedNotes> notes = pick_note_list(source.vevad(), same);
    std::unique_ptr<PickedLinks> links = pick_link_list(source.vevad(), same, true);
    drop_notes(copy.vevad());
    notes->place_on(copy);
    links->place_on(copy);
    list_reply_authors(source, copy);
}

// A copy of cells: the notes and links inside its source come along to the
// same places from the destination's first cell, in place of those the
// pasted cells cover.
std::unique_ptr<PickedAttachments> pick_copied_notes(const CellCopy& copy) {
    return pick_note_list(copy.source.vevad(), [&](engine::CellPosition at) -> std::optional<engine::CellPosition> {
        if (!copy.area.contains(at.row, at.column)) return std::nullopt;
        return engine::CellPosition{at.row + copy.rows, at.column + copy.columns};
    });
}
void clear_copied_notes(const CellCopy& copy) {
    const engine::CellArea to = copy.destination();
    move_note_list(copy.target.vevad(), [&](engine::CellPosition at) {
        return to.contains(at.row, at.column) ? std::nullopt : std::optional(at);
    });
}
std::unique_ptr<PickedAttachments> pick_copied_links(const CellCopy& copy) {
    return pick_link_list(copy.source.vevad(), [&](const engine::CellArea& a) -> std::optional<engine::CellArea> {
        if (!copy.area.contains(a)) return std::nullopt;
        return a.offset(copy.rows, copy.columns);
    });
}
void clear_copied_links(const CellCopy& copy) {
    const engine::CellArea to = copy.destination();
    move_link_list(copy.target.vevad(), [&](const engine::CellArea& a) { return to.contains(a) ? std::nullopt : std::optional(a); });
}

// A note or a link is what its cells hold beside their values: the lines
// it stands on are not blank.
void note_lines(const engine::Worksheet& sheet, bool rows, std::vector<LineSpan>& spans) {
    if (std::unique_ptr<ElementList> notes = kept_notes(sheet.vevad()))
        for (uint64_t id : identities(*notes)) {
            if (!id) continue;
            const int32_t at = int32_t(stored_int(id, rows ? kept<api::Comment::get_Row> : kept<api::Comment::get_Column>));
            spans.push_back({at, at});
        }
    std::unique_ptr<ElementList> links = kept_links(sheet.vevad());
    if (!links) return;
    std::lock_guard<std::mutex> lock(link_places().mutex);
    for (uint64_t id : identities(*links)) {
        auto found = id ? link_places().areas.find(id) : link_places().areas.end();
        if (found == link_places().areas.end()) continue;
        const engine::CellArea& a = found->second;
        spans.push_back(rows ? LineSpan{a.start_row, a.end_row} : LineSpan{a.start_column, a.end_column});
    }
}

struct Followers {
    Followers() {
        engine::add_line_edit_check(notes_check_edit);
        engine::add_line_edit_observer(notes_follow_edit);
        engine::add_area_move_observer(notes_follow_move);
        add_sheet_copier({nullptr, notes_follow_copy});
        add_line_occupant({false, note_lines});
        add_attachment_family({nullptr, pick_copied_notes, clear_copied_notes});
        add_attachment_family({nullptr, pick_copied_links, clear_copied_links});
    }
} g_followers;

}  // namespace

void standin::drop_cell_notes(const engine::Vevad& grid) { drop_notes(grid); }
