// The authors a sheet's replies name stand in the author list of the
// workbook the sheet stands in: a copy of the sheet, whichever road made it,
// lists its replies' authors in its own workbook, each reply naming the
// author its source's reply named where that workbook lists it (a copy
// within the workbook, a workbook combined with itself), the copy of it a
// copied workbook lists, else one listed with its name and ids, so that a
// copy into another workbook reads as one made there.
#include <algorithm>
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

uint64_t author_of(uint64_t reply) { return stored_child(reply, kept<api::ThreadedComment::get_Author>); }

// `use` given the author list of `book`, held while it runs; not run for a
// list that cannot be read.
template <class Use>
void with_authors(const BookPtr& book, Use&& use) {
    if (!book) return;
    const HeldHandle sheets(identity_handle(sheet_list_identity(book), api::WorksheetCollection::name));
    const HeldHandle authors(get_child(object_of(sheets.get()), kept<api::WorksheetCollection::get_ThreadedCommentAuthors>,
                                       api::ThreadedCommentAuthorCollection::name));
    if (std::unique_ptr<ElementList> listed = element_list_of(object_of(authors.get()))) use(*listed);
}

std::vector<uint64_t> listed_authors(const BookPtr& book) {
    std::vector<uint64_t> ids;
    with_authors(book, [&](ElementList& listed) { ids = identities(listed); });
    return ids;
}

bool same_author(uint64_t a, uint64_t b) {
    for (const char* property : {kept<Author::get_Name>, kept<Author::get_UserId>, kept<Author::get_ProviderId>})
        if (stored_text(a, property) != stored_text(b, property)) return false;
    return true;
}

// The author `listed` holds for `author`, as read from the list `own` of
// the source's workbook: the very one, else the one at its place in `own`
// with its name and ids (a copied workbook lists copies of the source's
// authors in their order), else the first with them; 0 for none.
uint64_t listed_author(const std::vector<uint64_t>& listed, const std::vector<uint64_t>& own, uint64_t author) {
    if (std::find(listed.begin(), listed.end(), author) != listed.end()) return author;
    const auto at = std::find(own.begin(), own.end(), author);
    if (const size_t place = size_t(at - own.begin()); at != own.end() && place < listed.size() && listed[place] &&
                                                       same_author(listed[place], author))
        return listed[place];
    for (uint64_t id : listed)
        if (id && same_author(id, author)) return id;
    return 0;
}

// A copy of `author` put at the end of the author list of `book`; 0 when
// the list cannot be read.
uint64_t list_copy(const BookPtr& book, uint64_t author) {
    uint64_t copy = 0;
    with_authors(book, [&](ElementList& listed) {
        copy = new_identity(kAuthorType);
        copy_all_properties(author, copy);
        append_new_identity(listed, copy, kAuthorType);
    });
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

void list_reply_authors(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const std::vector<uint64_t> replies = replies_with_authors(copy);
    const BookPtr book = replies.empty() ? nullptr : placed_book(copy.workbook());
    if (!book) return;
    // The copy's replies stand in its source's order, and the source's name
    // the authors as its own workbook lists them.
    std::vector<uint64_t> named = replies_with_authors(source);
    if (named.size() != replies.size()) named = replies;
    std::vector<uint64_t> listed = listed_authors(book);
    const std::vector<uint64_t> own = listed_authors(placed_book(source.workbook()));
    for (size_t i = 0; i < replies.size(); ++i) {
        const uint64_t author = author_of(named[i]);
        uint64_t taken = listed_author(listed, own, author);
        if (!taken && (taken = list_copy(book, author))) listed.push_back(taken);
        if (taken && taken != author_of(replies[i])) name_author(replies[i], taken);
    }
}

}  // namespace standin::notes
