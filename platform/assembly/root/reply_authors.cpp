// The authors a sheet's replies name stand in the author list of the
// workbook the sheet stands in: a copy of the sheet, whichever road made it,
// lists its replies' authors in its own workbook, each reply naming the
// author its source's reply named where that workbook lists it (a copy
// within the workbook, a workbook combined with itself), the copy of it a
// copied workbook lists, else one listed with its name and ids, so that a
// copy into another workbook reads as one made there.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// What tells two authors apart: her name and ids, each as stored (an unset
// one differs from an empty one).
using AuthorKey = std::array<std::optional<std::u16string>, 3>;
AuthorKey key_of(uint64_t author) {
    return {stored_text(author, kept<Author::get_Name>), stored_text(author, kept<Author::get_UserId>),
            stored_text(author, kept<Author::get_ProviderId>)};
}

// The authors a workbook lists, found by identity, by place and by name and
// ids in time that does not grow with the list: a copy names the authors of
// thousands of replies, each of her own.
class ListedAuthors {
public:
    explicit ListedAuthors(std::vector<uint64_t> listed) {
        for (uint64_t id : listed) add(id);
    }

    // The author listed for `author` as read from the list `own` of the
    // source's workbook: the very one, else the one at its place in `own`
    // with its name and ids (a copied workbook lists copies of the source's
    // authors in their order), else the first with them; 0 for none.
    uint64_t find(const ListedAuthors& own, uint64_t author) const {
        if (ids_.count(author)) return author;
        const AuthorKey key = key_of(author);
        if (const auto place = own.places_.find(author); place != own.places_.end() && place->second < listed_.size())
            if (const uint64_t there = listed_[place->second]; there && key_of(there) == key) return there;
        const auto first = firsts_.find(key);
        return first == firsts_.end() ? 0 : first->second;
    }

    void add(uint64_t id) {
        places_.emplace(id, listed_.size());
        listed_.push_back(id);
        if (!id) return;
        ids_.insert(id);
        firsts_.emplace(key_of(id), id);
    }

private:
    std::vector<uint64_t> listed_;
    std::unordered_map<uint64_t, size_t> places_;  // each identity's first place
    std::unordered_set<uint64_t> ids_;
    std::map<AuthorKey, uint64_t> firsts_;
};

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
    ListedAuthors listed(listed_authors(book));
    const ListedAuthors own(listed_authors(placed_book(source.workbook())));
    for (size_t i = 0; i < replies.size(); ++i) {
        const uint64_t author = author_of(named[i]);
        uint64_t taken = listed.find(own, author);
        if (!taken && (taken = list_copy(book, author))) listed.add(taken);
        if (taken && taken != author_of(replies[i])) name_author(replies[i], taken);
    }
}

}  // namespace standin::notes
