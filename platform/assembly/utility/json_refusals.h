// Why a JSON text is refused, in the import's words. Each takes the byte
// where the reader stopped in the text's copy and names it as a position in
// characters of the text handed in, counted as a .NET string counts them
// (UTF-16 units), so that a user finds the place by indexing it.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/error/error.h>

#include "json_text.h"

namespace standin {

// What the reader found wrong at the byte `at`.
[[noreturn]] void refuse_malformed(const JsonText& json, rapidjson::ParseErrorCode code, size_t at);
// An array or object opened at `at` past the nesting limit.
[[noreturn]] void refuse_too_deep(const JsonText& json, size_t at);
// A number written from `at` on that no double holds.
[[noreturn]] void refuse_beyond(const JsonText& json, size_t at);
// A whole number written from `at` on, past 64 bits, that no double holds
// exactly.
[[noreturn]] void refuse_inexact(const JsonText& json, size_t at);
// A control character that JSON writes only as an escape, here unescaped.
[[noreturn]] void refuse_control(const JsonText& json, size_t at);

// The start of the number or word that holds the byte before `at`, or `at`
// when none does.
size_t word_start(const std::string& text, size_t at);

}  // namespace standin
