// The authors a sheet's replies name stand in the author list of the
// workbook the sheet stands in: a copy of the sheet, whichever road made it,
// lists its replies' authors in its own workbook, taking the one of that
// name listed there already, so that a copy into another workbook reads as
// one made there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "../core/behaviour.h"
#include "../core/list_members.h"

namespace standin::notes {

namespace {

using Author = api::ThreadedCommentAuthor;

// The replies of the sheet's notes that name an author.
std::vector<uint64_t> replies_with_authors(const engine::Worksheet& sheet) {
    std::vector<uint64_t> replies;
    std::unique_ptr<ElementList> comments = kept_notes(sheet.vevad());
    if (!comments) return replies;
    for (uint64_t comment : identities(*comments)) {
        const uint64_t thread = comment ? stored_child(comment, kept<api::Comment::get_ThreadedComments>) : 0;
        for (uint64_t reply : identities(thread, kThreadType))
            if (const uint64_t author = reply ? stored_child(reply, kept<api::ThreadedComment::get_Author>) : 0;
                author && author != UINT64_MAX)
                replies.push_back(reply);
    }
    return replies;
}

// The author of that name the list holds, else a copy of `author` put at its end.
uint64_t listed_author(ElementList& listed, uint64_t author) {
    const std::optional<std::u16string> name = stored_text(author, kept<Author::get_Name>);
    for (uint64_t id : identities(listed))
        if (id && stored_text(id, kept<Author::get_Name>) == name) return id;
    const uint64_t copy = new_identity(kAuthorType);
    copy_all_properties(author, copy);
    append_new_identity(listed, copy, kAuthorType);
    return copy;
}

void name_author(uint64_t reply, uint64_t author) {
    ClrHandle owner = identity_handle(reply, kThreadedType);
    ClrHandle named = identity_handle(author, kAuthorType);
    set_child(object_of(owner), kept<api::ThreadedComment::get_Author>, named);
    free_handle(named);
    free_handle(owner);
}

}  // namespace

void list_reply_authors(const engine::Worksheet& sheet) {
    const std::vector<uint64_t> replies = replies_with_authors(sheet);
    const BookPtr book = replies.empty() ? nullptr : placed_book(sheet.workbook());
    if (!book) return;
    ClrHandle sheets = identity_handle(sheet_list_identity(book), api::WorksheetCollection::name);
    ClrHandle authors = get_child(object_of(sheets), kept<api::WorksheetCollection::get_ThreadedCommentAuthors>,
                                  api::ThreadedCommentAuthorCollection::name);
    if (std::unique_ptr<ElementList> listed = element_list_of(object_of(authors)))
        for (uint64_t reply : replies) {
            const uint64_t author = stored_child(reply, kept<api::ThreadedComment::get_Author>);
            const uint64_t taken = listed_author(*listed, author);
            if (taken != author) name_author(reply, taken);
        }
    free_handle(authors);
    free_handle(sheets);
}

}  // namespace standin::notes
