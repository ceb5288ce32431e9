// A workbook's links to other workbooks: one list per workbook, however often
// its sheet collection hands it out. The collection is read one item at a
// time (status 2 past either end) and enumerated through the untyped
// enumeration, which hands out each link under its registered wrapper. The
// sheet names of a new link are read through the string readers during the
// call, so that a bad item fails the call and adds nothing.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "../core/logged.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kLinksType = api::ExternalLinkCollection::name;
constexpr const char* kLinkType = api::ExternalLink::name;
using Link = api::ExternalLink;
constexpr int32_t kExternal = 1;  // ExternalLinkType.EXTERNAL
constexpr int32_t kOutOfRange = 2;

// The one list identity of a workbook; a freed workbook's address may come
// back, so the pointer is checked.
struct KeptList {
    std::weak_ptr<engine::Workbook> book;
    uint64_t id;
};

struct State {
    std::mutex mutex;
    std::map<uint64_t, std::vector<uint64_t>> links;  // by collection identity
    std::map<uint64_t, std::vector<std::u16string>> sheet_names;  // by link identity
    std::map<const engine::Workbook*, KeptList> books;
};
State& state() {
    static auto* s = new State;
    return *s;
}

// A list goes with its workbook, and its links with it.
void forget(uint64_t id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().links.erase(id);
    state().sheet_names.erase(id);
}
void forget_book(const void* place) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().books.erase(static_cast<const engine::Workbook*>(place));
}
size_t books_with_links() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().books.size();
}

std::vector<uint64_t> links_now(uint64_t collection) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().links[collection];
}

struct Snapshot {
    std::vector<uint64_t> ids;
    size_t size() const { return ids.size(); }
    ClrHandle operator()(int32_t i) const { return handle_to(ids[i], kLinkType); }
};

struct LinksObject : ClrObject, Enumerable {
    explicit LinksObject(uint64_t identity) : ClrObject(kLinksType) { id = identity; }
    std::shared_ptr<const ElementSource> enumerate() const override {
        return std::make_shared<ElementsSource<Snapshot>>(Snapshot{links_now(id)});
    }
};

uint64_t list_of_book(const BookPtr& book) {
    uint64_t made = 0;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        KeptList& entry = state().books[book.get()];
        if (entry.book.lock() == book) return entry.id;
        entry = KeptList{book, made = new_identity(kLinksType)};
    }
    tie_identity(made, book_identity(book));
    return made;
}

ClrHandle sheets_links(SheetsObject* sheets) {
    return new_handle(new LinksObject(list_of_book(sheets->book)));
}

int32_t add(ClrObject* collection, const PyStringArg* file_name, const VariantArg* sheet_names) {
    std::string file;
    if (!require_text(file_name, "fileName", file)) return 0;
    std::vector<Slot> read;
    bool is_null = false;
    if (!read_array_argument(*generic_element(api::elements::String), sheet_names, read, is_null)) return 0;
    std::vector<std::u16string> names;
    for (const Slot& slot : read) {
        if (slot.null_text) {
            raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'sheetNames')");
            return 0;
        }
        names.push_back(slot.text);
    }
    uint64_t link = new_identity(kLinkType);
    tie_identity(link, collection->id);
    store_text(link, kept<Link::get_DataSource>, to_utf16(file));
    store_text(link, kept<Link::get_OriginalDataSource>, to_utf16(file));
    store_int(link, kept<Link::get_Type>, kExternal);
    store_int(link, kept<Link::get_IsReferred>, 1);
    store_int(link, kept<Link::get_IsVisible>, 1);
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sheet_names[link] = std::move(names);
    std::vector<uint64_t>& list = state().links[collection->id];
    list.push_back(link);
    return static_cast<int32_t>(list.size() - 1);
}
int32_t add_in(ClrObject* collection, int32_t, const PyStringArg* file_name, const VariantArg* sheet_names) {
    return add(collection, file_name, sheet_names);
}

// The links taken out no longer go with the list.
void let_go(const std::vector<uint64_t>& links, uint64_t collection) {
    for (uint64_t link : links) untie_identity(link, collection);
}

void clear(ClrObject* collection) {
    std::vector<uint64_t> gone;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        gone.swap(state().links[collection->id]);
    }
    let_go(gone, collection->id);
}
void clear_001(ClrObject* collection, bool) { clear(collection); }

void remove_at(ClrObject* collection, int32_t index) {
    uint64_t gone;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        std::vector<uint64_t>& list = state().links[collection->id];
        if (index < 0 || index >= static_cast<int32_t>(list.size())) {
            raise_exception(engine::exception_types::kArgumentOutOfRange,
                            "Index was out of range. Must be non-negative and less than the size of the collection. "
                            "(Parameter 'index')");
            return;
        }
        gone = list[size_t(index)];
        list.erase(list.begin() + index);
    }
    let_go({gone}, collection->id);
}
void remove_001(ClrObject* collection, int32_t index, bool) { remove_at(collection, index); }

int32_t count(ClrObject* collection) {
    return static_cast<int32_t>(links_now(collection->id).size());
}

int32_t get_item(ClrObject* collection, int32_t index, ClrHandle* out) {
    std::vector<uint64_t> list = links_now(collection->id);
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return kOutOfRange;
    *out = handle_to(list[index], kLinkType);
    return 0;
}

const std::vector<Behaviour> kEntries = {
    logged<api::WorksheetCollection::get_ExternalLinks, sheets_links>(),
    logged<api::ExternalLinkCollection::Add_000, add>(),
    logged<api::ExternalLinkCollection::Add_001, add_in>(),
    logged<api::ExternalLinkCollection::Clear_000, clear>(),
    logged<api::ExternalLinkCollection::Clear_001, clear_001>(),
    logged<api::ExternalLinkCollection::RemoveAt_000, remove_at>(),
    logged<api::ExternalLinkCollection::RemoveAt_001, remove_001>(),
    logged<api::ExternalLinkCollection::get_Count, count>(),
    logged<api::ExternalLinkCollection::btp_SqGetItem, get_item, -1>(),
};

// A copied workbook holds copies of the source's links (with the sheet names
// each refers to) in place of its own.
void copy_links(const BookPtr& source, const BookPtr& copy) {
    uint64_t from = 0;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().books.find(source.get());
        if (found != state().books.end() && found->second.book.lock() == source) from = found->second.id;
    }
    const uint64_t to = list_of_book(copy);
    std::vector<uint64_t> links = from ? links_now(from) : std::vector<uint64_t>{}, replaced = links_now(to);
    std::vector<std::vector<std::u16string>> names;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (uint64_t link : links) names.push_back(state().sheet_names[link]);
    }
    for (uint64_t& link : links) tie_identity(link = copy_tied_state(link), to);
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (size_t i = 0; i < links.size(); ++i) state().sheet_names[links[i]] = std::move(names[i]);
        state().links[to] = links;
    }
    for (uint64_t link : replaced) untie_identity(link, to);
}

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_release_hook(&forget);
        add_book_copier({nullptr, &copy_links});
        add_place_keeper({&forget_book, &books_with_links});
    }
} g_registrar;

}  // namespace
