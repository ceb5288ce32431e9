// Which held indexes hold each element, so that a value stored on an
// element (note_value_written, element_index.h) marks it in each of them
// (HeldIndexes::mark).
#pragma once

#include <cstdint>
#include <mutex>

namespace standin {

class HeldIndexes;

void watch_element(uint64_t element, HeldIndexes* by);
void unwatch_element(uint64_t element, HeldIndexes* by);

// The watch's lock, under which it marks elements: taken inside the value
// store's and never held while a value is read.
std::mutex& watch_mutex();

}  // namespace standin
