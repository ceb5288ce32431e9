// Zorvex.Skeinor.Interop.SiApiCntCollection, SiApiCntList, SiApiArray,
// SiApiArrayList, SiApiCollectionBase, SiApiReadOnlyCollectionBase,
// SiApiEnumerable, SiApiEnumerator and SiApiDisposable.
#include "collections.h"

#include "../binding/call_log.h"
#include "../binding/registry.h"
#include "../../engine/errors.h"

#include <algorithm>

namespace standin {

namespace {

enum Facade { kFCol, kFList, kFArray, kFArrList, kFColBase, kFRoColBase, kFEnumerable, kFEnumerator, kFDisposable };

namespace classes = fixed::classes;
const char* const kFacadeNames[] = {classes::kCollection,     classes::kList,
                                    classes::kArray,          classes::kArrayList,
                                    classes::kCollectionBase, classes::kReadOnlyCollectionBase,
                                    classes::kEnumerable,     classes::kEnumerator,
                                    classes::kDisposable};

const unsigned kFacadeCapability[] = {kCollection, kList, kArray, kArrayList, kCollectionBase,
                                      kReadOnlyCollectionBase, kEnumerable, 0, kDisposable};

std::string num(int64_t value) { return std::to_string(value); }

std::string describe(const VariantArg* record) {
    if (!record) return "null";
    if (record->kind == kVariantRefObject || record->kind == kVariantValueObject) return "kind " + num(record->kind) + " " + describe_handle(record->value);
    return "kind " + num(record->kind);
}

// The collection behind a handle, or a .NET exception.
InteropCollection* collection(ClrHandle handle) {
    ClrObject* object = object_of(handle);
    auto* found = dynamic_cast<InteropCollection*>(object);
    if (!found) raise_exception(engine::exception_types::kInvalidCast, "The object is not a collection of the stand-in.");
    return found;
}

std::vector<Element>& items(InteropCollection* c) { return *c->items; }

bool in_range(InteropCollection* c, int32_t index) { return index >= 0 && static_cast<size_t>(index) < items(c).size(); }

// A position outside the items, failed as the engine fails one and raised
// as the .NET exception that failure names.
void raise_out_of_range() {
    try {
        engine::fail_out_of_range(nullptr, "Index was out of range.");
    } catch (const engine::EngineError& error) {
        raise_exception(error.type_name().c_str(), error.message());
    }
}

// The first position equal to the record's element in [start, stop), or -1;
// -2 when a comparison raised.
int64_t find(InteropCollection* c, const VariantArg* record, size_t start, size_t stop) {
    Element wanted = element_of(record);
    for (size_t i = start; i < stop && i < items(c).size(); ++i) {
        int equal = elements_equal(items(c)[i], wanted);
        if (equal < 0) return -2;
        if (equal) return static_cast<int64_t>(i);
    }
    return -1;
}

std::string shown(ClrHandle handle) { return describe_handle(handle); }
std::string shown(const VariantArg* record) { return describe(record); }
std::string shown(int64_t value) { return num(value); }

bool fixed_size(InteropCollection* c) {
    if (!(c->capabilities & kArray)) return false;
    raise_exception(engine::exception_types::kNotSupported, "Collection was of a fixed size.");
    return true;
}

template <int F>
struct Members {
    static const char* name() { return kFacadeNames[F]; }
    // The call logged under its fixed key's member, as every facade logs it.
    template <class Key, class... V>
    static bool refused(V... v) {
        return call_watched() && enter(name(), Key::member, {shown(v)...});
    }

