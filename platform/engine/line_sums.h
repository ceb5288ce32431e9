// The room of the lines that take one of their own (a size set, or hidden),
// summed over halves of the line indexes and their halves in turn, so that
// the room of any run of lines, and with it where a line starts, is found
// in steps that grow with the logarithm of the sheet's lines rather than
// with the lines set before it. Each sum is worked out again from its two
// halves, never corrected by a difference, so it holds exactly what the
// lines below it hold whatever was set and reset before.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class LineSums {
public:
    struct Sum {
        int32_t lines = 0;  // the lines with a room of their own
        double room = 0.0;  // their room
        Sum& operator+=(const Sum& other) {
            lines += other.lines;
            room += other.room;
            return *this;
        }
    };

    explicit LineSums(int32_t last_index);

    // Line `index` takes `room` of its own, or (nothing) the standard room.
    void put(int32_t index, std::optional<double> room);
    // Over the lines [first, end).
    Sum within(int32_t first, int32_t end) const;
    void clear();

private:
    struct Node {
        int32_t halves[2] = {0, 0};  // 0: none (the root is never a half)
        Sum sum;
    };
    Sum within(int32_t node, int64_t low, int64_t high, int64_t first, int64_t end) const;

    std::vector<Node> nodes_;  // nodes_[0] covers [0, span_)
    int64_t span_ = 1;
};

}  // namespace engine
