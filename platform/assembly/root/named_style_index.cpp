// One index per workbook of the styles it names, kept beside the store and
// checked against a mark left in the workbook's own values.
#include "named_style_index.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "../adapter/engine_places.h"
#include "../core/behaviour.h"
#include "../core/list_keys.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/held_indexes.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// The mark of the index that was built from the workbook's list: an object
// of its own kept in the workbook's values. A copy of another workbook's
// values brings a copy of that one's mark, a new identity, or none, and so
// tells that the list was replaced, however often workbooks are copied
// onto each other.
constexpr PrivateSlot kIndexMark("NamedStyles.Index");
constexpr char kMarkType[] = "System.Object";

// Where a style stands in one workbook's list: made at a position, its
// default style, or both.
struct Place {
    int64_t made = -1;
    bool as_default = false;
    int64_t order() const { return made >= 0 ? made : std::numeric_limits<int64_t>::max(); }
};

struct BookStyles {
    uint64_t mark = 0;
    HeldIndexes names;  // each style once per place it has
    std::unordered_map<uint64_t, Place> places;
};

struct Indexes {
    std::mutex mutex;
    std::unordered_map<uint64_t, std::unique_ptr<BookStyles>> books;
    std::unordered_map<uint64_t, std::vector<uint64_t>> books_of;  // style: the books whose lists hold it
    NamedStyleList (*reader)(uint64_t) = nullptr;
};
// Never destroyed: workbooks go from exit-time destructors.
Indexes& indexes() {
    static auto* i = new Indexes;
    return *i;
}

const KeyIndex& style_names() {
    static const auto* index = new KeyIndex(text_in_any_case(kept<api::Style::get_Name>));
    return *index;
}

void unlink(Indexes& x, uint64_t style, uint64_t book) {
    auto found = x.books_of.find(style);
    if (found == x.books_of.end()) return;
    std::vector<uint64_t>& books = found->second;
    books.erase(std::remove(books.begin(), books.end(), book), books.end());
    if (books.empty()) x.books_of.erase(found);
}

void link(Indexes& x, uint64_t style, uint64_t book) {
    std::vector<uint64_t>& books = x.books_of[style];
    if (std::find(books.begin(), books.end(), book) == books.end()) books.push_back(book);
}

// Under the lock.
void enter(Indexes& x, BookStyles& styles, uint64_t book, uint64_t style, int64_t made_at) {
    if (!style) return;
    Place& place = styles.places[style];
    const bool now = made_at == kAsDefault ? !place.as_default : place.made < 0;
    if (!now) return;
    if (made_at == kAsDefault) place.as_default = true;
    else place.made = made_at;
    styles.names.added(style);
    link(x, style, book);
}

void rebuild(Indexes& x, BookStyles& styles, uint64_t book, const NamedStyleList& list, uint64_t mark) {
    for (const auto& [style, place] : styles.places) unlink(x, style, book);
    styles.places.clear();
    styles.names.reset({});
    for (size_t i = 0; i < list.made.size(); ++i) enter(x, styles, book, list.made[i], int64_t(i));
    enter(x, styles, book, list.default_style, kAsDefault);
    styles.mark = mark;
}

// The mark the workbook's values hold, made now where they hold none.
uint64_t mark_of(uint64_t book) {
    if (const uint64_t mark = stored_child(book, kIndexMark)) return mark;
    HeldHandle owner(handle_to(book, api::Workbook::name));
    HeldHandle mark(get_child(peek_object(owner.get()), kIndexMark, kMarkType));
    return peek_object(mark.get())->id;
}

// The book's index, read again from its list where the workbook's values
// no longer hold the index's mark; under the lock once it answers.
BookStyles& fresh(std::unique_lock<std::mutex>& lock, uint64_t book) {
    Indexes& x = indexes();
    std::unique_ptr<BookStyles>& held = x.books[book];
    if (!held) held = std::make_unique<BookStyles>();
    if (held->mark && stored_child(book, kIndexMark) == held->mark) return *held;
    lock.unlock();  // reading the list may make the default style, and the mark
    const NamedStyleList list = x.reader(book);
    const uint64_t mark = mark_of(book);
    lock.lock();
    std::unique_ptr<BookStyles>& now = x.books[book];
    if (!now) now = std::make_unique<BookStyles>();
    rebuild(x, *now, book, list, mark);
    return *now;
}