    static int32_t SqLength(ClrHandle h) {
        if (refused<fixed::interop::SqLength>(h)) return -1;
        InteropCollection* c = collection(h);
        return c ? static_cast<int32_t>(items(c).size()) : -1;
    }
    static int32_t SqContains(ClrHandle h, const VariantArg* v) {
        if (refused<fixed::interop::SqContains>(h, v)) return 0;
        InteropCollection* c = collection(h);
        return c && find(c, v, 0, items(c).size()) >= 0 ? 1 : 0;
    }
    static int32_t CountOf(ClrHandle h, const VariantArg* v) {
        if (refused<fixed::interop::CountOf>(h, v)) return 0;
        InteropCollection* c = collection(h);
        if (!c) return 0;
        Element wanted = element_of(v);
        int32_t count = 0;
        for (const Element& e : items(c)) {
            int equal = elements_equal(e, wanted);
            if (equal < 0) return 0;
            count += equal;
        }
        return count;
    }
    static int32_t SqGetItem(ClrHandle h, int32_t i, ClrPyObject* out) {
        if (refused<fixed::interop::SqGetItem>(h, i)) return -1;
        InteropCollection* c = collection(h);
        if (!c) return -1;
        if (!in_range(c, i)) return 2;
        *out = to_python(items(c)[i]);
        return *out ? 0 : -1;
    }
    static ClrPyObject SqGetItemNoCheck(ClrHandle h, int32_t i) {
        if (refused<fixed::interop::SqGetItemNoCheck>(h, i)) return nullptr;
        InteropCollection* c = collection(h);
        if (!c) return nullptr;
        if (!in_range(c, i)) {
            raise_out_of_range();
            return nullptr;
        }
        return to_python(items(c)[i]);
    }
    static int32_t SqSetItem(ClrHandle h, int32_t i, const VariantArg* v) {
        if (refused<fixed::interop::SqSetItem>(h, i, v)) return -1;
        InteropCollection* c = collection(h);
        if (!c) return -1;
        if (!in_range(c, i)) return 2;
        items(c)[i] = element_of(v);
        return 0;
    }
    template <class Key>
    static int32_t set_no_check(ClrHandle h, int32_t i, const VariantArg* v) {
        if (refused<Key>(h, i, v)) return 0;
        InteropCollection* c = collection(h);
        if (!c) return 0;
        if (!in_range(c, i)) {
            raise_out_of_range();
            return 0;
        }
        items(c)[i] = element_of(v);
        return 1;
    }
    static int32_t SqSetItemNoCheck(ClrHandle h, int32_t i, const VariantArg* v) {
        return set_no_check<fixed::interop::SqSetItemNoCheck>(h, i, v);
    }
    static int32_t SqSetItemNoChek(ClrHandle h, int32_t i, const VariantArg* v) {
        return set_no_check<fixed::interop::SqSetItemNoChek>(h, i, v);
    }
    static int32_t Add(ClrHandle h, const VariantArg* v) {
        if (refused<fixed::interop::Add>(h, v)) return -1;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return -1;
        items(c).push_back(element_of(v));
        return static_cast<int32_t>(items(c).size() - 1);
    }
    // Negative and too large positions are clamped, as Python lists do.
    static int32_t Insert(ClrHandle h, int32_t i, const VariantArg* v) {
        if (refused<fixed::interop::Insert>(h, i, v)) return 0;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return 0;
        int64_t n = static_cast<int64_t>(items(c).size());
        int64_t at = i < 0 ? std::max<int64_t>(0, n + i) : std::min<int64_t>(n, i);
        items(c).insert(items(c).begin() + at, element_of(v));
        return 1;
    }
    static int32_t Remove(ClrHandle h, const VariantArg* v) {
        if (refused<fixed::interop::Remove>(h, v)) return 0;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return 0;
        int64_t at = find(c, v, 0, items(c).size());
        if (at < 0) return 0;
        items(c).erase(items(c).begin() + at);
        return 1;
    }
    static int32_t RemoveAt(ClrHandle h, int32_t i) {
        if (refused<fixed::interop::RemoveAt>(h, i)) return -1;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return -1;
        if (!in_range(c, i)) return 2;
        items(c).erase(items(c).begin() + i);
        return 0;
    }
    // Without an index the last element goes; a negative index counts from the end.
    static int32_t Pop(ClrHandle h, int32_t given, int32_t i, ClrPyObject* out) {
        if (refused<fixed::interop::Pop>(h, given, i)) return -1;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return -1;
        int64_t n = static_cast<int64_t>(items(c).size());
        if (n == 0) return 1;
        int64_t at = given ? (i < 0 ? n + i : i) : n - 1;
        if (at < 0 || at >= n) return 2;
        *out = to_python(items(c)[at]);
        if (!*out) return -1;
        items(c).erase(items(c).begin() + at);
        return 0;
    }
    static int32_t Clear(ClrHandle h) {
        if (refused<fixed::interop::Clear>(h)) return 0;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return 0;
        items(c).clear();
        return 1;
    }
    // Appends another stand-in collection itself; anything else is left to
    // the caller.
    static int32_t SqInplaceConcat(ClrHandle h, const VariantArg* v) {
        if (refused<fixed::interop::SqInplaceConcat>(h, v)) return 0;
        InteropCollection* c = collection(h);
        if (!c || v->kind > 1) return 0;
        auto* other = dynamic_cast<InteropCollection*>(object_of(v->value));
        if (!other) return 0;
        std::vector<Element> copy = items(other);
        items(c).insert(items(c).end(), copy.begin(), copy.end());
        return 1;
    }
    static int32_t SqInplaceRepeat(ClrHandle h, int32_t count) {
        if (refused<fixed::interop::SqInplaceRepeat>(h, count)) return 0;
        InteropCollection* c = collection(h);
        if (!c) return 0;
        std::vector<Element> once = items(c);
        items(c).clear();
        for (int32_t k = 0; k < count; ++k) items(c).insert(items(c).end(), once.begin(), once.end());
        return 1;
    }
    static int32_t MpSetItems(ClrHandle h, const VariantArg* v, int32_t start, int32_t count, int32_t step) {
        if (refused<fixed::interop::MpSetItems>(h, v, start, count, step))
            return 0;
        InteropCollection* c = collection(h);
        if (!c || v->kind > 1) return 0;
        auto* other = dynamic_cast<InteropCollection*>(object_of(v->value));
        if (!other || items(other).size() != static_cast<size_t>(count)) return 0;
        std::vector<Element> copy = items(other);
        for (int32_t k = 0; k < count; ++k) items(c)[start + k * step] = copy[k];
        return 1;
    }
    // The list facade gets the highest index and a negative step; the
    // array-list facade gets a run of step -1 by its lowest index.
    static int32_t MpRemoveItems(ClrHandle h, int32_t start, int32_t count, int32_t step) {
        if (refused<fixed::interop::MpRemoveItems>(h, start, count, step)) return 0;
        InteropCollection* c = collection(h);
        if (!c || fixed_size(c)) return 0;
        std::vector<int64_t> positions;
        for (int32_t k = 0; k < count; ++k)
            positions.push_back(F == kFArrList && step == -1 ? int64_t(start) + count - 1 - k
                                                             : int64_t(start) + int64_t(k) * step);
        for (int64_t at : positions) {
            if (at < 0 || at >= static_cast<int64_t>(items(c).size())) {
                raise_out_of_range();
                return 0;
            }
            items(c).erase(items(c).begin() + at);
        }
        return 1;
    }
    static int32_t Reverse(ClrHandle h) {
        if (refused<fixed::interop::Reverse>(h)) return 0;
        InteropCollection* c = collection(h);
        if (c) std::reverse(items(c).begin(), items(c).end());
        return c ? 1 : 0;
    }
    // Elements are ordered by Python equality and identity only, so sorting
    // keeps the order of unequal elements and only honours the direction.
    static int32_t Sort(ClrHandle h, int32_t reverse) {
        if (refused<fixed::interop::Sort>(h, reverse)) return 0;
        InteropCollection* c = collection(h);
        if (c && reverse) std::reverse(items(c).begin(), items(c).end());
        return c ? 1 : 0;
    }
    static int32_t IndexBy(ClrHandle h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                           const VariantArg* v) {
        if (refused<fixed::interop::IndexBy>(h, has_start, start, has_stop, stop, v))
            return -1;
        InteropCollection* c = collection(h);
        if (!c) return -1;
        int64_t n = static_cast<int64_t>(items(c).size());
        auto clamp = [n](int64_t x) { return x < 0 ? std::max<int64_t>(0, n + x) : std::min<int64_t>(n, x); };
        int64_t from = has_start ? clamp(start) : 0;
        int64_t to = has_stop ? clamp(stop) : n;
        int64_t at = find(c, v, static_cast<size_t>(from), static_cast<size_t>(to));
        return at < 0 ? -1 : static_cast<int32_t>(at);
    }
    static int32_t EnsureCapacity(ClrHandle h, int32_t count) {
        if (refused<fixed::interop::EnsureCapacity>(h, count)) return 0;
        InteropCollection* c = collection(h);
        if (c) c->reserved += static_cast<size_t>(count);
        return c ? 1 : 0;
    }
    template <class Key>
    static ClrHandle from_python(ClrPyObject object, bool (*read)(ClrPyObject, std::vector<Element>&)) {
        if (refused<Key>()) return nullptr;
        std::vector<Element> elements;
        if (!read(object, elements)) return nullptr;
        static const char* const flavours[] = {"collection", "list", "array", "arraylist", "colbase", "rocolbase",
                                               "enumerable", "enumerable", "disposable"};
        return new_handle(new_collection(flavours[F], std::move(elements)));
    }
    static ClrHandle CreateInstanceFromPyList(ClrPyObject o) { return from_python<fixed::interop::CreateInstanceFromPyList>(o, read_python_list); }
    static ClrHandle CreateInstanceFromPySequence(ClrPyObject o) {
        return from_python<fixed::interop::CreateInstanceFromPySequence>(o, read_python_sequence);
    }
    static ClrHandle CreateInstanceFromPyIterable(ClrPyObject o) {
        return from_python<fixed::interop::CreateInstanceFromPyIterable>(o, read_python_iterable);
    }

