// The typed list and collection facades over any ElementList: every member
// of SiApiCntList_<N> and SiApiCntCollection_<N>, bound for each element id.
#include "lists.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <utility>

#include "../binding/binding.h"
#include "list_rules.h"
#include "list_switches.h"

namespace standin {

namespace {

// Whether MpSetItems and SqInplaceConcat do the work themselves or decline.
std::atomic<bool> g_bulk_done{true};

bool holds(const ElementList& list, int32_t i, ClrHandle element) {
    ClrHandle mine = list.handle_at(i);
    ClrObject* wanted = object_of(element);
    bool same = !mine ? !element : (wanted && object_of(mine)->equals(wanted));
    if (mine) free_handle(mine);
    return same;
}

// New handles of all elements, taken before a list is changed from itself.
struct Snapshot {
    explicit Snapshot(const ElementList& list) {
        for (int32_t i = 0; i < list.count(); ++i) handles.push_back(list.handle_at(i));
    }
    ~Snapshot() {
        for (ClrHandle h : handles)
            if (h) free_handle(h);
    }
    std::vector<ClrHandle> handles;
};

bool check_position(const ElementList& list, int32_t i) {
    if (i >= 0 && i < list.count()) return true;
    raise_exception(engine::exception_types::kArgumentOutOfRange, "Index was out of range.");
    return false;
}

// Removes the elements at `positions`, each still valid when its turn
// comes; all of them or, refused, none.
bool erase_checked(ElementList& list, const std::vector<int32_t>& positions) {
    if (!list.can_erase(positions)) return false;
    for (int32_t at : positions)
        if (!list.erase(at)) return false;
    return true;
}

// From the last element down, so that no removal moves one still to go.
bool erase_all(ElementList& list) {
    std::vector<int32_t> positions(static_cast<size_t>(list.count()));
    std::iota(positions.rbegin(), positions.rend(), 0);
    return erase_checked(list, positions);
}

bool refuses_change(const ElementList& list) {
    const std::string collection = list.collection_type();
    const ListRule* rule = collection.empty() ? nullptr : list_rule(collection);
    if (!rule || !rule->view) return false;
    raise_exception(engine::exception_types::kNotSupported,
                    ("The " + collection + " is a view, which only the engine changes: " + rule->view + ".").c_str());
    return true;
}

constexpr const char* kListPrefix = fixed::classes::kListFacade;
constexpr const char* kColPrefix = fixed::classes::kCollectionFacade;

// The list behind the handle, the call logged under the facade of its
// element id. Null when the member was told to throw or the handle is no
// list (a .NET exception is then pending); `answered` when a one-shot answer
// stands in for the call.
// A member that `changes` the list is refused on a view, which only the
// engine's own edits change.
struct Call {
    Call(const char* prefix, const char* member, ClrHandle self, std::vector<std::string> args, bool changes = false) {
        list = element_list_of(self);
        if (!list) return;
        std::string type = prefix + list->element_id();
        args.insert(args.begin(), show_handle(self));
        if (enter(type.c_str(), member, std::move(args))) {
            list.reset();
            return;
        }
        answered = take_answer(type + "." + member, answer);
        if (!answered && changes && refuses_change(*list)) list.reset();
    }
    explicit operator bool() const { return list && !answered; }
    std::unique_ptr<ElementList> list;
    bool answered = false;
    int32_t answer = 0;
};

constexpr int32_t kFailed = -1;

int32_t status_of(const Call& call) { return call.answered ? call.answer : kFailed; }

// ---- SiApiCntList_<N> --------------------------------------------------------------
int32_t sq_get_item(ClrHandle self, int32_t i, ClrHandle* out) {
    Call call(kListPrefix, fixed::list::SqGetItem::member, self, {show_int(i)});
    if (!call) return status_of(call);
    if (i < 0 || i >= call.list->count()) return 2;
    *out = call.list->handle_at(i);
    return 0;
}
ClrHandle sq_get_item_nocheck(ClrHandle self, int32_t i) {
    Call call(kListPrefix, fixed::list::SqGetItemNoCheck::member, self, {show_int(i)});
    if (!call || !check_position(*call.list, i)) return nullptr;
    return call.list->handle_at(i);
}
int32_t sq_set_item(ClrHandle self, int32_t i, ClrHandle element) {
    Call call(kListPrefix, fixed::list::SqSetItem::member, self, {show_int(i), show_handle(element)}, true);
    if (!call) return status_of(call);
    if (i < 0 || i >= call.list->count()) return 2;
    return call.list->put(i, element) ? 0 : kFailed;
}
void sq_set_item_nocheck(ClrHandle self, int32_t i, ClrHandle element) {
    Call call(kListPrefix, fixed::list::SqSetItemNoChek::member, self, {show_int(i), show_handle(element)}, true);
    if (call && check_position(*call.list, i)) call.list->put(i, element);
}
// Positions as Python's list.insert takes them.
void insert(ClrHandle self, int32_t i, ClrHandle element) {
    Call call(kListPrefix, fixed::list::Insert::member, self, {show_int(i), show_handle(element)}, true);
    if (!call) return;
    int64_t n = call.list->count(), at = i < 0 ? std::max<int64_t>(0, i + n) : std::min<int64_t>(i, n);
    call.list->insert(static_cast<int32_t>(at), element);
}
int32_t remove_at(ClrHandle self, int32_t i) {
    Call call(kListPrefix, fixed::list::RemoveAt::member, self, {show_int(i)}, true);
    if (!call) return status_of(call);
    if (i < 0 || i >= call.list->count()) return 2;
    return call.list->erase(i) ? 0 : kFailed;
}
int32_t pop(ClrHandle self, int32_t argc, int32_t i, ClrHandle* out) {
    Call call(kListPrefix, fixed::list::Pop::member, self, {show_int(argc), show_int(i)}, true);
    if (!call) return status_of(call);
    int32_t n = call.list->count();
    if (n == 0) return 1;
    int64_t at = argc == 0 ? n - 1 : i < 0 ? int64_t(i) + n : i;
    if (at < 0 || at >= n) return 2;
    ClrHandle element = call.list->handle_at(static_cast<int32_t>(at));
    if (!call.list->erase(static_cast<int32_t>(at))) {
        if (element) free_handle(element);
        return kFailed;
    }
    *out = element;
    return 0;
}
// All of them or, one refused, none: those appended before it go again.
bool append_all(ElementList& list, const std::vector<ClrHandle>& handles) {
    const int32_t before = list.count();
    for (ClrHandle h : handles) {
        if (list.insert(list.count(), h)) continue;
        for (int32_t at = list.count() - 1; at >= before; --at) list.erase(at);
        return false;
    }
    return true;
}
template <class Key>
int32_t inplace_concat(const char* prefix, ClrHandle self, const VariantArg* source) {
    Call call(prefix, Key::member, self, {show(source)}, true);
    if (!call) return call.answered ? call.answer : 0;
    // Only another list is appended in one go; anything else is left to
    // the caller, element by element.
    std::unique_ptr<ElementList> from = bulk_done() ? element_list_view(object_of(source->value)) : nullptr;
    if (!from) return 0;
    Snapshot items(*from);
    return append_all(*call.list, items.handles) ? 1 : 0;
}
template <class Key>
void inplace_repeat(const char* prefix, ClrHandle self, int32_t times) {
    Call call(prefix, Key::member, self, {show_int(times)}, true);
    if (!call) return;
    if (times <= 0) {
        erase_all(*call.list);
        return;
    }
    Snapshot items(*call.list);
    for (int32_t k = 1; k < times && append_all(*call.list, items.handles); ++k) {
    }
}
int32_t list_inplace_concat(ClrHandle self, const VariantArg* source) { return inplace_concat<fixed::list::SqInplaceConcat>(kListPrefix, self, source); }
void list_inplace_repeat(ClrHandle self, int32_t times) { inplace_repeat<fixed::list::SqInplaceRepeat>(kListPrefix, self, times); }
int32_t mp_set_items(ClrHandle self, const VariantArg* source, int32_t start, int32_t count, int32_t step) {
    Call call(kListPrefix, fixed::list::MpSetItems::member, self, {show(source), show_int(start), show_int(count), show_int(step)}, true);
    if (!call) return call.answered ? call.answer : 0;
    std::unique_ptr<ElementList> from = bulk_done() ? element_list_view(object_of(source->value)) : nullptr;
    if (!from) return 0;
    Snapshot items(*from);
    if (static_cast<int32_t>(items.handles.size()) != count) {
        raise_exception(engine::exception_types::kArgument, "The source does not have as many elements as the slice.");
        return 0;
    }
    // One refused, the elements stored before it are put back as they were.
    Snapshot before(*call.list);
    for (int32_t k = 0; k < count; ++k) {
        int64_t at = start + int64_t(k) * step;
        if (check_position(*call.list, static_cast<int32_t>(at)) &&
            call.list->put(static_cast<int32_t>(at), items.handles[k]))
            continue;
        for (int32_t back = k - 1; back >= 0; --back) {
            const int32_t place = static_cast<int32_t>(start + int64_t(back) * step);
            call.list->put(place, before.handles[size_t(place)]);
        }
        return 0;
    }
    return 1;
}
void mp_remove_items(ClrHandle self, int32_t start, int32_t count, int32_t step) {
    Call call(kListPrefix, fixed::list::MpRemoveItems::member, self, {show_int(start), show_int(count), show_int(step)}, true);
    if (!call) return;
    std::vector<int32_t> positions;
    for (int32_t k = 0; k < count; ++k) {
        int64_t at = start + (count > 1 ? int64_t(k) * step : 0);
        if (at < INT32_MIN || at > INT32_MAX || !check_position(*call.list, static_cast<int32_t>(at))) return;
        positions.push_back(static_cast<int32_t>(at));
    }
    erase_checked(*call.list, positions);
}
void reverse(ClrHandle self) {
    Call call(kListPrefix, fixed::list::Reverse::member, self, {}, true);
    if (!call) return;
    std::vector<int32_t> order(call.list->count());
    std::iota(order.rbegin(), order.rend(), 0);
    call.list->arrange(order);
}
void sort(ClrHandle self, int32_t reversed) {
    Call call(kListPrefix, fixed::list::Sort::member, self, {show_int(reversed)}, true);
    if (!call) return;
    std::vector<int32_t> order(call.list->count());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::string> keys;
    for (int32_t i = 0; i < call.list->count(); ++i) keys.push_back(call.list->sort_key(i));
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return reversed ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    call.list->arrange(order);
}
// Start and stop as Python's list.index takes them.
int32_t index_by(ClrHandle self, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, ClrHandle element) {
    Call call(kListPrefix, fixed::list::IndexBy::member, self,
              {show_int(has_start), show_int(start), show_int(has_stop), show_int(stop), show_handle(element)});
    if (!call) return call.answered ? call.answer : kFailed;
    int64_t n = call.list->count();
    auto clip = [n](int64_t v) { return v < 0 ? std::max<int64_t>(0, v + n) : std::min<int64_t>(v, n); };
    int64_t from = has_start ? clip(start) : 0, to = has_stop ? clip(stop) : n;
    for (int64_t i = from; i < to; ++i)
        if (holds(*call.list, static_cast<int32_t>(i), element)) return static_cast<int32_t>(i);
    return -1;
}
int32_t count_in(const ElementList& list, ClrHandle element) {
    int32_t found = 0;
    for (int32_t i = 0; i < list.count(); ++i) found += holds(list, i, element) ? 1 : 0;
    return found;
}
template <class Key>
int32_t count_of(const char* prefix, ClrHandle self, ClrHandle element) {
    Call call(prefix, Key::member, self, {show_handle(element)});
    if (!call) return call.answered ? call.answer : 0;
    return count_in(*call.list, element);
}
int32_t list_count_of(ClrHandle self, ClrHandle element) { return count_of<fixed::list::CountOf>(kListPrefix, self, element); }

// ---- SiApiCntCollection_<N> -------------------------------------------------------------
int32_t sq_length(ClrHandle self) {
    Call call(kColPrefix, fixed::collection::SqLength::member, self, {});
    if (!call) return call.answered ? call.answer : 0;
    return call.list->count();
}
void add(ClrHandle self, ClrHandle element) {
    Call call(kColPrefix, fixed::collection::Add::member, self, {show_handle(element)}, true);
    if (call) call.list->insert(call.list->count(), element);
}
int32_t remove(ClrHandle self, ClrHandle element) {
    Call call(kColPrefix, fixed::collection::Remove::member, self, {show_handle(element)}, true);
    if (!call) return call.answered ? call.answer : 0;
    for (int32_t i = 0; i < call.list->count(); ++i) {
        if (holds(*call.list, i, element)) {
            return call.list->erase(i) ? 1 : 0;
        }
    }
    return 0;
}
void clear(ClrHandle self) {
    Call call(kColPrefix, fixed::collection::Clear::member, self, {}, true);
    if (call) erase_all(*call.list);
}
int32_t sq_contains(ClrHandle self, ClrHandle element) {
    Call call(kColPrefix, fixed::collection::SqContains::member, self, {show_handle(element)});
    if (!call) return call.answered ? call.answer : 0;
    return count_in(*call.list, element) > 0 ? 1 : 0;
}
int32_t col_inplace_concat(ClrHandle self, const VariantArg* source) { return inplace_concat<fixed::collection::SqInplaceConcat>(kColPrefix, self, source); }
void col_inplace_repeat(ClrHandle self, int32_t times) { inplace_repeat<fixed::collection::SqInplaceRepeat>(kColPrefix, self, times); }
int32_t col_count_of(ClrHandle self, ClrHandle element) { return count_of<fixed::collection::CountOf>(kColPrefix, self, element); }

// The members of the two facades of one element id, in binding order.
void add_facade_members(std::vector<MemberEntry>& out, const char* list_type, const char* col_type) {
    using namespace fixed;
    out.push_back(fixed_entry<list::SqGetItem>(list_type, sq_get_item));
    out.push_back(fixed_entry<list::SqGetItemNoCheck>(list_type, sq_get_item_nocheck));
    out.push_back(fixed_entry<list::SqSetItem>(list_type, sq_set_item));
    out.push_back(fixed_entry<list::SqSetItemNoChek>(list_type, sq_set_item_nocheck));
    out.push_back(fixed_entry<list::Insert>(list_type, insert));
    out.push_back(fixed_entry<list::RemoveAt>(list_type, remove_at));
    out.push_back(fixed_entry<list::Pop>(list_type, pop));
    out.push_back(fixed_entry<list::SqInplaceConcat>(list_type, list_inplace_concat));
    out.push_back(fixed_entry<list::SqInplaceRepeat>(list_type, list_inplace_repeat));
    out.push_back(fixed_entry<list::MpSetItems>(list_type, mp_set_items));
    out.push_back(fixed_entry<list::MpRemoveItems>(list_type, mp_remove_items));
    out.push_back(fixed_entry<list::Reverse>(list_type, reverse));
    out.push_back(fixed_entry<list::Sort>(list_type, sort));
    out.push_back(fixed_entry<list::IndexBy>(list_type, index_by));
    out.push_back(fixed_entry<list::CountOf>(list_type, list_count_of));
    out.push_back(fixed_entry<collection::SqLength>(col_type, sq_length));
    out.push_back(fixed_entry<collection::Add>(col_type, add));
    out.push_back(fixed_entry<collection::Remove>(col_type, remove));
    out.push_back(fixed_entry<collection::Clear>(col_type, clear));
    out.push_back(fixed_entry<collection::SqInplaceConcat>(col_type, col_inplace_concat));
    out.push_back(fixed_entry<collection::SqInplaceRepeat>(col_type, col_inplace_repeat));
    out.push_back(fixed_entry<collection::SqContains>(col_type, sq_contains));
    out.push_back(fixed_entry<collection::CountOf>(col_type, col_count_of));
}

// The type names outlive the registry's entries.
std::vector<std::string>& facade_names() {
    static auto* names = new std::vector<std::string>;
    return *names;
}

}  // namespace

bool bulk_done() { return g_bulk_done.load(); }
void set_bulk_done(bool done) { g_bulk_done.store(done); }

void register_generic_facades(const char* const* element_ids, size_t count) {
    std::vector<MemberEntry> entries;
    facade_names().reserve(facade_names().size() + 2 * count);
    for (size_t i = 0; i < count; ++i) {
        facade_names().push_back(std::string(kListPrefix) + element_ids[i]);
        const char* list = facade_names().back().c_str();
        facade_names().push_back(std::string(kColPrefix) + element_ids[i]);
        add_facade_members(entries, list, facade_names().back().c_str());
    }
    register_members(entries.data(), entries.size());
}

}  // namespace standin
