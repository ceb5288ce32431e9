// Putting the bytes of a save where a path names, keeping what the path is.
#pragma once

#include <string>

namespace engine {

// Writes `bytes` to `file_name`, following symbolic links as opening it
// would. A new file, or one with a single name and this process's owner, is replaced in one rename
// and keeps its permissions; a file with other names, or one this process
// may write in a folder that takes no new file from it, is written over in
// place, so that all of them see the new content; a device or a pipe is
// written as opening it would write it. A file that opening for writing
// would refuse (read-only, or not this process's to write) is refused and
// left as it was. Fails with an IOException.
void write_save_target(const std::string& file_name, const std::string& bytes);

}  // namespace engine
