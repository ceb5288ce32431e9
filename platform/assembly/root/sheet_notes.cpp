// The notes, reply threads, hyperlinks and editable ranges of a sheet. Each
// sheet keeps one collection of each kind; adding to a collection makes a new
// element that stands for its cell or area, so that Python, which cannot
// construct these elements, reaches them through the collection's list
// protocol. A cell finds its note there, and a range adds its hyperlinks
// there. A hyperlink remembers its collection so that it can delete
// itself; the areas of hyperlinks and ranges are kept here and handed out as
// CellArea boxes, whose fields the CellArea members read. Notes and links
// move with the cells when rows, columns or cell ranges are inserted,
// deleted or moved, go with deleted cells, and are copied with their sheet.
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../core/logged.h"
#include "../../engine/cell_area.h"
#include "../../engine/cell_names.h"
#include "../../engine/line_moves.h"
#include "../core/array_copy.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../generic/lists.h"
#include "../core/list_members.h"
#include "sheet_members.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kCommentType = api::Comment::name;
constexpr const char* kCommentsType = api::CommentCollection::name;
constexpr const char* kLinksType = api::HyperlinkCollection::name;
constexpr const char* kThreadType = api::ThreadedCommentCollection::name;
constexpr const char* kThreadedType = api::ThreadedComment::name;
constexpr const char* kAuthorType = api::ThreadedCommentAuthor::name;
constexpr const char* kLinkType = api::Hyperlink::name;
constexpr const char* kRangeType = api::ProtectedRange::name;

// The values of TargetModeType, which a new hyperlink takes from its address.
enum TargetMode : int32_t { kExternal = 0, kFilePath = 1, kEmail = 2, kCellReference = 3 };

struct State {
    std::mutex mutex;
    std::map<uint64_t, engine::CellArea> link_areas;          // by hyperlink identity
    std::map<uint64_t, uint64_t> link_owners;                 // hyperlink identity: its collection
    std::map<uint64_t, std::vector<engine::CellArea>> range_areas;  // by range identity
};
State& state() {
    static auto* s = new State;
    return *s;
}

// A hyperlink or an edit range that goes takes what is kept of it along.
void forget(uint64_t id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().link_areas.erase(id);
    state().link_owners.erase(id);
    state().range_areas.erase(id);
}

ClrHandle box(const engine::CellArea& area) { return new_handle(new CellAreaObject(area)); }

// The elements of the collection behind `self`, or null after raising.
std::unique_ptr<ElementList> elements_of(ClrHandle self) { return element_list_of(self); }

// The identity of element i, 0 for a null one.
uint64_t id_at(const ElementList& list, int32_t i) {
    ClrHandle element = list.handle_at(i);
    uint64_t id = element ? object_of(element)->id : 0;
    if (element) free_handle(element);
    return id;
}

// Puts a new element at the end; its position, or -1 after raising.
int32_t append(ElementList& list, uint64_t element, const char* type) {
    return answer(-1, [&] { return append_identity(list, element, type); });
}

void store_string(uint64_t id, const char* property, const PyStringArg* value) {
    if (std::optional<std::string> text = text_of(value)) store_text(id, property, to_utf16(*text));
}

// ---- comments ----------------------------------------------------------------------------
// The position of the comment on that cell, or -1.
int32_t comment_at(const ElementList& list, int32_t row, int32_t column) {
    for (int32_t i = 0; i < list.count(); ++i) {
        uint64_t id = id_at(list, i);
        if (id && stored_int(id, kept<api::Comment::get_Row>) == row && stored_int(id, kept<api::Comment::get_Column>) == column) return i;
    }
    return -1;
}

int32_t add_comment(ElementList& list, int32_t row, int32_t column) {
    engine::check_row_index(row);
    engine::check_column_index(column);
    if (comment_at(list, row, column) >= 0)
        engine::fail(engine::exception_types::kArgument,
                     "Cell " + engine::cell_index_to_name(row, column) + " already has a comment.");
    uint64_t comment = new_identity(kCommentType);
    store_int(comment, kept<api::Comment::get_Row>, row);
    store_int(comment, kept<api::Comment::get_Column>, column);
    return append(list, comment, kCommentType);
}

