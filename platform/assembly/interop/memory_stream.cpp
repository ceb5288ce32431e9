// Zorvex.Skeinor.Interop.SiApiStream over the stand-in's memory streams.
#include "memory_stream.h"

#include "../binding/call_log.h"
#include "../binding/registry.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace standin {

namespace {

// Serves an in-memory byte stream through a table of plain functions that a static registrar hands
// over at start-up. Stream calls first give refused a chance to end them, then resolve their
// handle through stream, which turns away wrong types and closed streams. Reads, writes and seeks
// share the object's byte vector and 64-bit position, and the position may lie past the end of the
// bytes. The type tests and casts look only at the object's type, and a successful cast of a
// stream yields a handle to a copy.
constexpr const char* kStream = fixed::classes::kStream;

template <class Key, class... V>
bool refused(V... v) {
    return fixed_refused<Key>(kStream, v...);
}

// A memory stream holds at most this many bytes, as .NET's does; positions
// and lengths beyond it are refused before any arithmetic or allocation.
constexpr int64_t kMaxLength = INT32_MAX;
constexpr const char* kTooLong = "Stream length must be non-negative and less than 2^31 - 1 - origin.";

// True means the exception is already raised and the caller must just return. Read and Write need
// this before they convert count to size_t, where -1 would turn into a huge size.
bool negative_count(int32_t count) {
    if (count >= 0) return false;
    raise_exception(engine::exception_types::kArgumentOutOfRange, "Non-negative number required. (Parameter 'count')");
    return true;
}

// Grows the bytes to `size`; false with OutOfMemoryException when that fails.
bool grow(InteropStream* s, size_t size) {
    // Growing never shrinks: a size at or below the present one leaves the bytes alone. New bytes
    // are zero, since resize value-initialises them. The catch keeps an allocation failure from
    // leaving the entry function as a C++ exception.
    try {
        if (s->data.size() < size) s->data.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        raise_exception(engine::exception_types::kOutOfMemory, "Insufficient memory to continue the execution of the program.");
        return false;
    }
}

// A null result means an exception is already raised, so callers return their neutral value
// without raising another. An object of another type gives InvalidCast, a closed stream
// ObjectDisposed.
InteropStream* stream(ClrHandle h) {
    auto* s = dynamic_cast<InteropStream*>(object_of(h));
    if (!s) raise_exception(engine::exception_types::kInvalidCast, "The object is not a stream of the stand-in.");
    else if (s->closed) raise_exception(engine::exception_types::kObjectDisposed, "Cannot access a closed Stream.");
    return s && !s->closed ? s : nullptr;
}

int32_t CanRead(ClrHandle h) {
    if (refused<fixed::interop::CanRead>(h)) return 0;
    InteropStream* s = stream(h);
    return s && s->can_read;
}
int32_t CanSeek(ClrHandle h) {
    if (refused<fixed::interop::CanSeek>(h)) return 0;
    InteropStream* s = stream(h);
    return s && s->can_seek;
}
int32_t CanWrite(ClrHandle h) {
    if (refused<fixed::interop::CanWrite>(h)) return 0;
    InteropStream* s = stream(h);
    return s && s->can_write;
}
int64_t Length(ClrHandle h) {
    if (refused<fixed::interop::Length>(h)) return 0;
    InteropStream* s = stream(h);
    return s ? static_cast<int64_t>(s->data.size()) : 0;
}
int64_t Position(ClrHandle h) {
    if (refused<fixed::interop::Position>(h)) return 0;
    InteropStream* s = stream(h);
    return s ? s->position : 0;
}
int32_t Close(ClrHandle h) {
    if (refused<fixed::interop::Close>(h)) return 0;
    InteropStream* s = stream(h);
    // Only the flag changes; the bytes stay with the object, and stream refuses the handle from
    // here on.
    if (s) s->closed = true;
    return 0;
}
int32_t Flush(ClrHandle h) {
    if (refused<fixed::interop::Flush>(h)) return 0;
    // There is nothing to write out, so the call is made just for its checks: a wrong or closed
    // object still raises.
    stream(h);
    return 0;
}
int32_t Read(ClrHandle h, uint8_t* buffer, int32_t count) {
    if (refused<fixed::interop::Read>(h, count)) return 0;
    InteropStream* s = stream(h);
    if (!s || negative_count(count)) return 0;
    if (!s->can_read) {
        raise_exception(engine::exception_types::kNotSupported, "Stream does not support reading.");
        return 0;
    }
    // A position past the end would make the difference negative, so it is held at 0. With 10
    // bytes and position 7, a count of 8 reads 3; at position 12 it reads 0 and the position stays
    // at 12.
    int64_t available = std::max<int64_t>(0, static_cast<int64_t>(s->data.size()) - s->position);
    int32_t n = static_cast<int32_t>(std::min<int64_t>(available, count));
    // The test keeps the pointer arithmetic away from a position past the end and leaves buffer
    // untouched when nothing is read.
    if (n > 0) memcpy(buffer, s->data.data() + s->position, static_cast<size_t>(n));
    s->position += n;
    return n;
}
int64_t Seek(ClrHandle h, int64_t offset, int32_t origin) {
    if (refused<fixed::interop::Seek>(h, offset, origin)) return 0;
    InteropStream* s = stream(h);
    if (!s) return 0;
    if (!s->can_seek) {
        raise_exception(engine::exception_types::kNotSupported, "Stream does not support seeking.");
        return 0;
    }
    // Origin 0 counts from the start and 1 from the current position; any other value counts from
    // the end.
    int64_t base = origin == 0 ? 0 : origin == 1 ? s->position : static_cast<int64_t>(s->data.size());
    // Subtracting from the limit instead of adding to base avoids signed overflow for a huge
    // offset. Since base is never negative, the later sum cannot overflow for a very negative
    // offset either.
    if (offset > kMaxLength - base) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, (std::string(kTooLong) + " (Parameter 'offset')").c_str());
        return 0;
    }
    if (base + offset < 0) {
        raise_exception(engine::exception_types::kIO, "An attempt was made to move the position before the beginning.");
        return 0;
    }
    // Going past the end is allowed and adds no bytes. With 3 bytes, offset 2 from the end gives
    // position 5 while the length stays 3; a later write fills the gap.
    s->position = base + offset;
    return s->position;
}
int64_t SetLength(ClrHandle h, int32_t use_position, int64_t length) {
    if (refused<fixed::interop::SetLength>(h, use_position, length)) return 0;
    InteropStream* s = stream(h);
    if (!s) return 0;
    // A nonzero use_position cuts or extends the stream at the current position, and length is
    // then ignored.
    int64_t size = use_position ? s->position : length;
    if (size < 0) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, "Length must be non-negative.");
        return 0;
    }
    if (size > kMaxLength) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, (std::string(kTooLong) + " (Parameter 'value')").c_str());
        return 0;
    }
    // Any allocation happens in grow, where failure is caught, so the resize after it can only
    // shrink or do nothing. The position is left as it was, even when it now lies past the end.
    if (!grow(s, static_cast<size_t>(size))) return 0;
    s->data.resize(static_cast<size_t>(size));
    return size;
}
int32_t Write(ClrHandle h, const uint8_t* buffer, int32_t count) {
    if (refused<fixed::interop::Write>(h, count)) return 0;
    InteropStream* s = stream(h);
    if (!s || negative_count(count)) return 0;
    if (!s->can_write) {
        raise_exception(engine::exception_types::kNotSupported, "Stream does not support writing.");
        return 0;
    }
    // The position never exceeds kMaxLength, so this difference is not negative and the sum for
    // end stays within the limit.
    if (count > kMaxLength - s->position) {
        raise_exception(engine::exception_types::kIO, "Stream was too long.");
        return 0;
    }
    // With 3 bytes, position 5 and count 2, end is 7: grow adds four zero bytes, the copy fills
    // indexes 5 and 6, and indexes 3 and 4 stay zero.
    size_t end = static_cast<size_t>(s->position) + static_cast<size_t>(count);
    if (!grow(s, end)) return 0;
    if (count > 0) memcpy(s->data.data() + s->position, buffer, static_cast<size_t>(count));
    s->position = static_cast<int64_t>(end);
    return 0;
}

