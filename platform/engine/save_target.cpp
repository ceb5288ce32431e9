// How a save reaches the file a path names. Replacing the target by a
// renamed temporary file keeps a failed save from leaving half a file, but
// only a file with one name can be replaced: a rename would cut a file's
// other names off the new content, and would put a plain file where a
// device or a pipe was. Those are written where they are instead.
#include "save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "errors.h"

namespace engine {
namespace {

constexpr int kMostLinks = 40;  // as many as the system follows

[[noreturn]] void cannot_write(const std::string& file_name, const std::string& why) {
    fail(exception_types::kIO, "Cannot write '" + file_name + "': " + why);
}

// What a symbolic link names, read beside the link when it is relative;
// false when `path` is no link.
bool link_target(const std::string& path, std::string& out) {
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
    std::vector<char> text(static_cast<size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) fail(exception_types::kIO, "Cannot read the link '" + path + "': " + std::strerror(errno));
    const std::string named(text.data(), static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    out = named.empty() || named[0] == '/' || slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
    return true;
}

// Where the bytes of a save end up: links are followed, as opening one for
// writing would, so that the new file replaces (or creates) the file the
// last link names, not the link; links that never end fail as opening does.
std::string final_target(const std::string& file_name) {
    std::string current = file_name;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        std::string next;
        if (!link_target(current, next)) return current;
        current = std::move(next);
    }
    cannot_write(file_name, std::strerror(ELOOP));
}

// A new file beside `target`, opened for writing; -1 with errno set.
int create_beside(const std::string& target, std::string& temp_name) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Cut so that the longest name a folder allows still leaves room.
    const std::string stem = "." + target.substr(slash == std::string::npos ? 0 : slash + 1, 200) + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp_name = folder + stem + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Only a process that may give files away (root) renames a copy over a
// file of another owner; the others write such a file in place
// (owned_as_before), and their copy beside it is only read, then removed.
bool keep_owner(int fd, const struct stat& old) {
    if (::geteuid() != 0) return true;
    struct stat made;
    if (::fstat(fd, &made) != 0) return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Closes `fd`; a failure of the close counts where nothing failed before.
bool close_after(int fd, bool done, int& error) {
    if (::close(fd) != 0 && done) {
        error = errno;
        return false;
    }
    return done;
}

// The whole text in a new file beside the target, closed; false with
// `error` set and nothing left behind when any step fails.
bool complete_copy(const std::string& target, const struct stat* old, const std::string& bytes,
                   std::string& temp_name, int& error) {
    const int fd = create_beside(target, temp_name);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // An existing file keeps its owner and permissions; a new one gets the
    // usual ones. The owner is given back first, since giving it clears
    // the set-id bits of the mode.
    bool done = (!old || keep_owner(fd, *old)) && (!old || ::fchmod(fd, old->st_mode & 07777) == 0) && write_all(fd, bytes);
    error = errno;
    done = close_after(fd, done, error);
    if (!done) ::unlink(temp_name.c_str());
    return done;
}

// A new file, or one with a single name: the new text replaces it in one
// rename, so that a save that fails half-way (a full disk, a file-size
// limit) leaves the old file as it was and no partial file behind.
void replace(const std::string& file_name, const std::string& target, const struct stat* old, const std::string& bytes) {
    std::string temp_name;
    int error = 0;
    if (!complete_copy(target, old, bytes, temp_name, error)) cannot_write(file_name, std::strerror(error));
    if (::rename(temp_name.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp_name.c_str());
        cannot_write(file_name, std::strerror(error));
    }
}

// A file with other names is written over, so that every name sees the new
// text, and so is one in a folder that takes no new file. The text is first
// written whole beside it where the folder allows, and the space it needs
// beyond the old end is taken before anything is written over: what fails
// until then leaves the old content whole. What fails later leaves the
// file partly written; the error says so and where the whole text is.
void write_over(const std::string& file_name, const std::string& target, const struct stat& old, const std::string& bytes,
                bool copy_beside) {
    std::string temp_name;
    int error = 0;
    if (copy_beside && !complete_copy(target, &old, bytes, temp_name, error)) cannot_write(file_name, std::strerror(error));
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    const off_t size = static_cast<off_t>(bytes.size());
    error = fd < 0 ? errno : size > old.st_size ? ::posix_fallocate(fd, old.st_size, size - old.st_size) : 0;
    if (error != 0) {
        std::string why = std::strerror(error);
        if (fd >= 0) {
            // Space taken in part goes again.
            if (::ftruncate(fd, old.st_size) != 0) why += "; zero bytes may follow its old content";
            ::close(fd);
        }
        if (copy_beside) ::unlink(temp_name.c_str());
        cannot_write(file_name, why);
    }
    bool done = write_all(fd, bytes) && ::ftruncate(fd, size) == 0;
    error = errno;
    if (!close_after(fd, done, error))
        cannot_write(file_name, std::string(std::strerror(error)) + "; it holds part of the new content" +
                                    (copy_beside ? ", the whole of which is in '" + temp_name + "'" : std::string()));
    if (copy_beside) ::unlink(temp_name.c_str());
}

// A device or a pipe is written where it is, as opening it for writing
// would; what cannot be opened so is refused and left as it was. A pipe
// that no one reads is refused rather than waited on.
void write_through(const std::string& file_name, const std::string& target, const struct stat& node, const std::string& bytes) {
    if (S_ISDIR(node.st_mode)) cannot_write(file_name, std::strerror(EISDIR));
    if (S_ISSOCK(node.st_mode)) cannot_write(file_name, "it is a socket, which cannot be opened for writing");
    const bool pipe = S_ISFIFO(node.st_mode);
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | (pipe ? O_NONBLOCK : 0));
    if (fd < 0) {
        const int error = errno;
        cannot_write(file_name, pipe && error == ENXIO ? "no process has the pipe open for reading" : std::strerror(error));
    }
    bool done = !pipe || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    done = done && write_all(fd, bytes);
    int error = errno;
    if (!close_after(fd, done, error)) cannot_write(file_name, std::strerror(error));
}

// A file that opening it for writing would refuse is refused as that open
// would, before anything is made beside it: a rename asks only the folder,
// so it would replace a read-only file, or one this process may not write.
// The process's own rights decide, as they decide the open: a process that
// may write every file (root) writes a read-only one too, keeping its mode.
void check_writable(const std::string& file_name, const std::string& target) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) cannot_write(file_name, std::strerror(errno));
}

// Whether the file a rename puts in place would keep the old one's owner:
// a new file is this process's, and only a process that may give files
// away can hand it back. Any other file is written where it is instead.
bool owned_as_before(const struct stat& old) {
    return ::geteuid() == 0 || (old.st_uid == ::geteuid() && old.st_gid == ::getegid());
}

// Whether the folder of `target` takes a new file from this process, as
// the copy beside a file needs.
bool folder_takes_files(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

void write_save_target(const std::string& file_name, const std::string& bytes) {
    // The system ends a path at its first NUL, which would write another file.
    if (file_name.find('\0') != std::string::npos)
        fail(exception_types::kArgument, "Null character in path. (Parameter 'path')");
    const std::string target = final_target(file_name);
    struct stat old;
    if (::stat(target.c_str(), &old) != 0) return replace(file_name, target, nullptr, bytes);
    if (!S_ISREG(old.st_mode)) return write_through(file_name, target, old, bytes);
    check_writable(file_name, target);
    const bool beside = folder_takes_files(target);
    if (!beside || old.st_nlink > 1 || !owned_as_before(old)) return write_over(file_name, target, old, bytes, beside);
    replace(file_name, target, &old, bytes);
}

}  // namespace engine