engine::CellPosition cell_of(const PyStringArg* cell_name) {
    std::optional<std::string> name = text_of(cell_name);
    if (!name) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cellName')");
    return engine::cell_name_to_index(*name);
}

// The cell a name stands for, or nullopt after raising.
std::optional<engine::CellPosition> place_named(const PyStringArg* cell_name) {
    return answer<std::optional<engine::CellPosition>>(std::nullopt, [&] { return std::optional(cell_of(cell_name)); });
}

int32_t comments_add_place(ClrHandle self, int32_t row, int32_t column) {
    std::unique_ptr<ElementList> list = elements_of(self);
    return list ? answer(0, [&] { return add_comment(*list, row, column); }) : 0;
}
int32_t comments_add_name(ClrHandle self, const PyStringArg* cell_name) {
    std::unique_ptr<ElementList> list = elements_of(self);
    return list ? answer(0, [&] {
        engine::CellPosition at = cell_of(cell_name);
        return add_comment(*list, at.row, at.column);
    })
                : 0;
}

ClrHandle comments_get(ClrHandle self, int32_t row, int32_t column) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return nullptr;
    int32_t at = comment_at(*list, row, column);
    return at < 0 ? nullptr : list->handle_at(at);
}

// Removing from a cell without a comment changes nothing.
void remove_comment(ElementList& list, int32_t row, int32_t column) {
    int32_t at = comment_at(list, row, column);
    if (at >= 0) list.erase(at);
}
void comments_remove_name(ClrHandle self, const PyStringArg* cell_name) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return;
    answer_void([&] {
        engine::CellPosition at = cell_of(cell_name);
        remove_comment(*list, at.row, at.column);
    });
}
void comments_remove_place(ClrHandle self, int32_t row, int32_t column) {
    if (std::unique_ptr<ElementList> list = elements_of(self)) remove_comment(*list, row, column);
}

// The reply thread of a comment: one collection per comment, which knows the
// cell its replies stand on.
ClrHandle thread_of(uint64_t comment) {
    ClrHandle handle = handle_to(comment, kCommentType);
    ClrHandle thread = get_child(object_of(handle), kept<api::Comment::get_ThreadedComments>, kThreadType);
    free_handle(handle);
    if (ClrObject* object = object_of(thread)) {
        store_int(object->id, "Row", stored_int(comment, kept<api::Comment::get_Row>));
        store_int(object->id, "Column", stored_int(comment, kept<api::Comment::get_Column>));
    }
    return thread;
}

ClrHandle comment_thread(ClrObject* comment) { return thread_of(comment->id); }

bool comment_is_threaded(ClrObject* comment) {
    ClrHandle thread = thread_of(comment->id);
    std::unique_ptr<ElementList> replies = element_list_of(object_of(thread));
    bool threaded = replies && replies->count() > 0;
    free_handle(thread);
    return threaded;
}

// A cell without a comment has no thread.
ClrHandle comments_thread(ClrHandle self, int32_t row, int32_t column) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return nullptr;
    int32_t at = comment_at(*list, row, column);
    return at < 0 ? nullptr : thread_of(id_at(*list, at));
}
ClrHandle comments_thread_place(ClrHandle self, int32_t row, int32_t column) {
    return comments_thread(self, row, column);
}
ClrHandle comments_thread_name(ClrHandle self, const PyStringArg* cell_name) {
    std::optional<engine::CellPosition> at = place_named(cell_name);
    return at ? comments_thread(self, at->row, at->column) : nullptr;
}