// The styles under the name, in their places' order.
std::vector<std::pair<Place, uint64_t>> named(BookStyles& styles, const std::string& name) {
    std::vector<std::pair<Place, uint64_t>> out;
    for (uint64_t style : styles.names.keyed(style_names(), folded(name))) {
        auto place = styles.places.find(style);
        if (place != styles.places.end()) out.emplace_back(place->second, style);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first.order() < b.first.order(); });
    return out;
}

// A workbook or a style that goes takes its entries along.
void forget(uint64_t id) {
    Indexes& x = indexes();
    std::unique_ptr<BookStyles> gone;  // let go of outside the lock
    {
        std::lock_guard<std::mutex> lock(x.mutex);
        if (auto book = x.books.find(id); book != x.books.end()) {
            for (const auto& [style, place] : book->second->places) unlink(x, style, id);
            gone = std::move(book->second);
            x.books.erase(book);
        }
        if (auto style = x.books_of.find(id); style != x.books_of.end()) {
            for (uint64_t book : style->second) {
                auto held = x.books.find(book);
                if (held == x.books.end()) continue;
                BookStyles& styles = *held->second;
                const Place place = styles.places[id];
                for (int n = (place.made >= 0) + place.as_default; n > 0; --n) styles.names.removed(id);
                styles.places.erase(id);
            }
            x.books_of.erase(style);
        }
    }
}

// The indexes go with their workbooks' identities, not with engine places;
// they are counted among what is kept beside workbooks.
void forget_place(const void*) {}
size_t indexed_books() {
    Indexes& x = indexes();
    std::lock_guard<std::mutex> lock(x.mutex);
    return x.books.size();
}

struct Registrar {
    Registrar() {
        add_release_hook(&forget);
        add_place_keeper({&forget_place, &indexed_books});
    }
} g_registrar;

}  // namespace

void standin::read_named_styles_with(NamedStyleList (*reader)(uint64_t book)) { indexes().reader = reader; }

void standin::style_entered(uint64_t book, uint64_t style, int64_t made_at) {
    std::unique_lock<std::mutex> lock(indexes().mutex);
    enter(indexes(), fresh(lock, book), book, style, made_at);
}

void standin::default_style_left(uint64_t book, uint64_t style) {
    Indexes& x = indexes();
    std::unique_lock<std::mutex> lock(x.mutex);
    BookStyles& styles = fresh(lock, book);
    auto place = styles.places.find(style);
    if (place == styles.places.end() || !place->second.as_default) return;
    place->second.as_default = false;
    styles.names.removed(style);
    if (place->second.made >= 0) return;
    styles.places.erase(place);
    unlink(x, style, book);
}

uint64_t standin::style_named_in(uint64_t book, const std::string& name, int64_t& made_at) {
    std::unique_lock<std::mutex> lock(indexes().mutex);
    const std::vector<std::pair<Place, uint64_t>> found = named(fresh(lock, book), name);
    if (found.empty()) return 0;
    made_at = found.front().first.made >= 0 ? found.front().first.made : kAsDefault;
    return found.front().second;
}

bool standin::style_name_taken(uint64_t book, const std::string& name, uint64_t self, bool made_only) {
    std::unique_lock<std::mutex> lock(indexes().mutex);
    for (const auto& [place, style] : named(fresh(lock, book), name))
        if (style != self && (!made_only || place.made >= 0)) return true;
    return false;
}

std::vector<uint64_t> standin::books_naming(uint64_t style) {
    Indexes& x = indexes();
    std::unique_lock<std::mutex> lock(x.mutex);
    auto found = x.books_of.find(style);
    const std::vector<uint64_t> linked = found == x.books_of.end() ? std::vector<uint64_t>{} : found->second;
    std::vector<uint64_t> out;
    for (uint64_t book : linked)
        if (fresh(lock, book).places.count(style)) out.push_back(book);
    return out;
}
