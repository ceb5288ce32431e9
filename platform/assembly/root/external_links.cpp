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

#include "../adapter/engine_objects.h"
#include "../generic/elements.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kSheets = api::WorksheetCollection::delegate;
constexpr const char* kLinks = api::ExternalLinkCollection::delegate;
constexpr const char* kLinksType = "Zorvex.Velto.ExternalLinkCollection";
constexpr const char* kLinkType = "Zorvex.Velto.ExternalLink";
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

ClrHandle sheets_links(ClrHandle self) {
    if (entered(kSheets, api::WorksheetCollection::get_ExternalLinks::member, self, no_args)) return nullptr;
    SheetsObject* sheets = target<SheetsObject>(self);
    return sheets ? new_handle(new LinksObject(list_of_book(sheets->book))) : nullptr;
}

int32_t add(ClrHandle self, const PyStringArg* file_name, const VariantArg* sheet_names) {
    ClrObject* collection = require_object(self);
    std::string file;
    if (!collection || !require_text(file_name, "fileName", file)) return 0;
    std::vector<Slot> read;
    bool is_null = false;
    if (!read_array_argument(*generic_element(api::elements::String), sheet_names, read, is_null)) return 0;
    std::vector<std::u16string> names;
    for (const Slot& slot : read) {
        if (slot.null_text) {
            raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'sheetNames')");
            return 0;
        }
        names.push_back(slot.text);
    }
    uint64_t link = new_identity(kLinkType);
    tie_identity(link, collection->id);
    store_text(link, "DataSource", to_utf16(file));
    store_text(link, "OriginalDataSource", to_utf16(file));
    store_int(link, "Type", kExternal);
    store_int(link, "IsReferred", 1);
    store_int(link, "IsVisible", 1);
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sheet_names[link] = std::move(names);
    std::vector<uint64_t>& list = state().links[collection->id];
    list.push_back(link);
    return static_cast<int32_t>(list.size() - 1);
}
int32_t add_000(ClrHandle self, const PyStringArg* file_name, const VariantArg* sheet_names) {
    if (entered(kLinks, api::ExternalLinkCollection::Add_000::member, self, [&] { return Shown{show(file_name), show_collection(sheet_names)}; }))
        return 0;
    return add(self, file_name, sheet_names);
}
int32_t add_001(ClrHandle self, int32_t directory, const PyStringArg* file_name, const VariantArg* sheet_names) {
    if (entered(kLinks, api::ExternalLinkCollection::Add_001::member, self,
                [&] { return Shown{show_int(directory), show(file_name), show_collection(sheet_names)}; }))
        return 0;
    return add(self, file_name, sheet_names);
}

// The links taken out no longer go with the list.
void let_go(const std::vector<uint64_t>& links, uint64_t collection) {
    for (uint64_t link : links) untie_identity(link, collection);
}

void clear(ClrHandle self) {
    ClrObject* collection = require_object(self);
    if (!collection) return;
    std::vector<uint64_t> gone;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        gone.swap(state().links[collection->id]);
    }
    let_go(gone, collection->id);
}
void clear_000(ClrHandle self) {
    if (!entered(kLinks, api::ExternalLinkCollection::Clear_000::member, self, no_args)) clear(self);
}
void clear_001(ClrHandle self, bool local) {
    if (!entered(kLinks, api::ExternalLinkCollection::Clear_001::member, self, [&] { return Shown{show_bool(local)}; })) clear(self);
}

void remove_at(ClrHandle self, int32_t index) {
    ClrObject* collection = require_object(self);
    if (!collection) return;
    uint64_t gone;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        std::vector<uint64_t>& list = state().links[collection->id];
        if (index < 0 || index >= static_cast<int32_t>(list.size())) {
            raise_exception("System.ArgumentOutOfRangeException",
                            "Index was out of range. Must be non-negative and less than the size of the collection. "
                            "(Parameter 'index')");
            return;
        }
        gone = list[size_t(index)];
        list.erase(list.begin() + index);
    }
    let_go({gone}, collection->id);
}
void remove_000(ClrHandle self, int32_t index) {
    if (!entered(kLinks, api::ExternalLinkCollection::RemoveAt_000::member, self, [&] { return Shown{show_int(index)}; })) remove_at(self, index);
}
void remove_001(ClrHandle self, int32_t index, bool local) {
    if (!entered(kLinks, api::ExternalLinkCollection::RemoveAt_001::member, self, [&] { return Shown{show_int(index), show_bool(local)}; }))
        remove_at(self, index);
}

int32_t count(ClrHandle self) {
    if (entered(kLinks, api::ExternalLinkCollection::get_Count::member, self, no_args)) return 0;
    ClrObject* collection = require_object(self);
    return collection ? static_cast<int32_t>(links_now(collection->id).size()) : 0;
}

int32_t get_item(ClrHandle self, int32_t index, ClrHandle* out) {
    if (entered(kLinks, api::ExternalLinkCollection::btp_SqGetItem::member, self, [&] { return Shown{show_int(index)}; })) return -1;
    ClrObject* collection = require_object(self);
    if (!collection) return -1;
    std::vector<uint64_t> list = links_now(collection->id);
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return kOutOfRange;
    *out = handle_to(list[index], kLinkType);
    return 0;
}

const Behaviour kEntries[] = {
    override<api::WorksheetCollection::get_ExternalLinks>(sheets_links),
    override<api::ExternalLinkCollection::Add_000>(add_000),
    override<api::ExternalLinkCollection::Add_001>(add_001),
    override<api::ExternalLinkCollection::Clear_000>(clear_000),
    override<api::ExternalLinkCollection::Clear_001>(clear_001),
    override<api::ExternalLinkCollection::RemoveAt_000>(remove_000),
    override<api::ExternalLinkCollection::RemoveAt_001>(remove_001),
    override<api::ExternalLinkCollection::get_Count>(count),
    override<api::ExternalLinkCollection::btp_SqGetItem>(get_item),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]);
        add_release_hook(&forget);
        add_place_keeper({&forget_book, &books_with_links});
    }
} g_registrar;

}  // namespace