// A reply on the thread behind `thread`, standing on the thread's cell.
int32_t add_reply(ClrHandle thread, const PyStringArg* text, ClrHandle author) {
    std::unique_ptr<ElementList> replies = element_list_of(thread);
    if (!replies) return -1;
    uint64_t owner = object_of(thread)->id;
    uint64_t reply = new_identity(kThreadedType);
    store_int(reply, kept<api::ThreadedComment::get_Row>, stored_int(owner, "Row"));
    store_int(reply, kept<api::ThreadedComment::get_Column>, stored_int(owner, "Column"));
    store_string(reply, kept<api::ThreadedComment::get_Notes>, text);
    ClrHandle handle = handle_to(reply, kThreadedType);
    set_child(object_of(handle), kept<api::ThreadedComment::get_Author>, author);
    free_handle(handle);
    return append(*replies, reply, kThreadedType);
}

// Adds a reply to the comment of that cell, making the comment first when
// the cell has none; the position of the reply in its thread.
int32_t comments_reply(ClrHandle self, int32_t row, int32_t column, const PyStringArg* text, ClrHandle author) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return 0;
    return answer(0, [&] {
        int32_t at = comment_at(*list, row, column);
        if (at < 0) at = add_comment(*list, row, column);
        if (at < 0) return 0;
        ClrHandle thread = thread_of(id_at(*list, at));
        int32_t added = add_reply(thread, text, author);
        free_handle(thread);
        return added;
    });
}
int32_t comments_reply_place(ClrHandle self, int32_t row, int32_t column, const PyStringArg* text, ClrHandle author) {
    return comments_reply(self, row, column, text, author);
}
int32_t comments_reply_name(ClrHandle self, const PyStringArg* cell_name, const PyStringArg* text, ClrHandle author) {
    std::optional<engine::CellPosition> at = place_named(cell_name);
    return at ? comments_reply(self, at->row, at->column, text, author) : 0;
}

int32_t thread_add(ClrHandle self, const PyStringArg* text, ClrHandle author) {
    return add_reply(self, text, author);
}

int32_t authors_add(ClrHandle self, const PyStringArg* name, const PyStringArg* user_id, const PyStringArg* provider_id) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return 0;
    uint64_t author = new_identity(kAuthorType);
    store_string(author, kept<api::ThreadedCommentAuthor::get_Name>, name);
    store_string(author, kept<api::ThreadedCommentAuthor::get_UserId>, user_id);
    store_string(author, kept<api::ThreadedCommentAuthor::get_ProviderId>, provider_id);
    return append(*list, author, kAuthorType);
}

// ---- hyperlinks ----------------------------------------------------------------------------
TargetMode mode_of(const std::string& address) {
    auto starts = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
    if (starts("mailto:")) return kEmail;
    if (address.find("://") != std::string::npos) return kExternal;
    if (starts("#") || address.find('!') != std::string::npos) return kCellReference;
    return kFilePath;
}

int32_t add_link(ClrHandle self, const engine::CellArea& area, const PyStringArg* address, const PyStringArg* text,
                 const PyStringArg* tip) {
    std::unique_ptr<ElementList> list = elements_of(self);
    std::string target;
    if (!list || !require_text(address, "address", target)) return 0;
    return answer(0, [&] {
        engine::check_row_index(area.start_row);
        engine::check_column_index(area.start_column);
        if (area.end_row < area.start_row || area.end_column < area.start_column)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "A hyperlink covers at least one cell.");
        uint64_t link = new_identity(kLinkType);
        store_text(link, kept<api::Hyperlink::get_Address>, to_utf16(target));
        store_string(link, kept<api::Hyperlink::get_TextToDisplay>, text);
        store_string(link, kept<api::Hyperlink::get_ScreenTip>, tip);
        store_int(link, kept<api::Hyperlink::get_LinkType>, mode_of(target));
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().link_areas[link] = area;
            state().link_owners[link] = object_of(self)->id;
        }
        return append(*list, link, kLinkType);
    });
}

engine::CellArea spanning(int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return engine::CellArea::create(row, column, row + rows - 1, column + columns - 1);
}

