// What the notes, reply threads and hyperlinks of a sheet share: the type
// names of their elements, the cells each hyperlink stands on, and the
// helpers over an element list that every family's
// behaviour uses. Each sheet keeps one collection of each kind; adding to a
// collection makes a new element that stands for its cell or area, so that
// Python, which cannot construct these elements, reaches them through the
// collection's list protocol.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "../../engine/cell_area.h"
#include "../adapter/engine_objects.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"

namespace standin::notes {

constexpr const char* kCommentType = api::Comment::name;
constexpr const char* kCommentsType = api::CommentCollection::name;
constexpr const char* kLinksType = api::HyperlinkCollection::name;
constexpr const char* kThreadType = api::ThreadedCommentCollection::name;
constexpr const char* kThreadedType = api::ThreadedComment::name;
constexpr const char* kAuthorType = api::ThreadedCommentAuthor::name;
constexpr const char* kLinkType = api::Hyperlink::name;

// The areas of hyperlinks, kept here and handed out as CellArea boxes. Which
// list holds a link is the lists' own record (`holder_of`), never kept here:
// a second record would drift from it on the roads out and back in.
struct LinkPlaces {
    std::mutex mutex;
    std::map<uint64_t, engine::CellArea> areas;  // by hyperlink identity
};
LinkPlaces& link_places();

ClrHandle box(const engine::CellArea& area);

// The elements of the collection behind `self`, or null after raising.
std::unique_ptr<ElementList> elements_of(ClrHandle self);

// The identity of element i, 0 for a null one.
uint64_t id_at(const ElementList& list, int32_t i);

// Puts a new element at the end; its position, or -1 after raising.
int32_t append(ElementList& list, uint64_t element, const char* type);

void store_string(uint64_t id, const char* property, const PyStringArg* value);

engine::CellPosition cell_of(const PyStringArg* cell_name);

// The cell a name stands for, or nullopt after raising.
std::optional<engine::CellPosition> place_named(const PyStringArg* cell_name);

// The reply thread of a comment: one collection per comment, which knows the
// cell its replies stand on.
ClrHandle thread_of(uint64_t comment);
// The cell a thread stands on, which its replies take.
inline constexpr PrivateSlot kThreadRow("ThreadRow"), kThreadColumn("ThreadColumn");

// The notes or links of the sheet of that grid; null while it has none.
std::unique_ptr<ElementList> kept_notes(const engine::Vevad& grid);
std::unique_ptr<ElementList> kept_links(const engine::Vevad& grid);

// Lists the authors the replies of `copy`, a copy of `source`, name in the
// author list of its workbook: each reply names the author the source's
// reply names where that list holds it, else the copy of it a copied
// workbook lists at its place, else the first listed with its name, user id
// and provider id, else a copy of it put at the list's end.
void list_reply_authors(const engine::Worksheet& source, const engine::Worksheet& copy);

}  // namespace standin::notes
