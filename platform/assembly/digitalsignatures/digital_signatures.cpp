// Digital signatures: a signature keeps what it was made from (never the
// password), a set of signatures enumerates the signatures added to it, and
// a workbook keeps the signatures it was given and hands out a new set of
// them.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../interop/collections.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_digitalsignatures.h"

using namespace standin;

namespace {

constexpr const char* kSignatureType = api::DigitalSignatures::DigitalSignature::name;

// A signature made from raw data keeps it as its certificate; the password
// only opens it and is not kept. As anything a constructor makes, it goes
// with its last handle unless a set keeps it.
ClrHandle new_signature(const PyBytesArg* data, const PyStringArg* comments, ClrDateTimeArg time) {
    ClrHandle made = construct_owned(kSignatureType);
    ClrObject* signature = peek_object(made);
    set_bytes(signature, kept<api::DigitalSignatures::DigitalSignature::get_Certificate>, data);
    set_string(signature, kept<api::DigitalSignatures::DigitalSignature::get_Comments>, comments);
    set_int(signature, kept<api::DigitalSignatures::DigitalSignature::get_SignTime>, time);
    return made;
}
ClrHandle signature_001(const PyBytesArg* raw, const PyStringArg*, const PyStringArg* comments, ClrDateTimeArg time) {
    return new_signature(raw, comments, time);
}

// The signatures of a set as an enumeration makes them.
struct SignatureIds {
    std::vector<uint64_t> ids;
    int32_t size() const { return static_cast<int32_t>(ids.size()); }
    ClrHandle operator()(int32_t i) const { return handle_to(ids[size_t(i)], kSignatureType); }
};

// The signatures added to a set, by identity, enumerated as they stand
// when the enumeration starts.
struct SignatureSet : ClrObject, Enumerable {
    SignatureSet() : ClrObject(api::DigitalSignatures::DigitalSignatureCollection::name) {}
    mutable std::mutex mutex;
    std::vector<uint64_t> members;
    std::shared_ptr<const ElementSource> enumerate() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return std::make_shared<ElementsSource<SignatureIds>>(SignatureIds{members});
    }
};

// A set lives as long as its handles; the signatures in it go with it, or
// with the last handle of them or with the workbook given them.
ClrHandle new_signatures() {
    return owned_handle(new SignatureSet);
}

void add_signature(SignatureSet* set, ClrHandle signature) {
    ClrObject* added = peek_object(signature);
    if (!added) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'digitalSignature')");
        return;
    }
    tie_object(added, set->id);
    std::lock_guard<std::mutex> lock(set->mutex);
    set->members.push_back(added->id);
}

// The signatures of each workbook, by identity; tied to the workbook, they
// go with it, and so does its entry.
struct Signed {
    std::mutex mutex;
    std::map<uint64_t, std::vector<uint64_t>> by_book;
};
Signed& signed_books() {
    static Signed* held = new Signed;  // outlives every object
    return *held;
}

void forget_book(uint64_t id) {
    std::lock_guard<std::mutex> lock(signed_books().mutex);
    signed_books().by_book.erase(id);
}
// The map is kept by the workbook's identity, which goes with its place:
// the place's end has nothing more to let go; the count is for the tests.
void place_gone(const void*) {}
size_t signed_book_count() {
    std::lock_guard<std::mutex> lock(signed_books().mutex);
    return signed_books().by_book.size();
}

// The workbook's signatures become `members`: the new ones are tied to it
// before those it no longer has are untied, outside the map's lock, since a
// signature let go may end a workbook in turn.
void sign_book(uint64_t book, std::vector<uint64_t> members) {
    std::vector<uint64_t> had;
    {
        std::lock_guard<std::mutex> lock(signed_books().mutex);
        auto found = signed_books().by_book.find(book);
        if (found != signed_books().by_book.end()) had = found->second;
        if (members.empty()) signed_books().by_book.erase(book);
        else signed_books().by_book[book] = members;
    }
    for (uint64_t id : members) tie_identity(id, book);
    std::sort(members.begin(), members.end());
    std::sort(had.begin(), had.end());
    had.erase(std::unique(had.begin(), had.end()), had.end());
    for (uint64_t id : had)
        if (!std::binary_search(members.begin(), members.end(), id)) untie_identity(id, book);
}

std::vector<uint64_t> signatures_of(uint64_t book) {
    std::lock_guard<std::mutex> lock(signed_books().mutex);
    auto found = signed_books().by_book.find(book);
    return found == signed_books().by_book.end() ? std::vector<uint64_t>{} : found->second;
}

// Replaces the workbook's signatures with those of the set, or adds them;
// no set gives none.
template <bool Replace>
void give_signatures(ClrObject* book, ClrHandle set_handle) {
    std::vector<uint64_t> members = Replace ? std::vector<uint64_t>{} : signatures_of(book->id);
    if (ClrObject* given = peek_object(set_handle)) {
        auto* set = dynamic_cast<SignatureSet*>(given);
        if (!set) {
            raise_exception(engine::exception_types::kNotSupported,
                            "The stand-in reads the signatures only of a set its constructor made.");
            return;
        }
        std::lock_guard<std::mutex> lock(set->mutex);
        members.insert(members.end(), set->members.begin(), set->members.end());
    }
    sign_book(book->id, std::move(members));
}

// A copied workbook is signed as its source is.
void copy_signatures(const BookPtr& source, const BookPtr& copy) {
    sign_book(book_identity(copy), signatures_of(book_identity(source)));
}

void remove_signatures(ClrObject* book) {
    sign_book(book->id, {});
}

// A new set of the workbook's signatures, empty when it has none; it keeps
// them as any set does.
ClrHandle get_signatures(ClrObject* book) {
    auto* set = new SignatureSet;
    set->members = signatures_of(book->id);
    ClrHandle made = owned_handle(set);
    for (uint64_t id : set->members) tie_identity(id, set->id);
    return made;
}

const std::vector<Behaviour> kEntries = {
    logged<api::DigitalSignatures::DigitalSignature::ctor_000, new_signature>(),
    logged<api::DigitalSignatures::DigitalSignature::ctor_001, signature_001>(),
    logged<api::DigitalSignatures::DigitalSignatureCollection::ctor_000, new_signatures>(),
    logged<api::DigitalSignatures::DigitalSignatureCollection::Add_000, add_signature>(),
    logged<api::Workbook::SetDigitalSignature_000, give_signatures<true>>(),
    logged<api::Workbook::AddDigitalSignature_000, give_signatures<false>>(),
    logged<api::Workbook::RemoveDigitalSignature_000, remove_signatures>(),
    logged<api::Workbook::GetDigitalSignature_000, get_signatures>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_book_copier({nullptr, &copy_signatures});
        add_release_hook(&forget_book);
        add_place_keeper({&place_gone, &signed_book_count});
    }
} g_registrar;

}  // namespace