int32_t links_add_place(ClrHandle self, int32_t row, int32_t column, int32_t rows, int32_t columns,
                        const PyStringArg* address) {
    return add_link(self, spanning(row, column, rows, columns), address, nullptr, nullptr);
}
int32_t links_add_name(ClrHandle self, const PyStringArg* cell_name, int32_t rows, int32_t columns,
                       const PyStringArg* address) {
    std::optional<engine::CellPosition> at = place_named(cell_name);
    return at ? add_link(self, spanning(at->row, at->column, rows, columns), address, nullptr, nullptr) : 0;
}
int32_t links_add_names(ClrHandle self, const PyStringArg* start, const PyStringArg* end, const PyStringArg* address,
                        const PyStringArg* text, const PyStringArg* tip) {
    std::string first, last;
    if (!require_text(start, "startCellName", first) || !require_text(end, "endCellName", last)) return 0;
    std::optional<engine::CellArea> area = answer<std::optional<engine::CellArea>>(
        std::nullopt, [&] { return std::optional(engine::area_from_names(first, last)); });
    return area ? add_link(self, *area, address, text, tip) : 0;
}

ClrHandle link_area(ClrObject* link) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().link_areas.find(link->id);
    return box(found == state().link_areas.end() ? engine::CellArea{} : found->second);
}

// A hyperlink that no collection holds any longer deletes nothing.
void link_delete(ClrObject* link) {
    uint64_t owner = 0;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().link_owners.find(link->id);
        if (found == state().link_owners.end()) return;
        owner = found->second;
        state().link_owners.erase(found);
    }
    ClrHandle collection = handle_to(owner, kLinksType);
    if (std::unique_ptr<ElementList> list = element_list_of(object_of(collection))) {
        for (int32_t i = list->count() - 1; i >= 0; --i)
            if (id_at(*list, i) == link->id) list->erase(i);
    }
    free_handle(collection);
}

// ---- editable ranges ---------------------------------------------------------------------
int32_t ranges_add(ClrHandle self, const PyStringArg* name, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return 0;
    return answer(0, [&] {
        engine::check_row_index(sr);
        engine::check_column_index(sc);
        engine::check_row_index(er);
        engine::check_column_index(ec);
        uint64_t range = new_identity(kRangeType);
        store_string(range, kept<api::ProtectedRange::get_Name>, name);
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().range_areas[range] = {engine::CellArea::create(sr, sc, er, ec)};
        }
        return append(*list, range, kRangeType);
    });
}

std::vector<engine::CellArea> areas_of(uint64_t range) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().range_areas.find(range);
    return found == state().range_areas.end() ? std::vector<engine::CellArea>{} : found->second;
}

// The first area; a range never given one covers A1.
ClrHandle range_cell_area(ClrObject* range) {
    std::vector<engine::CellArea> areas = areas_of(range->id);
    return box(areas.empty() ? engine::CellArea{} : areas.front());
}

void range_add_area(ClrObject* range, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    answer_void([&] {
        engine::check_row_index(sr);
        engine::check_column_index(sc);
        engine::check_row_index(er);
        engine::check_column_index(ec);
        std::lock_guard<std::mutex> lock(state().mutex);
        state().range_areas[range->id].push_back(engine::CellArea::create(sr, sc, er, ec));
    });
}

ClrHandle range_areas(ClrObject* range) {
    std::vector<engine::CellArea> areas = areas_of(range->id);
    ClrHandle array = new_typed_array(*generic_element(api::elements::CellArea), 0);
    for (const engine::CellArea& area : areas) {
        std::vector<Slot>& items = static_cast<TypedArray*>(object_of(array))->data->items;
        items.emplace_back();
        items.back().handle = box(area);
    }
    return array;
}


// ---- a cell's note, a range's links ----------------------------------------------------
// The notes or links of the sheet of that grid; null while it has none.
std::unique_ptr<ElementList> kept_notes(const engine::Vevad& grid) {
    return element_list_of(kept_sheet_collection(grid, api::Worksheet::get_Comments::member), kCommentsType);
}
std::unique_ptr<ElementList> kept_links(const engine::Vevad& grid) {
    return element_list_of(kept_sheet_collection(grid, api::Worksheet::get_Hyperlinks::member), kLinksType);
}

