// What a generated key says about its entry point beside its function type:
// its role, its owner (the keys of its type) and the kind of the values it
// reads, keeps or answers. A key is one row of the generated stand-in; the
// behaviour of each role and kind is in core/entry_rows.h, which only the
// generated units need: hand-written code that registers behaviour under a
// key sees the names alone.
//
// A key may also carry
//   of[]      the .NET type that a child or result object is made of, or
//             the element identifier of a typed array;
//   params[]  how the native parameters after the object are logged and
//             answered, one letter each, where not all are shown as their
//             type says (v):
//       c  shown as a collection        s  shown as present or absent only
//       e  shown as its type says, and copied to the result's out record
//       o  the result's out record, written by the result's kind
//     the outgoing slot of a by-reference argument, never shown, set from
//     the argument before it after the object was found:
//       =  a copy                       *  a copy of what it points to
//       t  its ticks                    h  a new handle to its object
//       w  a new handle to the object of its value
//       y  a new handle to its array    i  an object record of its value
//       0  left unset
//   options[] the same native parameters, one letter each: o for an options
//             or settings object, which the binding holds to what the
//             behaviour declares it honours before the behaviour runs, - for
//             any other
//   limits[]  the same native parameters, one letter each: the limit a
//             text is held to before the behaviour runs
//             (api/generic/text_limits.tab, core/text_limits.h), - for none
// and these marks, false unless the key says otherwise:
//   object_member  a member every object has (ToString, Equals, ...), which
//             answers as on any object: every other method refuses unless
//             a behaviour of its own answers it
//   engine_result  the result stands for the engine's state (a cell, a
//             range, a sheet, ...), which the fallback behaviour has none
//             of: it refuses rather than hand out a blank object
//   refused   a setter of a property whose effect the engine does not show
//             (api/generic/properties.tab): it takes only what a new object
//             reads, and refuses any other value by name
//   format_code  a setter of a property that takes a number format code
//             (api/generic/properties.tab): it refuses a code longer than a
//             cell's number format holds
//   placed    a member through which an element of a list writes into what
//             holds the list (api/generic/lists.tab): once the element has
//             left the list, the member refuses before its behaviour runs
// and `initial`, 0 unless the key says otherwise: what a getter of a kept
// number, flag or enumeration reads before anything was set; and `page`, 0
// unless the key says otherwise: how a printed page reads a getter's
// property (api/generic/properties.tab), 1 printed, 2 refused where
// printed, 3 classed as read by no page
#pragma once

#include "cast_keys.h"

namespace standin {
namespace rows {

// The roles.
struct Constructor;
struct Method;
struct StaticMethod;
struct Getter;
struct StaticGetter;
struct Setter;
struct StaticSetter;
struct Item;
struct Pending;

// The kinds of values, by what the stand-in does with them.
struct Integer;      // kept as an integer; a method answers zero
struct Real;         // kept as a double; a method answers zero
struct Text;         // kept as a string; a method answers None
struct Variant;      // kept as a finished object; a method answers None
struct Bytes;        // kept as a byte array; a method answers None
struct Stream;       // kept as a stream
struct Nothing;      // nothing read, nothing answered
struct Listing;      // a new empty array list
struct Enumerator;   // a new empty enumerator
struct DateTime;     // kept as its ticks, answered in a record
struct Ticks;        // kept as its ticks, answered as the bare word
struct Record;       // kept as the bytes of a fixed-size record
struct Colour;       // kept as a colour record
struct Ignored;      // not kept
struct EmptyArray;   // a new empty array of the element `of`
struct Array;        // kept as an array of the element `of`
struct Child;        // a child object of the type `of`, kept by identity
struct Boxed;        // a value type's value, kept as a copy of its box
struct ChildRecord;  // the same, answered in an object record

// A key's of[] and params[] hide these where it has them.
template <class Role, class Owner, class Kind>
struct Row {
    using role = Role;
    using owner = Owner;
    using kind = Kind;
    static constexpr const char* of = nullptr;
    static constexpr const char* params = nullptr;
    static constexpr const char* options = nullptr;
    static constexpr const char* limits = nullptr;
    static constexpr bool object_member = false;
    static constexpr bool engine_result = false;
    static constexpr bool refused = false;
    static constexpr bool format_code = false;
    static constexpr bool placed = false;
    static constexpr double initial = 0;
    static constexpr int page = 0;
};

template <class Owner>
using New = Row<Constructor, Owner, void>;
template <class Owner, class Kind>
using Call = Row<Method, Owner, Kind>;
template <class Owner, class Kind>
using StaticCall = Row<StaticMethod, Owner, Kind>;
template <class Owner, class Kind>
using Get = Row<Getter, Owner, Kind>;
template <class Owner, class Kind>
using StaticGet = Row<StaticGetter, Owner, Kind>;
template <class Owner, class Kind>
using Set = Row<Setter, Owner, Kind>;
template <class Owner, class Kind>
using StaticSet = Row<StaticSetter, Owner, Kind>;
template <class Owner, class Kind>
using Indexer = Row<Item, Owner, Kind>;
template <class Owner>
using Later = Row<Pending, Owner, void>;

}  // namespace rows
}  // namespace standin

namespace api {
namespace rows = standin::rows;
}  // namespace api