bool is_stream(ClrHandle h) { return dynamic_cast<InteropStream*>(object_of(h)) != nullptr; }

// A second handle on the same stream object is a new stream over a copy of
// its bytes at the same position (casts keep the content).
ClrHandle alias(ClrHandle h) {
    // The static_cast is unchecked, so callers must have tested is_stream first. The copy takes
    // over the access flags and the closed flag too, and later writes to one stream don't show in
    // the other.
    auto* s = static_cast<InteropStream*>(object_of(h));
    auto* copy = new InteropStream(*s);
    return new_handle(copy);
}

int32_t IsAssignable(ClrHandle h) {
    if (refused<fixed::interop::IsAssignableHandle>(h)) return 0;
    return is_stream(h) ? 1 : 0;
}
int32_t TypeOf(ClrHandle* out) {
    if (refused<fixed::interop::TypeOf>()) return 0;
    *out = new_handle(new ClrObject("System.Type"));
    return 1;
}
// Returns -1 once refused or raised and 1 otherwise. A null value counts as success and leaves
// *out as the caller set it.
int32_t CastTo(const VariantArg* v, ClrHandle* out) {
    if (refused<fixed::interop::CastTo>(v)) return -1;
    if (!v->value) return 1;
    if (!is_stream(v->value)) {
        raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
        return -1;
    }
    *out = alias(v->value);
    return 1;
}
// Unlike CastTo, a value of another type is no error: the call still returns 1, and *out is left
// untouched.
int32_t CastAs(const VariantArg* v, ClrHandle* out) {
    if (refused<fixed::interop::CastAs>(v)) return -1;
    if (v->value && is_stream(v->value)) *out = alias(v->value);
    return 1;
}
int32_t ReInterpretObj(ClrHandle h, ClrHandle* out) {
    if (refused<fixed::interop::ReInterpretObj>(h)) return 0;
    if (!is_stream(h)) {
        raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
        return 0;
    }
    *out = alias(h);
    return 1;
}