// The note of the cell, or null: a cell has no comment until one is added.
ClrHandle cell_comment(CellObject* object) {
    const engine::Cell& cell = object->cell;
    std::unique_ptr<ElementList> list = kept_notes(cell.worksheet()->vevad());
    int32_t at = list ? comment_at(*list, cell.row(), cell.column()) : -1;
    return at < 0 ? nullptr : list->handle_at(at);
}

// A link over the range, added to its sheet's collection.
ClrHandle range_add_link(RangeObject* range, const PyStringArg* address, const PyStringArg* text, const PyStringArg* tip) {
    uint64_t links = sheet_collection_id(range->range.worksheet(), api::Range::get_Hyperlinks::member, kLinksType);
    ClrHandle collection = handle_to(links, kLinksType);
    std::unique_ptr<ElementList> list = element_list_of(object_of(collection));
    int32_t before = list ? list->count() : 0;
    add_link(collection, range->range.area(), address, text, tip);
    free_handle(collection);
    return list && list->count() > before ? list->handle_at(list->count() - 1) : nullptr;
}

// The links of the range's sheet that cover any of its cells, in order.
ClrHandle range_links(RangeObject* range) {
    ClrHandle array = new_typed_array(*generic_element(api::elements::Hyperlink), 0);
    std::unique_ptr<ElementList> list = kept_links(range->range.worksheet()->vevad());
    std::vector<Slot>& items = static_cast<TypedArray*>(object_of(array))->data->items;
    for (int32_t i = 0; list && i < list->count(); ++i) {
        uint64_t id = id_at(*list, i);
        std::optional<engine::CellArea> area;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            auto found = state().link_areas.find(id);
            if (found != state().link_areas.end()) area = found->second;
        }
        if (!area || !area->intersects(range->range.area())) continue;
        items.emplace_back();
        items.back().handle = list->handle_at(i);
    }
    return array;
}

// Worksheet.ClearComments: every note of the sheet goes.
void sheet_clear_comments(SheetObject* sheet) {
    if (std::unique_ptr<ElementList> list = kept_notes(sheet->sheet->vevad()))
        while (list->count() > 0) list->erase(list->count() - 1);
}

// ---- following the grid ------------------------------------------------------------------
void place_comment(uint64_t comment, engine::CellPosition at) {
    store_int(comment, kept<api::Comment::get_Row>, at.row);
    store_int(comment, kept<api::Comment::get_Column>, at.column);
    ClrHandle thread = thread_of(comment);
    if (std::unique_ptr<ElementList> replies = element_list_of(object_of(thread)))
        for (uint64_t reply : identities(*replies)) {
            store_int(reply, kept<api::ThreadedComment::get_Row>, at.row);
            store_int(reply, kept<api::ThreadedComment::get_Column>, at.column);
        }
    free_handle(thread);
}

// Each note and link of the grid goes where `cell` and `area` send its
// place; nothing from them drops it.
template <class CellMove, class AreaMove>
void move_notes(const engine::Vevad& grid, CellMove&& cell, AreaMove&& area) {
    if (std::unique_ptr<ElementList> notes = kept_notes(grid)) {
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
    if (std::unique_ptr<ElementList> links = kept_links(grid)) {
        for (int32_t i = links->count() - 1; i >= 0; --i) {
            uint64_t id = id_at(*links, i);
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                auto found = state().link_areas.find(id);
                if (found == state().link_areas.end()) continue;
                if (std::optional<engine::CellArea> to = area(found->second)) {
                    found->second = *to;
                    continue;
                }
                state().link_areas.erase(found);
                state().link_owners.erase(id);
            }
            links->erase(i);  // the link may go now, and what is kept of it: outside the lock
        }
    }
}

