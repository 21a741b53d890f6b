// The interactive history in one file shared by all of the user's sessions.
// A session appends its own lines to what the file holds when it ends, as
// other sessions may have added theirs meanwhile. The file is replaced
// whole by a renamed copy written beside it and read back first, so a full
// disk leaves the old file as it was, and a link at the path is refused
// rather than followed. A file the editor cannot parse is renamed aside,
// never replaced.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <editline/readline.h>

#include "cli/cli.h"

namespace {

constexpr int HISTORY_LINES = 1000;

std::vector<std::string> history_lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < history_length; ++i)
        if (HIST_ENTRY* entry = history_get(history_base + i)) lines.emplace_back(entry->line);
    return lines;
}

// Holds an exclusive lock on a file beside the history while one session
// merges its lines in.
class merge_lock {
public:
    explicit merge_lock(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~merge_lock() {
        if (fd >= 0) ::close(fd);
    }
    merge_lock(const merge_lock&) = delete;
    merge_lock& operator=(const merge_lock&) = delete;
    bool held() const { return fd >= 0; }

private:
    int fd;
};

bool sync_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}   // namespace

history_file::history_file(std::string path) : path(std::move(path)) {
    using_history();
    stifle_history(HISTORY_LINES);
}

bool history_file::usable() {
    if (path.empty() || told) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        tell(std::strerror(errno));
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    tell(S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a regular file");
    return false;
}

void history_file::tell(const std::string& why) {
    if (told) return;
    told = true;
    std::fprintf(stderr, "tarvix-cli: history %s not kept: %s\n", path.c_str(), why.c_str());
}

bool history_file::read() {
    const int error = read_history(path.c_str());
    struct stat st {};
    if (error == 0 || error == ENOENT || (::stat(path.c_str(), &st) == 0 && st.st_size == 0))
        return true;   // the editor calls an empty file unreadable
    if (error != EINVAL) {
        tell(std::strerror(error));
        return false;
    }
    // Not the editor's format: kept beside, under the time it was found.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string aside = path + ".damaged-" + stamp;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        tell(std::string("it cannot be read, nor renamed aside: ") + std::strerror(errno));
        return false;
    }
    std::fprintf(stderr,
                 "tarvix-cli: history %s cannot be read; it is kept as %s and a new one starts\n",
                 path.c_str(), aside.c_str());
    clear_history();
    return true;
}

void history_file::load() {
    if (usable()) read();
}

void history_file::add(const char* line) {
    add_history(line);
    added.emplace_back(line);
}

void history_file::save() {
    if (added.empty() || !usable()) return;
    merge_lock lock(path + ".lock");
    if (!lock.held()) return tell(std::strerror(errno));
    if (!usable()) return;   // looked at again, now that no other session writes

    // What the file holds now, then this session's lines after it.
    clear_history();
    if (!read()) return;
    for (const std::string& line : added) add_history(line.c_str());
    const std::vector<std::string> merged = history_lines();

    const std::string copy = path + ".new";
    ::unlink(copy.c_str());
    if (int error = write_history(copy.c_str()); error != 0) {
        ::unlink(copy.c_str());
        return tell(std::strerror(error));
    }
    // The editor does not check that its last buffer reached the disk: read
    // the copy back and compare.
    clear_history();
    read_history(copy.c_str());
    const bool whole =
        history_lines() == merged && ::chmod(copy.c_str(), 0600) == 0 && sync_file(copy);
    if (!whole || ::rename(copy.c_str(), path.c_str()) != 0) {
        ::unlink(copy.c_str());
        return tell(whole ? std::strerror(errno)
                          : "it could not be written whole (is the disk full?)");
    }
    added.clear();
}
