// A JSON text as the reader takes it: the one copy made of the script's
// string, in UTF-8 as the engine keeps text, each lone high half's escape
// written as the half (string_body in json_text.cpp). A string longer
// than a cell's cap is measured where the script keeps it and left out of
// the copy, its quotes kept, so that an import refused for it costs the
// cap and not its length; what it held is counted, for the refusal to
// name, and so are the places after it, for a refusal of what follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../engine/lent_text.h"

namespace standin {

struct JsonText {
    // A string left out: its closing quote's byte in `text` and its
    // length as a .NET string (UTF-16 units).
    struct Left {
        size_t at;
        int64_t units;
    };
    // From the byte `from` of `text` on, the given text stands `units`
    // UTF-16 units further on than the copy: past a string left out, by
    // the units between its quotes, and past a lone half's escape.
    struct Shift {
        size_t from;
        int64_t units;
    };
    std::string text;
    std::vector<Left> left;      // in the order of the text
    std::vector<Shift> shifts;   // in the order of the text

    // The UTF-16 units of the given text before what stands at the byte
    // `at` of `text`.
    int64_t given_position(size_t at) const;
    // The string whose closing quote stands at the byte `at`, if it was
    // left out.
    const Left* left_at(size_t at) const;
};

// The copy of `given`, each readable string value of more than `most`
// units left out, and each such key where `keys` asks (the keys an import
// writes as titles); a string the reader would refuse (a control
// character, an escape JSON has not) and one never closed are copied
// whole, for the reader to take or refuse as it stands.
JsonText json_text(const engine::LentText& given, int64_t most, bool keys);

}  // namespace standin
