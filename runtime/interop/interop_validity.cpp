// Validity states of the interop wrapper types (see interop_validity.h).
#include "interop_validity.h"

#include <Python.h>

#include "../core/errors.h"

namespace {

using Kind = PyInteropHost::Kind;

// The hosts each type relies on besides its own, in the order asked.
struct Dependencies {
    int count;
    Kind kinds[3];
};

Dependencies dependencies_of(Kind kind) {
    switch (kind) {
    case PyInteropHost::ICol: return {1, {PyInteropHost::Iterable}};
    case PyInteropHost::IList: return {2, {PyInteropHost::ICol, PyInteropHost::Iterable}};
    case PyInteropHost::Array:
    case PyInteropHost::ArrList: return {1, {PyInteropHost::Iterable}};
    case PyInteropHost::ColBase:
        return {3, {PyInteropHost::IList, PyInteropHost::ICol, PyInteropHost::Iterable}};
    case PyInteropHost::RoColBase: return {2, {PyInteropHost::ICol, PyInteropHost::Iterable}};
    default: return {0, {}};
    }
}

PyHostState compute_state(Kind kind) {
    PyHostState state;
    const PyInteropHost& own = PyInteropHost::get(kind);
    if (own.is_not_valid()) {
        state.not_valid = true;
        state.text = own.error_msg();
        return state;
    }
    Dependencies deps = dependencies_of(kind);
    for (int i = 0; i < deps.count; ++i) {
        const PyInteropHost& dependency = PyInteropHost::get(deps.kinds[i]);
        if (!dependency.is_not_valid()) continue;
        state.not_valid = state.referenced_type_not_initialized = true;
        state.text = dependency.error_msg();
        break;
    }
    return state;
}

const PyHostState& state_of(Kind kind) {
    // One function-local static per kind: computed once, thread-safely.
    switch (kind) {
#define ZVX_STATE_CASE(k)                                  \
    case PyInteropHost::k: {                               \
        static const PyHostState state = compute_state(PyInteropHost::k); \
        return state;                                      \
    }
        ZVX_STATE_CASE(Disposable)
        ZVX_STATE_CASE(Iter)
        ZVX_STATE_CASE(Iterable)
        ZVX_STATE_CASE(ICol)
        ZVX_STATE_CASE(IList)
        ZVX_STATE_CASE(Array)
        ZVX_STATE_CASE(ArrList)
        ZVX_STATE_CASE(ColBase)
        ZVX_STATE_CASE(RoColBase)
        default:
        ZVX_STATE_CASE(Stream)
#undef ZVX_STATE_CASE
    }
}

bool own_host_not_valid(Kind kind, std::string& text) {
    const PyInteropHost& host = PyInteropHost::get(kind);
    if (host.is_not_valid()) text = host.error_msg();
    return host.is_not_valid();
}

bool state_not_valid(Kind kind, std::string& text) {
    const PyHostState& state = state_of(kind);
    if (state.not_valid) text = state.text;
    return state.not_valid;
}

}  // namespace

bool fn_interop_invalidate(Kind kind) {
    const PyHostState& state = state_of(kind);
    if (!state.not_valid) return false;
    PyErr_SetString(PyExc_TypeError, state.text.c_str());
    if (state.referenced_type_not_initialized)
        PyShlErr_ChainFormat(PyExc_TypeError, "one or more refereced type is not initialized");
    return true;
}

bool wrpPye_bltp_idisposable_is_not_valid(std::string& t) { return own_host_not_valid(PyInteropHost::Disposable, t); }
bool wrpPye_bltp_iter_is_not_valid(std::string& t) { return own_host_not_valid(PyInteropHost::Iter, t); }
bool wrpPye_bltp_iterable_is_not_valid(std::string& t) { return own_host_not_valid(PyInteropHost::Iterable, t); }
bool wrpPye_bltp_icollection_is_not_valid(std::string& t) { return own_host_not_valid(PyInteropHost::ICol, t); }
bool wrpPye_bltp_ilist_is_not_valid(std::string& t) { return own_host_not_valid(PyInteropHost::IList, t); }
bool wrpPye_bltp_array_is_not_valid(std::string& t) { return state_not_valid(PyInteropHost::Array, t); }
bool wrpPye_bltp_arrlist_is_not_valid(std::string& t) { return state_not_valid(PyInteropHost::ArrList, t); }
bool wrpPye_bltp_colbase_is_not_valid(std::string& t) { return state_not_valid(PyInteropHost::ColBase, t); }
bool wrpPye_bltp_rocolbase_is_not_valid(std::string& t) { return state_not_valid(PyInteropHost::RoColBase, t); }
bool wrpPye_bltp_stream_is_not_valid(std::string& t) { return state_not_valid(PyInteropHost::Stream, t); }

bool wrpPye_uafn_idisposable_invalidate() { return fn_interop_invalidate(PyInteropHost::Disposable); }
bool wrpPye_uafn_iter_invalidate() { return fn_interop_invalidate(PyInteropHost::Iter); }
bool wrpPye_uafn_iterable_invalidate() { return fn_interop_invalidate(PyInteropHost::Iterable); }
bool wrpPye_uafn_icollection_invalidate() { return fn_interop_invalidate(PyInteropHost::ICol); }
bool wrpPye_uafn_ilist_invalidate() { return fn_interop_invalidate(PyInteropHost::IList); }
bool wrpPye_uafn_array_invalidate() { return fn_interop_invalidate(PyInteropHost::Array); }
bool wrpPye_uafn_arrlist_invalidate() { return fn_interop_invalidate(PyInteropHost::ArrList); }
bool wrpPye_uafn_colbase_invalidate() { return fn_interop_invalidate(PyInteropHost::ColBase); }
bool wrpPye_uafn_rocolbase_invalidate() { return fn_interop_invalidate(PyInteropHost::RoColBase); }
bool wrpPye_uafn_stream_invalidate() { return fn_interop_invalidate(PyInteropHost::Stream); }