void notes_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    move_notes(grid, [&](engine::CellPosition at) { return engine::moved_cell(at, edit); },
               [&](const engine::CellArea& a) { return engine::moved_area(a, edit); });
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
void drop_notes(const engine::Vevad& grid) {
    if (std::unique_ptr<ElementList> notes = kept_notes(grid))
        while (notes->count() > 0) notes->erase(notes->count() - 1);
    if (std::unique_ptr<ElementList> links = kept_links(grid)) {
        for (int32_t i = links->count() - 1; i >= 0; --i) {
            uint64_t id = id_at(*links, i);
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                state().link_areas.erase(id);
                state().link_owners.erase(id);
            }
            links->erase(i);
        }
    }
}

// The notes and links of a grid that `cell` and `area` pick, with the
// place each gives them, read before anything changes (the grid they are
// copied to may be theirs).
struct Picked {
    std::vector<std::pair<uint64_t, engine::CellPosition>> notes;
    std::vector<std::pair<uint64_t, engine::CellArea>> links;
};
template <class CellPick, class AreaPick>
Picked pick_notes(const engine::Vevad& grid, CellPick&& cell, AreaPick&& area) {
    Picked out;
    if (std::unique_ptr<ElementList> notes = kept_notes(grid))
        for (uint64_t id : identities(*notes))
            if (id)
                if (auto to = cell(engine::CellPosition{int32_t(stored_int(id, kept<api::Comment::get_Row>)), int32_t(stored_int(id, kept<api::Comment::get_Column>))}))
                    out.notes.emplace_back(id, *to);
    if (std::unique_ptr<ElementList> links = kept_links(grid)) {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (uint64_t id : identities(*links)) {
            auto found = id ? state().link_areas.find(id) : state().link_areas.end();
            if (found != state().link_areas.end())
                if (auto to = area(found->second)) out.links.emplace_back(id, *to);
        }
    }
    return out;
}

// Copies of what was picked join the sheet's notes and links.
void add_copies(const Picked& picked, const engine::WorksheetPtr& target) {
    if (!picked.notes.empty()) {
        std::unique_ptr<ElementList> to = element_list_of(sheet_collection_id(target, api::Worksheet::get_Comments::member, kCommentsType), kCommentsType);
        for (const auto& [id, at] : picked.notes) {
            uint64_t note = copy_state(id);
            place_comment(note, at);
            append(*to, note, kCommentType);
        }
    }
    if (!picked.links.empty()) {
        uint64_t owner = sheet_collection_id(target, api::Worksheet::get_Hyperlinks::member, kLinksType);
        std::unique_ptr<ElementList> to = element_list_of(owner, kLinksType);
        for (const auto& [id, area] : picked.links) {
            uint64_t link = copy_state(id);
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                state().link_areas[link] = area;
                state().link_owners[link] = owner;
            }
            append(*to, link, kLinkType);
        }
    }
}

// The copy of a sheet takes copies of its notes and links in place of its own.
void notes_follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    if (&source == &copy) return;
    drop_notes(copy.vevad());
    auto same = [](const auto& place) { return std::optional(place); };
    add_copies(pick_notes(source.vevad(), same, same), std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this()));
}

struct Followers {
    Followers() {
        engine::add_line_edit_observer(notes_follow_edit);
        engine::add_area_move_observer(notes_follow_move);
        add_sheet_copier({nullptr, notes_follow_copy});
    }
} g_followers;