    // ---- enumeration ----
    static int32_t GetEnumerator(ClrHandle h, PyObjectOutArg* out) {
        if (refused<fixed::interop::GetEnumerator>(h)) return -1;
        // The enumerator holds what it enumerates, not the object: the
        // object stays as long as its own holders keep it.
        if (auto* enumerable = dynamic_cast<const Enumerable*>(peek_object(h))) {
            std::shared_ptr<const ElementSource> source = enumerable->enumerate();
            if (!source) return -1;
            auto* enumerator = new InteropEnumerator({});
            enumerator->source = std::move(source);
            out->handle = new_handle(enumerator);
        } else {
            InteropCollection* c = collection(h);
            if (!c) return -1;
            out->handle = new_handle(new InteropEnumerator(items(c)));
        }
        out->type_id = 0;
        return 0;
    }
    static int32_t MoveNext(ClrHandle h, ClrPyObject* out) {
        if (refused<fixed::interop::MoveNext>(h)) return -1;
        auto* e = dynamic_cast<InteropEnumerator*>(object_of(h));
        if (!e) {
            raise_exception(engine::exception_types::kInvalidCast, "The object is not an enumerator of the stand-in.");
            return -1;
        }
        if (e->source) {
            if (e->next >= e->source->size()) return 1;
            ClrHandle element = e->source->make(e->next++);
            *out = element ? wrap_handle(element) : nullptr;
            return *out ? 0 : -1;
        }
        if (e->next >= e->items.size()) return 1;
        *out = to_python(e->items[e->next++]);
        return *out ? 0 : -1;
    }

