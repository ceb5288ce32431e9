// What the tests steer: members hidden from binding, the next call of a
// member told to throw or to answer, through the control API.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// The one-shot answer the tests gave a member ("delegate class.member"), if
// any; taking it uses it up (standin_answer_next).
bool take_answer(const std::string& key, int32_t& value);
// The same for the member of a key.
template <class Key>
bool take_answer(int32_t& value) {
    return take_answer(std::string(Key::owner::delegate) + "." + Key::member, value);
}

// Whether some member was told to throw; a quiet call tests this only.
bool throw_pending();
// Raises the .NET exception the tests asked "delegate class.member" to
// throw next, once; false where none was asked.
bool raise_pending(const std::string& key);
// ZVX_STANDIN_HIDE: "Type.Member[=status],..." members hidden from binding,
// each with the status binding answers.
bool hidden_status(const std::string& key, int32_t& status);

}  // namespace standin
