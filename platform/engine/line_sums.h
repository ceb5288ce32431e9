// The room of the lines that take one of their own (a size set, or hidden),
// summed over halves of the line indexes and their halves in turn, so that
// the room of any run of lines, and with it where a line starts, is found
// in steps that grow with the logarithm of the lines set rather than with
// the lines set before it. Only the halves that part two set lines keep a
// sum: a run of halves over the same set lines is skipped, so a sheet of a
// few sized lines sums them in a few steps however many lines it has. Each
// sum is worked out again from its two halves, never corrected by a
// difference, so it holds exactly what the lines below it hold whatever was
// set and reset before.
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

    explicit LineSums(int32_t last_index) : last_(last_index) {}

    // Line `index` takes `room` of its own, or (nothing) the standard room.
    void put(int32_t index, std::optional<double> room);
    // Over the lines [first, end).
    Sum within(int32_t first, int32_t end) const;
    void clear() {
        nodes_.clear();
        root_ = kNone;
    }

private:
    static constexpr int32_t kNone = -1;
    // The lines [low, low + 2^level): one line (level 0), or two halves
    // that each hold a line once set.
    struct Node {
        int32_t low = 0;
        int32_t level = 0;
        int32_t halves[2] = {kNone, kNone};
        Sum sum;
    };
    static bool covers(const Node& node, int32_t index) { return (uint32_t(index ^ node.low) >> node.level) == 0; }
    static int half_of(const Node& node, int32_t index) { return (index >> (node.level - 1)) & 1; }
    // A node for a line first set, to stand where `apart` (none, or a node
    // that does not cover the line) stood: the line's own, or the smallest
    // halves that hold both.
    int32_t place(int32_t apart, int32_t index, const Sum& sum);
    Sum within(int32_t node, int64_t first, int64_t end) const;

    std::vector<Node> nodes_;
    int32_t root_ = kNone;
    int32_t last_;
};

}  // namespace engine