    // ---- casts ----
    static bool assignable(ClrHandle h) {
        ClrObject* object = object_of(h);
        if (F == kFEnumerator) return dynamic_cast<InteropEnumerator*>(object) != nullptr;
        auto* c = dynamic_cast<InteropCollection*>(object);
        return c && (c->capabilities & kFacadeCapability[F]);
    }
    static int32_t IsAssignableRecord(const VariantArg* v) {
        if (refused<fixed::interop::IsAssignableRecord>(v)) return 0;
        return assignable(v->value) ? 1 : 0;
    }
    static int32_t IsAssignableHandle(ClrHandle h) {
        if (refused<fixed::interop::IsAssignableHandle>(h)) return 0;
        return assignable(h) ? 1 : 0;
    }
    static int32_t TypeOf(ClrHandle* out) {
        if (refused<fixed::interop::TypeOf>()) return 0;
        *out = new_handle(new ClrObject("System.Type"));
        return 1;
    }
    // A successful cast is a second handle on the same elements.
    static ClrHandle alias(ClrHandle h) {
        auto* c = dynamic_cast<InteropCollection*>(object_of(h));
        if (c) return new_handle(new InteropCollection(c->type_name, c->capabilities, c->items));
        auto* e = static_cast<InteropEnumerator*>(object_of(h));
        auto* copy = new InteropEnumerator(e->items);
        copy->source = e->source;
        return new_handle(copy);
    }
    static int32_t CastTo(const VariantArg* v, ClrHandle* out) {
        if (refused<fixed::interop::CastTo>(v)) return -1;
        if (!v->value) return 1;
        if (!assignable(v->value)) {
            raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
            return -1;
        }
        *out = alias(v->value);
        return 1;
    }
    static int32_t CastAs(const VariantArg* v, ClrHandle* out) {
        if (refused<fixed::interop::CastAs>(v)) return -1;
        if (v->value && assignable(v->value)) *out = alias(v->value);
        return 1;
    }
    static int32_t ReInterpretObj(ClrHandle h, ClrHandle* out) {
        if (refused<fixed::interop::ReInterpretObj>(h)) return 0;
        if (!assignable(h)) {
            raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
            return 0;
        }
        *out = alias(h);
        return 1;
    }
};

#define ZVX_M(F, Key, fn) fixed_entry<fixed::interop::Key>(kFacadeNames[F], &Members<F>::fn)
#define ZVX_INTERFACE_CASTS(F)                                                                  \
    ZVX_M(F, IsAssignableRecord, IsAssignableRecord), ZVX_M(F, TypeOf, TypeOf),          \
        ZVX_M(F, CastTo, CastTo), ZVX_M(F, CastAs, CastAs)
#define ZVX_CLASS_CASTS(F)                                                                      \
    ZVX_M(F, IsAssignableHandle, IsAssignableHandle), ZVX_M(F, TypeOf, TypeOf),          \
        ZVX_M(F, CastTo, CastTo), ZVX_M(F, ReInterpretObj, ReInterpretObj),        \
        ZVX_M(F, CastAs, CastAs)
#define ZVX_LIST_MEMBERS(F)                                                                                 \
    ZVX_M(F, SqLength, SqLength), ZVX_M(F, SqContains, SqContains), ZVX_M(F, CountOf, CountOf),      \
        ZVX_M(F, SqGetItem, SqGetItem), ZVX_M(F, SqGetItemNoCheck, SqGetItemNoCheck),                  \
        ZVX_M(F, SqSetItem, SqSetItem), ZVX_M(F, SqSetItemNoCheck, SqSetItemNoCheck),                  \
        ZVX_M(F, SqSetItemNoChek, SqSetItemNoChek), ZVX_M(F, Add, Add), ZVX_M(F, Insert, Insert),    \
        ZVX_M(F, Remove, Remove), ZVX_M(F, RemoveAt, RemoveAt), ZVX_M(F, Pop, Pop),                  \
        ZVX_M(F, Clear, Clear), ZVX_M(F, SqInplaceConcat, SqInplaceConcat),                            \
        ZVX_M(F, SqInplaceRepeat, SqInplaceRepeat), ZVX_M(F, MpSetItems, MpSetItems),                  \
        ZVX_M(F, MpRemoveItems, MpRemoveItems), ZVX_M(F, Reverse, Reverse), ZVX_M(F, Sort, Sort),    \
        ZVX_M(F, IndexBy, IndexBy), ZVX_M(F, EnsureCapacity, EnsureCapacity),                          \
        ZVX_M(F, CreateInstanceFromPyList, CreateInstanceFromPyList),                                    \
        ZVX_M(F, CreateInstanceFromPySequence, CreateInstanceFromPySequence),                            \
        ZVX_M(F, CreateInstanceFromPyIterable, CreateInstanceFromPyIterable)

const MemberEntry kCollectionMembers[] = {
    ZVX_LIST_MEMBERS(kFCol),      ZVX_INTERFACE_CASTS(kFCol),
    ZVX_LIST_MEMBERS(kFList),     ZVX_INTERFACE_CASTS(kFList),
    ZVX_LIST_MEMBERS(kFArray),    ZVX_CLASS_CASTS(kFArray),
    ZVX_LIST_MEMBERS(kFArrList),  ZVX_CLASS_CASTS(kFArrList),
    ZVX_M(kFColBase, CreateInstanceFromPyList, CreateInstanceFromPyList),
    ZVX_M(kFColBase, CreateInstanceFromPySequence, CreateInstanceFromPySequence),
    ZVX_CLASS_CASTS(kFColBase),
    ZVX_M(kFRoColBase, CreateInstanceFromPyList, CreateInstanceFromPyList),
    ZVX_M(kFRoColBase, CreateInstanceFromPySequence, CreateInstanceFromPySequence),
    ZVX_CLASS_CASTS(kFRoColBase),
    ZVX_M(kFEnumerable, GetEnumerator, GetEnumerator),
    ZVX_M(kFEnumerable, CreateInstanceFromPyIterable, CreateInstanceFromPyIterable),
    ZVX_INTERFACE_CASTS(kFEnumerable),
    ZVX_M(kFEnumerator, MoveNext, MoveNext),
    ZVX_INTERFACE_CASTS(kFEnumerator),
    ZVX_INTERFACE_CASTS(kFDisposable),
};
#undef ZVX_LIST_MEMBERS
#undef ZVX_CLASS_CASTS
#undef ZVX_INTERFACE_CASTS
#undef ZVX_M

struct Registrar {
    Registrar() { register_members(kCollectionMembers, sizeof kCollectionMembers / sizeof kCollectionMembers[0]); }
} g_registrar;

}  // namespace

InteropCollection* new_collection(const std::string& flavour, std::vector<Element> elements) {
    struct Kind {
        const char* flavour;
        const char* type_name;
        unsigned capabilities;
    };
    static const Kind kinds[] = {
        {"list", "Zorvex.Velto.StandIn.ObjectList", kEnumerable | kCollection | kList | kDisposable},
        {"arraylist", "System.Collections.ArrayList", kEnumerable | kCollection | kList | kArrayList},
        {"array", "System.Object[]", kEnumerable | kCollection | kList | kArray},
        {"collection", "Zorvex.Velto.StandIn.ObjectCollection", kEnumerable | kCollection},
        {"colbase", "Zorvex.Velto.StandIn.ObjectCollectionBase",
         kEnumerable | kCollection | kList | kCollectionBase},
        {"rocolbase", "Zorvex.Velto.StandIn.ReadOnlyObjectCollection",
         kEnumerable | kCollection | kReadOnlyCollectionBase},
        {"enumerable", "Zorvex.Velto.StandIn.ObjectSequence", kEnumerable},
        {"disposable", "Zorvex.Velto.StandIn.Resource", kDisposable},
    };
    for (const Kind& kind : kinds)
        if (flavour == kind.flavour)
            return new InteropCollection(kind.type_name, kind.capabilities,
                                         std::make_shared<std::vector<Element>>(std::move(elements)));
    return new InteropCollection("Zorvex.Velto.StandIn.Unknown", 0,
                                 std::make_shared<std::vector<Element>>(std::move(elements)));
}

}  // namespace standin
