/*
 * Holds the area of each hyperlink in one map behind a mutex, and gives notes, reply threads and
 * links their shared steps over element lists. Code that adds a link writes its area there; a
 * release hook, registered during static initialisation, takes it out again. Handles opened here
 * just to read an identity are freed before returning.
 */
#include "sheet_notes.h"

#include "../../engine/cell_names.h"
#include "../core/logged.h"
#include "sheet_collections.h"

namespace standin::notes {

namespace {

// A hyperlink that goes takes what is kept of it along.
void forget(uint64_t id) {
    // The hook is registered for no particular type, so an identity without an area simply erases
    // nothing.
    std::lock_guard<std::mutex> lock(link_places().mutex);
    link_places().areas.erase(id);
}

struct Lifetimes {
    Lifetimes() { add_release_hook(&forget); }
} g_lifetimes;

}  // namespace

LinkPlaces& link_places() {
    // Never destroyed, so a release that comes during static destruction still finds the mutex and
    // the map.
    static auto* places = new LinkPlaces;
    return *places;
}

ClrHandle box(const engine::CellArea& area) { return new_handle(new CellAreaObject(area)); }

std::unique_ptr<ElementList> elements_of(ClrHandle self) { return element_list_of(self); }

uint64_t id_at(const ElementList& list, int32_t i) {
    // handle_at gives a handle of its own, so it is freed once the identity is read.
    ClrHandle element = list.handle_at(i);
    uint64_t id = element ? object_of(element)->id : 0;
    if (element) free_handle(element);
    return id;
}

int32_t append(ElementList& list, uint64_t element, const char* type) {
    return answer(-1, [&] { return append_new_identity(list, element, type); });
}

void store_string(uint64_t id, const char* property, const PyStringArg* value) {
    // A null text stores nothing, which leaves the property unset rather than empty.
    if (std::optional<std::string> text = text_of(value)) store_text(id, property, to_utf16(*text));
}

engine::CellPosition cell_of(const PyStringArg* cell_name) {
    std::optional<std::string> name = text_of(cell_name);
    // Throws, so callers run it inside answer, as place_named does.
    if (!name) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cellName')");
    return engine::cell_name_to_index(*name);
}

std::optional<engine::CellPosition> place_named(const PyStringArg* cell_name) {
    return answer<std::optional<engine::CellPosition>>(std::nullopt, [&] { return std::optional(cell_of(cell_name)); });
}

ClrHandle thread_of(uint64_t comment) {
    ClrHandle handle = handle_to(comment, kCommentType);
    ClrHandle thread = get_child(object_of(handle), kept<api::Comment::get_ThreadedComments>, kThreadType);
    free_handle(handle);
    if (ClrObject* object = object_of(thread)) {
        // Written again at each call, so the thread takes the row and column the comment has now.
        store_int(object->id, kThreadRow, stored_int(comment, kept<api::Comment::get_Row>));
        store_int(object->id, kThreadColumn, stored_int(comment, kept<api::Comment::get_Column>));
    }
    return thread;
}

std::unique_ptr<ElementList> kept_notes(const engine::Vevad& grid) {
    return element_list_of(kept_sheet_collection<api::Worksheet::get_Comments>(grid), kCommentsType);
}
std::unique_ptr<ElementList> kept_links(const engine::Vevad& grid) {
    return element_list_of(kept_sheet_collection<api::Worksheet::get_Hyperlinks>(grid), kLinksType);
}

}  // namespace standin::notes
