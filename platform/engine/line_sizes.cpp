#include "line_sizes.h"

#include <cmath>
#include <string>

#include "errors.h"
#include "number_text.h"

namespace engine {

LineSizes::LineSizes(double standard_size, double max_size, int32_t last_index, const char* line,
                     const char* measure, const char* unit)
    : standard_(standard_size), max_(max_size), last_(last_index), line_(line), measure_(measure), unit_(unit) {}

void LineSizes::check_index(int32_t index) const {
    if (index < 0 || index > last_)
        fail(exception_types::kArgumentOutOfRange, std::string(line_) + " index " + std::to_string(index) +
                                                       " is outside 0 to " + std::to_string(last_));
}

void LineSizes::check_size(double size) const {
    if (!(size >= 0.0 && size <= max_)) {
        std::string line = line_;
        for (char& c : line)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        fail(exception_types::kArgumentOutOfRange, "The " + line + " " + measure_ + " " + format_general(size) +
                                                       " is outside 0 to " + format_general(max_) + " " + unit_);
    }
}

void LineSizes::set_standard_size(double size) {
    check_size(size);
    standard_ = size;
}

double LineSizes::size(int32_t index) const {
    check_index(index);
    auto it = lines_.find(index);
    return it == lines_.end() || it->second.size < 0 ? standard_ : it->second.size;
}

void LineSizes::set_size(int32_t index, double size) {
    check_index(index);
    check_size(size);
    lines_[index].size = size;
}

bool LineSizes::hidden(int32_t index) const {
    check_index(index);
    auto it = lines_.find(index);
    return it != lines_.end() && it->second.hidden;
}

void LineSizes::set_hidden(int32_t index, bool hidden) {
    check_index(index);
    lines_[index].hidden = hidden;
}

std::vector<int32_t> LineSizes::set_lines() const {
    std::vector<int32_t> out;
    for (const auto& entry : lines_) out.push_back(entry.first);
    return out;
}

void LineSizes::shift(int32_t at, int32_t count) {
    std::map<int32_t, LineInfo> moved;
    for (const auto& [index, info] : lines_) {
        int64_t target = index;
        if (count < 0 && index >= at && index < int64_t(at) - count) continue;  // removed
        if (index >= at) target += count;
        if (target >= 0 && target <= last_) moved.emplace(int32_t(target), info);  // past the end: dropped
    }
    lines_.swap(moved);
}

void LineSizes::copy_from(const LineSizes& source, int32_t source_index, int32_t destination, int32_t count) {
    std::map<int32_t, LineInfo> copied = lines_;
    copied.erase(copied.lower_bound(destination), copied.lower_bound(int32_t(int64_t(destination) + count)));
    for (auto it = source.lines_.lower_bound(source_index);
         it != source.lines_.end() && it->first < int64_t(source_index) + count; ++it)
        copied[destination + (it->first - source_index)] = it->second;
    lines_.swap(copied);
}

}  // namespace engine
