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
#include "../generic/element_index.h"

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

// The author list of `book`, held while this lives; no list for one that
// cannot be read.
struct AuthorList {
    explicit AuthorList(const BookPtr& book)
        : sheets(book ? identity_handle(sheet_list_identity(book), api::WorksheetCollection::name) : nullptr),
          authors(sheets ? get_child(object_of(sheets.get()), kept<api::WorksheetCollection::get_ThreadedCommentAuthors>,
                                     api::ThreadedCommentAuthorCollection::name)
                         : nullptr),
          list(authors ? element_list_of(object_of(authors.get())) : nullptr) {}
    const HeldHandle sheets, authors;
    const std::unique_ptr<ElementList> list;
};

// What tells two authors apart: her name, user id and provider id as one
// key, each text's units as stored and an unset one apart from an empty one,
// so that two authors share a key only where all three are alike.
std::string author_key(uint64_t author) {
    std::string key;
    for (const char* property : {kept<Author::get_Name>, kept<Author::get_UserId>, kept<Author::get_ProviderId>}) {
        const std::optional<std::u16string> text = stored_text(author, property);
        if (!text) {
            key += '-';
            continue;
        }
        key += std::to_string(text->size()) + ':';
        key.append(reinterpret_cast<const char*>(text->data()), text->size() * sizeof(char16_t));
    }
    return key;
}

// The list keeps this index from its first look-up on, through every change
// of its elements and their values, so that a copy of many replies, on one
// sheet or many, finds each author in time that does not grow with the list.
const KeyIndex kAuthorKeys{[](uint64_t author) { return std::vector<std::string>{author_key(author)}; }};

uint64_t id_at(const ElementList& list, int32_t place) {
    if (place < 0 || place >= list.count()) return 0;
    const HeldHandle at(list.handle_at(place));
    const ClrObject* object = at ? peek_object(at.get()) : nullptr;
    return object ? object->id : 0;
}

// The author `listed` holds for `author`, as read from the list `own` of
// the source's workbook: the very one, else the one at its place in `own`
// with her name and ids (a copied workbook lists copies of the source's
// authors in their order), else the first with them; 0 for none. Each of
// these has her name and ids, so they are looked for among the authors the
// index finds under them, and her place only where twins share them.
uint64_t listed_author(const ElementList& listed, const ElementList* own, uint64_t author) {
    const std::vector<uint64_t> alike = elements_keyed(listed, kAuthorKeys, author_key(author));
    const auto is_alike = [&](uint64_t id) { return std::find(alike.begin(), alike.end(), id) != alike.end(); };
    if (alike.empty()) return 0;
    if (is_alike(author)) return author;
    if (alike.size() == 1) return alike.front();
    if (const uint64_t there = own ? id_at(listed, own->position_of(author)) : 0; there && is_alike(there)) return there;
    return id_at(listed, first_position(listed, alike));
}

// A copy of `author` put at the end of the list.
uint64_t list_copy(ElementList& listed, uint64_t author) {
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

void list_reply_authors(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const std::vector<uint64_t> replies = replies_with_authors(copy);
    const BookPtr book = replies.empty() ? nullptr : placed_book(copy.workbook());
    if (!book) return;
    // The copy's replies stand in its source's order, and the source's name
    // the authors as its own workbook lists them.
    std::vector<uint64_t> named = replies_with_authors(source);
    if (named.size() != replies.size()) named = replies;
    const AuthorList listed(book);
    if (!listed.list) return;
    const AuthorList own(placed_book(source.workbook()));
    for (size_t i = 0; i < replies.size(); ++i) {
        const uint64_t author = author_of(named[i]);
        const uint64_t taken = listed_author(*listed.list, own.list.get(), author);
        const uint64_t named_now = taken ? taken : list_copy(*listed.list, author);
        if (named_now != author_of(replies[i])) name_author(replies[i], named_now);
    }
}

}  // namespace standin::notes