// Ties a key to its function under the one class name. The two names can differ, as
// IsAssignableHandle and IsAssignable do.
#define ZVX_MEMBER(Key, fn) fixed_entry<fixed::interop::Key>(kStream, fn)
const MemberEntry kStreamMembers[] = {
    ZVX_MEMBER(CanRead, CanRead),   ZVX_MEMBER(CanSeek, CanSeek),     ZVX_MEMBER(CanWrite, CanWrite),
    ZVX_MEMBER(Length, Length),     ZVX_MEMBER(Position, Position),   ZVX_MEMBER(Close, Close),
    ZVX_MEMBER(Flush, Flush),       ZVX_MEMBER(Read, Read),           ZVX_MEMBER(Seek, Seek),
    ZVX_MEMBER(SetLength, SetLength), ZVX_MEMBER(Write, Write),
    ZVX_MEMBER(IsAssignableHandle, IsAssignable), ZVX_MEMBER(TypeOf, TypeOf),
    ZVX_MEMBER(CastTo, CastTo), ZVX_MEMBER(ReInterpretObj, ReInterpretObj),
    ZVX_MEMBER(CastAs, CastAs),
};
#undef ZVX_MEMBER

struct Registrar {
    // Runs during static initialisation. The table stands above g_registrar in the same file, so
    // it is already built when this reads it.
    Registrar() { register_members(kStreamMembers, sizeof kStreamMembers / sizeof kStreamMembers[0]); }
} g_registrar;

}  // namespace

}  // namespace standin
