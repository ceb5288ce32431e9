// The stand-in host assembly WrpInterop.Zorvex.Velto: the .NET side as the
// module sees it. It reaches Python only through the callbacks that the
// module hands over at start-up, never through the interpreter itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../../abi/fixed_entries.h"
#include "../../../abi/records.h"
#include "../../engine/errors.h"

namespace standin {

// ---- objects behind handles --------------------------------------------
struct ClrObject {
    explicit ClrObject(std::string type_name);
    virtual ~ClrObject();
    std::string type_name;  // namespace-qualified .NET type name
    // Its identity, for hashing and the call log: set before its first
    // handle is made, and for a live handle changed only by repoint_handle.
    uint64_t id;
    bool disposed = false;
    bool owned = false;     // its identity lives only as long as its handles (owned_handle)
    // What keeps the root its identity is tied to alive while this handle
    // lives (a workbook, for what the engine and its collections make).
    std::shared_ptr<const void> anchor;
    // .NET's own reference, kept inside what its identity goes with: it
    // keeps nothing alive, not even an element taken out of its collection.
    bool inner = false;

    // The anchor of the workbook the object points into, null for none.
    virtual std::shared_ptr<const void> root() const { return anchor; }
    // Lets go of what keeps that workbook (null root: a value kept inside the
    // same workbook, which must not keep it alive), or holds it again.
    virtual void hold_root(const std::shared_ptr<const void>& root) {
        anchor = root;
        inner = !root;
    }