ClrHandle sheet_comments(ClrHandle self) { return per_sheet<api::Worksheet::get_Comments>(self); }
ClrHandle sheet_links(ClrHandle self) { return per_sheet<api::Worksheet::get_Hyperlinks>(self); }
ClrHandle sheet_ranges(ClrHandle self) { return per_sheet<api::Worksheet::get_AllowEditRanges>(self); }

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Comments>(sheet_comments),
    override<api::Worksheet::get_Hyperlinks>(sheet_links),
    override<api::Worksheet::get_AllowEditRanges>(sheet_ranges),
    logged<api::Worksheet::ClearComments_000, sheet_clear_comments>(),
    logged<api::Cell::get_Comment, cell_comment>(),
    logged<api::Range::AddHyperlink_000, range_add_link>(),
    logged<api::Range::get_Hyperlinks, range_links>(),
    logged<api::CommentCollection::Add_000, comments_add_place>(),
    logged<api::CommentCollection::Add_001, comments_add_name>(),
    logged<api::CommentCollection::Get_000, comments_get>(),
    logged<api::CommentCollection::RemoveAt_000, comments_remove_name>(),
    logged<api::CommentCollection::RemoveAt_001, comments_remove_place>(),
    logged<api::CommentCollection::GetThreadedComments_000, comments_thread_place>(),
    logged<api::CommentCollection::GetThreadedComments_001, comments_thread_name>(),
    logged<api::CommentCollection::AddThreadedComment_000, comments_reply_place>(),
    logged<api::CommentCollection::AddThreadedComment_001, comments_reply_name>(),
    logged<api::Comment::get_ThreadedComments, comment_thread>(),
    logged<api::Comment::get_IsThreadedComment, comment_is_threaded>(),
    logged<api::ThreadedCommentCollection::Add_000, thread_add>(),
    logged<api::ThreadedCommentAuthorCollection::Add_000, authors_add>(),
    logged<api::HyperlinkCollection::Add_000, links_add_place>(),
    logged<api::HyperlinkCollection::Add_001, links_add_name>(),
    logged<api::HyperlinkCollection::Add_002, links_add_names>(),
    logged<api::Hyperlink::get_Area, link_area>(),
    logged<api::Hyperlink::Delete_000, link_delete>(),
    logged<api::ProtectedRangeCollection::Add_000, ranges_add>(),
    logged<api::ProtectedRange::get_CellArea, range_cell_area>(),
    logged<api::ProtectedRange::AddArea_000, range_add_area>(),
    logged<api::ProtectedRange::GetAreas_000, range_areas>(),
};

struct Registrar {
    Registrar() {
        static std::vector<Behaviour> entries(std::begin(kEntries), std::end(kEntries));
        Lists<api::CommentCollection>::add_copies_to(entries);
        Lists<api::ThreadedCommentCollection>::add_copies_to(entries);
        Lists<api::ThreadedCommentAuthorCollection>::add_copies_to(entries);
        Lists<api::HyperlinkCollection>::add_copies_to(entries);
        Lists<api::ProtectedRangeCollection>::add_copies_to(entries);
        register_behaviour(entries);
        add_release_hook(&forget);
    }
} g_registrar;

}  // namespace

// Range.Copy: the notes and links inside the source come along to the same
// places from the destination's first cell; those the pasted cells cover go.
void standin::copy_cell_notes(const engine::Range& source, const engine::Range& destination) {
    const engine::CellArea& from = source.area();
    const int32_t down = destination.first_row() - from.start_row, right = destination.first_column() - from.start_column;
    const engine::CellArea to = from.offset(down, right);
    Picked picked = pick_notes(
        source.worksheet()->vevad(),
        [&](engine::CellPosition at) -> std::optional<engine::CellPosition> {
            if (!from.contains(at.row, at.column)) return std::nullopt;
            return engine::CellPosition{at.row + down, at.column + right};
        },
        [&](const engine::CellArea& a) -> std::optional<engine::CellArea> {
            if (!from.contains(a)) return std::nullopt;
            return a.offset(down, right);
        });
    move_notes(
        destination.worksheet()->vevad(),
        [&](engine::CellPosition at) { return to.contains(at.row, at.column) ? std::nullopt : std::optional(at); },
        [&](const engine::CellArea& a) { return to.contains(a) ? std::nullopt : std::optional(a); });
    add_copies(picked, destination.worksheet());
}

void standin::drop_cell_notes(const engine::Vevad& grid) { drop_notes(grid); }
