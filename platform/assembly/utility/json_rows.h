// JSON text read as the rows an import lays out: an array of rows, each an
// array (its values side by side), an object (its values under the titles
// its keys name) or a plain value; or one such row alone. The text is read
// by RapidJSON's iterative reader, which keeps its nesting on the heap, and
// laid out as it is read, so that no text recurses on the stack and none is
// held as a tree beside its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json_text.h"

namespace standin {

// A text left out of the copy the reader takes (json_text.h): its length
// in UTF-16 units, which no cell of the import holds.
struct LeftText {
    int64_t units;
};

// A plain value: null, true or false, a whole number written without a point
// or exponent, any other number, a text as the engine keeps it, or one left
// out.
using JsonScalar = std::variant<std::monostate, bool, int64_t, double, std::string, LeftText>;

struct JsonRows {
    struct Value {
        int32_t column;  // counted from the row's first column
        JsonScalar value;
    };
    std::vector<Value> values;        // every row's, row after row
    std::vector<size_t> ends;         // where each row's values end in `values`
    std::vector<std::string> titles;  // the objects' keys, each once, in the order first met
    // The keys left out of the reader's copy, each a title of its own that
    // no cell holds: its column and its length in UTF-16 units.
    std::vector<std::pair<int32_t, int64_t>> left_titles;
    int64_t width = 0;                // the widest row, the titles counted as one

    int64_t row_count() const { return static_cast<int64_t>(ends.size()); }

    // place(row, column, value) for each value, row after row.
    template <class Place>
    void each(Place&& place) const {
        size_t at = 0;
        for (size_t row = 0; row < ends.size(); ++row)
            for (; at < ends[row]; ++at) place(static_cast<int32_t>(row), values[at].column, values[at].value);
    }
};

// The rows of the text. Refused before it is read: a text of more values than
// one call writes. Refused where the reader meets it: what is no JSON (a
// FormatException naming its place), a number past a double's range and a
// whole number past 64 bits that no double holds exactly (FormatExceptions
// too), and nesting past the nesting limit (an ArgumentException). Refused once the whole text is read: a value nested in
// a row, which the import does not lay out.
JsonRows read_json_rows(const JsonText& json);

}  // namespace standin
