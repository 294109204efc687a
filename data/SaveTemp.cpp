#include "data/SaveTemp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx4 {

std::string SaveTempLeaf(const std::string& name)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char leaf[40];
    std::snprintf(leaf, sizeof leaf, ".kx4-save-%016llx.tmp", static_cast<unsigned long long>(hash));
    return leaf;
}

namespace {

std::string SysError() { return std::strerror(errno); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock by which other writes know a temporary file in use, on the file `fd` that was
// just created as `at.temp` (named) or is yet to be named; false when another write took it first.
bool LockTemp(int fd, const WriteSpot& at, bool named)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK; // a file system without locks: nothing to hold
    // Between its creation and the lock, another write may have taken the file for a leftover.
    struct stat mine {}, there {};
    return !named || (::fstat(fd, &mine) == 0 && ::fstatat(at.dir, at.temp.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                      SameFile(mine, there));
}

// An unnamed file needs /proc to be given a name without privileges.
bool CanNameUnnamedFiles() { return ::geteuid() == 0 || ::access("/proc/self/fd", X_OK) == 0; }

bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

} // namespace

std::string ClearTemp(const WriteSpot& at)
{
    struct stat st {};
    if (::fstatat(at.dir, at.temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::string() : SysError();
    if (S_ISREG(st.st_mode)) {
        const UniqueFd fd(::openat(at.dir, at.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        // A leftover this user may not read cannot be asked for its lock; it is left by a killed
        // write all the same.
        if (fd.get() >= 0) {
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                return kSaveUnderWay;
            // Once locked, the name may have passed to the file of a save just begun.
            struct stat locked {};
            if (::fstat(fd.get(), &locked) == 0 && ::fstatat(at.dir, at.temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                !SameFile(locked, st)) {
                errno = EWOULDBLOCK;
                return kSaveUnderWay;
            }
        }
    } else if (!S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return Quoted(at.shown.parent_path() / at.temp) + " stands in the way of the save; remove it and start again";
    }
    if (::unlinkat(at.dir, at.temp.c_str(), 0) != 0 && errno != ENOENT)
        return SysError();
    return {};
}

int OpenTemp(const WriteSpot& at, mode_t mode, const WriteOptions& options, bool& named, std::string& why)
{
    if (options.unnamedTemp && CanNameUnnamedFiles()) {
        const int fd = ::openat(at.dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || !NoUnnamedFiles(errno)) {
            named = false;
            if (fd >= 0)
                LockTemp(fd, at, false);
            else
                why = SysError();
            return fd;
        }
    }
    named = true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(::openat(at.dir, at.temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
        if (fd.get() >= 0) {
            if (LockTemp(fd.get(), at, true))
                return fd.release();
            continue; // taken for a leftover between its creation and the lock: it is going
        }
        if (errno != EEXIST) {
            why = SysError();
            return -1;
        }
        // Left by a write killed just now.
        if (why = ClearTemp(at); !why.empty())
            return -1;
    }
    errno = EEXIST;
    why = kSaveUnderWay;
    return -1;
}

std::string NameTemp(int fd, const WriteSpot& at)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), at.dir, at.temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return {};
        if (errno != EEXIST && ::linkat(fd, "", at.dir, at.temp.c_str(), AT_EMPTY_PATH) == 0)
            return {};
        if (errno != EEXIST)
            return SysError();
        // Another save has named its file since the way was cleared, or was killed since.
        if (std::string why = ClearTemp(at); !why.empty())
            return why;
    }
    return kSaveUnderWay;
}

} // namespace kx4
