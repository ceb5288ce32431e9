// Binding by name: the generated entry points and the hand-written
// behaviour that replaces them, which the embedding library asks for by
// "delegate class.member" (standin_resolve_member).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../../../abi/fixed_entries.h"
#include "standin.h"

namespace standin {

struct MemberEntry {
    const char* type_name;
    const char* member;
    void* function;
};
void register_members(const MemberEntry* entries, size_t count);
// The entry of a fixed entry point of one class (abi/fixed_entries.h): its
// member name and the function's type come from the key the module binds by.
template <class Key>
MemberEntry fixed_entry(const char* type_name, typename Key::type* function) {
    return {type_name, Key::member, reinterpret_cast<void*>(function)};
}
// The generated entry point of "delegate class.member"; hand-written code
// reaches it through its typed key (generated<Key>() in behaviour.h).
void* generated_member(const char* type_name, const char* member);

// Status returned for a member the assembly does not have.
constexpr int32_t kMissingMemberStatus = -2146233069;

// The replacement of one generated entry point, made only from the entry
// point's typed key (api::<namespace>::<Type>::<key>, generated from the
// descriptions): a key that is gone, or a function of another signature
// than the entry point's, does not compile.
class Behaviour {
public:
    const char* delegate() const { return delegate_; }
    const char* member() const { return member_; }
    void* function() const { return function_; }

private:
    Behaviour(const char* delegate, const char* member, void* function)
        : delegate_(delegate), member_(member), function_(function) {}
    template <class Key>
    friend Behaviour override(typename Key::type* function);
    const char* delegate_;
    const char* member_;
    void* function_;
};

template <class Key>
Behaviour override(typename Key::type* function) {
    return Behaviour(Key::owner::delegate, Key::member, reinterpret_cast<void*>(function));
}

// Behaviours registered here replace the generated entry points of their
// keys, whatever the order of registration. A key registered twice is
// noted (overridden_twice): which one answers would depend on the order in
// which the files' registrations run, and the build fails on it. Each file
// registers its behaviours once, at load, from one list (a registrar's
// constructor: register_behaviour(kEntries), or of a list it builds); the
// entries are copied.
void register_behaviour(const std::vector<Behaviour>& entries);

}  // namespace standin