    // What ObjectHost answers for the object; the test objects steer them.
    virtual bool to_text(std::string& out) const;  // false: no text
    virtual int32_t hash_code() const;
    virtual bool equals(const ClrObject* other) const;  // other may be null
};

ClrHandle new_handle(ClrObject* object);
// The live handle stands for another identity from now on. An object's
// identity is set before its first handle is made and changed only through
// here, which keeps the handles listed by identity true.
void repoint_handle(ClrHandle handle, uint64_t id);
// The live object behind a handle, or null for null and unknown handles.
// An object .NET may now keep beyond its handles: an owned identity it
// names stays from now on (keep_identity).
ClrObject* object_of(ClrHandle handle);
// The same for code that reads the object and keeps nothing of it.
ClrObject* peek_object(ClrHandle handle);

// ---- lifetimes ---------------------------------------------------------------------
// A new object whose identity lives only as long as its handles (aliases
// included) and the owned objects that hold it as a child: when the last
// goes, what the stand-in keeps for the identity is released. For objects
// a constructor or a factory hands out, which nothing in .NET refers to.
ClrHandle owned_handle(ClrObject* object);
// The identity stays, as every other one does, once .NET keeps it: a list
// holds it, a property of another object names it. One taken out of what
// kept it (untie_identity) is not owned, so this leaves it as it is.
bool keep_identity(uint64_t id);
// Whether an identity is still owned, and one more holder of it (a child
// object held by its owned parent); drop_holder gives that back.
bool is_owned(uint64_t id);
void add_holder(uint64_t id);
void drop_holder(uint64_t id);
// An identity whose state goes with that of another: `id` is released when
// the last identity it is tied to is (each pair counts once), and a handle
// made for it holds the root anchor of `parent` (handle_anchor). For what the
// engine or a collection makes: a chart with its sheet's workbook, a
// collection's elements with the collection, a child with its owner. The
// tie makes `id` no longer owned.
void tie_identity(uint64_t id, uint64_t parent);
// The same for the object behind a live handle (an element put into a
// list, an object a property is given): that handle holds the anchor too,
// so that its workbook stays while it lives.
void tie_object(ClrObject* object, uint64_t parent);
// `id` no longer goes with `parent` (an element taken out of its collection,
// a style no cell of a sheet keeps any more, a removed sheet). Tied to
// nothing else, it is released now, or, while live handles of it or of what
// is tied to it hold it, it lives as long as one of them does (a removed
// pivot table while a handle of one of its fields lives): what a script still
// holds stays usable, what nothing holds does not wait for its workbook. Tied
// again later, it goes with what keeps it.
void untie_identity(uint64_t id, uint64_t parent);
// The root of a tree of ties: while anything holds the anchor, the root and
// what is tied to it stay; whoever ends the anchor's life releases the root
// (release_identity).
void anchor_identity(uint64_t id, const std::shared_ptr<const void>& anchor);
// The anchor a new handle of the identity holds; null for none.
std::shared_ptr<const void> handle_anchor(uint64_t id);
// Whether both identities go with one live anchor: that of a workbook, or
// of what was taken out of one and lives on its handles (untie_identity).
bool one_anchor(uint64_t a, uint64_t b);
// Releases what the stand-in keeps for the identity and, in turn, for every
// identity tied to it alone.
void release_identity(uint64_t id);
int64_t tied_identities();
// What is called with an identity that is released, in the order the hooks
// were added: the values of the behaviours, the elements of a collection.
using ReleaseHook = void (*)(uint64_t id);
void add_release_hook(ReleaseHook hook);
// What is called for each identity a copy of state makes (copy_state,
// behaviour.h), with the identity it copies, once the copy holds the values:
// what a behaviour keeps beside the values (a collection's elements, a
// format's areas) is given to the copy as well. `copy` copies one more
// identity the same way, for what that state names in turn.
using CopyHook = void (*)(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t));
void add_copy_hook(CopyHook hook);
void identity_copied(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t));
// One copy of state, however many identities and lists it copies: each copy
// (behaviour.h) opens one, and those it makes in turn join it. A list that
// copies an element in it names the pair (listed_copy), a copied value that
// names a copied child the child it copied (reference_copied); once the
// outermost ends, each such value whose source named an element that a
// list copied in it names that list's copy instead (set_reference_rename),
// so that what a copy points at is the element its own list holds, in
// whichever order the two were copied.
class CopySession {
public:
    CopySession();
    ~CopySession();
    CopySession(const CopySession&) = delete;
    CopySession& operator=(const CopySession&) = delete;
};
void listed_copy(uint64_t from, uint64_t to);
void reference_copied(uint64_t owner, const std::string& property, uint64_t named);
// `owner`'s value `property` names `listed` from now on, in place of the
// copy it was given.
using ReferenceRename = void (*)(uint64_t owner, const std::string& property, uint64_t listed);
void set_reference_rename(ReferenceRename rename);
// From now on a released identity lets go of nothing: the runtime shuts
// down, and what it holds may be Python objects of an interpreter that is
// going away.
void end_releases();
int64_t owned_identities();
// The live object behind a handle, or null with the .NET exception raised
// that a call on a null or released handle, or on a disposed object, raises.
ClrObject* require_object(ClrHandle handle);
// The same without the disposed test: what System.Object answers (text,
// hash, equality, type) and Dispose itself work on a disposed object too.
ClrObject* require_handle(ClrHandle handle);
// Releases a handle; false when it was not live (released twice or never made).
bool free_handle(ClrHandle handle);
// A handle that lives as long as the call that took it, refusals included:
// a check that throws while it reads the object lets go of it on the way out.
class HeldHandle {
public:
    explicit HeldHandle(ClrHandle handle = nullptr) : handle_(handle) {}
    ~HeldHandle() {
        if (handle_) free_handle(handle_);
    }
    HeldHandle(HeldHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    HeldHandle& operator=(HeldHandle&&) = delete;
    HeldHandle(const HeldHandle&) = delete;
    HeldHandle& operator=(const HeldHandle&) = delete;
    ClrHandle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    ClrHandle handle_;
};
int64_t live_handle_count();
std::string describe_handle(ClrHandle handle);
// The .NET-side identifier of a runtime type, which travels beside a handle
// when .NET asks the module to wrap it: one per type name, never 0.
int64_t type_id_of(const std::string& type_name);

// ---- the callbacks handed over by the module ----------------------------
struct PythonCallbacks {
    ClrExceptionCallback on_exception = nullptr;
    ClrCatchAndClearCallback catch_and_clear = nullptr;
    ClrU16BufferBuilder u16_builder = nullptr;
    ClrPyStrBuilder str_builder = nullptr;
    ClrPyStrBuilder unraisable_builder = nullptr;
    ClrPyBytesBuilder bytes_builder = nullptr;
    const PyObjApiCallbacks* obj_api = nullptr;
    const void* const* static_tables = nullptr;
    const void* const* generic_tables = nullptr;
    bool services_started = false;
};
PythonCallbacks& python();

std::u16string to_utf16(const std::string& text);
// A new Python str through the string builder, or null.
ClrPyObject make_py_string(const std::string& text);
// The text as the inside of a JSON string: quotes, backslashes and control
// characters escaped.
std::string json_escape(const std::string& text);

// Raises a .NET exception the way .NET does: through the exception callback.
// A null type name or message reaches Python as a missing text.
// The type is one of engine::exception_types.
void raise_exception(const char* type_name, const char* message);

}  // namespace standin
