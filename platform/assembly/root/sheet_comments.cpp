// The notes of a sheet, their reply threads and the authors of replies. A
// cell finds its note in its sheet's collection; each note keeps its cell,
// and its replies stand on the same cell: a reply reads the cell of the
// thread that holds it, whatever road took it there, and one in no thread
// the cell of the last it left.
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "../../engine/cell_names.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/admission.h"
#include "sheet_collections.h"

using namespace standin;
using namespace standin::notes;

namespace {

std::string cell_key(int64_t row, int64_t column) { return std::to_string(row) + "," + std::to_string(column); }

// A comment's cell, which a sheet's notes are searched by.
const KeyIndex kCells{[](uint64_t comment) -> std::vector<std::string> {
    return {cell_key(stored_int(comment, kept<api::Comment::get_Row>), stored_int(comment, kept<api::Comment::get_Column>))};
}};

// The position of the comment on that cell, or -1.
int32_t comment_at(const ElementList& list, int32_t row, int32_t column) {
    return first_position(list, elements_keyed(list, kCells, cell_key(row, column)));
}

// A cell has one note: the check of every road into a sheet's notes.
void check_cell_free(const ElementList& list, int32_t row, int32_t column, int32_t replacing) {
    const int32_t at = comment_at(list, row, column);
    if (at >= 0 && at != replacing)
        engine::fail(engine::exception_types::kArgument,
                     "Cell " + engine::cell_index_to_name(row, column) + " already has a comment.");
}
void admit_comment(const ElementList& list, uint64_t, const ClrObject& comment, int32_t replacing) {
    check_cell_free(list, int32_t(stored_int(comment.id, kept<api::Comment::get_Row>)),
                    int32_t(stored_int(comment.id, kept<api::Comment::get_Column>)), replacing);
}

int32_t add_comment(ElementList& list, int32_t row, int32_t column) {
    engine::check_row_index(row);
    engine::check_column_index(column);
    check_cell_free(list, row, column, -1);
    uint64_t comment = new_identity(kCommentType);
    store_int(comment, kept<api::Comment::get_Row>, row);
    store_int(comment, kept<api::Comment::get_Column>, column);
    return append(list, comment, kCommentType);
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
// A place off the sheet is refused as the name of one is.
void comments_remove_place(ClrHandle self, int32_t row, int32_t column) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return;
    answer_void([&] {
        engine::check_row_index(row, "row");
        engine::check_column_index(column, "column");
        remove_comment(*list, row, column);
    });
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

// A reply on the thread behind `thread`.
int32_t add_reply(ClrHandle thread, const PyStringArg* text, ClrHandle author) {
    std::unique_ptr<ElementList> replies = element_list_of(thread);
    if (!replies) return -1;
    uint64_t reply = new_identity(kThreadedType);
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

// The thread's cell is the one record of where its replies stand, so that
// a reply moved into another comment's thread stands on that comment's
// cell, as a copy of the sheet and its edits place it.
template <class Key>
int32_t reply_line(uint64_t reply, const char* thread_line) {
    const uint64_t thread = holder_of_type(reply, kThreadType);
    return int32_t(thread ? stored_int(thread, thread_line) : stored_int(reply, kept<Key>));
}
int32_t reply_row(ClrObject* reply) { return reply_line<api::ThreadedComment::get_Row>(reply->id, kThreadRow); }
int32_t reply_column(ClrObject* reply) { return reply_line<api::ThreadedComment::get_Column>(reply->id, kThreadColumn); }

// A reply taken out of its thread, by whatever road, keeps the cell it
// stood on there.
void reply_left(uint64_t thread, uint64_t reply, bool entered) {
    if (entered) return;
    store_int(reply, kept<api::ThreadedComment::get_Row>, stored_int(thread, kThreadRow));
    store_int(reply, kept<api::ThreadedComment::get_Column>, stored_int(thread, kThreadColumn));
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

// The note of the cell, or null: a cell has no comment until one is added.
ClrHandle cell_comment(CellObject* object) {
    const engine::Cell& cell = object->cell;
    std::unique_ptr<ElementList> list = kept_notes(cell.worksheet()->vevad());
    int32_t at = list ? comment_at(*list, cell.row(), cell.column()) : -1;
    return at < 0 ? nullptr : list->handle_at(at);
}

// Worksheet.ClearComments: every note of the sheet goes.
void sheet_clear_comments(SheetObject* sheet) {
    if (std::unique_ptr<ElementList> list = kept_notes(sheet->sheet->vevad()))
        while (list->count() > 0) list->erase(list->count() - 1);
}

ClrHandle sheet_comments(ClrHandle self) { return per_sheet<api::Worksheet::get_Comments>(self); }

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Comments>(sheet_comments),
    logged<api::Worksheet::ClearComments_000, sheet_clear_comments>(),
    logged<api::Cell::get_Comment, cell_comment>(),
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
    logged<api::ThreadedComment::get_Row, reply_row>(),
    logged<api::ThreadedComment::get_Column, reply_column>(),
    logged<api::ThreadedCommentAuthorCollection::Add_000, authors_add>(),
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries(std::begin(kEntries), std::end(kEntries));
        Lists<api::CommentCollection>::add_to(entries);
        Lists<api::ThreadedCommentCollection>::add_to(entries);
        Lists<api::ThreadedCommentAuthorCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(kCommentsType, admit_comment);
        register_admission(kThreadType, nullptr);
        register_membership(kThreadType, reply_left);
    }
} g_registrar;

}  // namespace
