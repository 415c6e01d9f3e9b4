// The profile's process lock: flock on a lock file beside it, counted per process.
#include "engine/prefs/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace eng {

namespace {

struct Held {
    int fd = -1;
    int users = 0;
};

// flock belongs to an open file, not to a process: a second store of this process opening the same
// profile must share the first one's lock instead of taking its own, which would fail.
// Never destroyed: the current store may let go of its lock while statics are being torn down at exit.
std::unordered_map<std::string, Held>& heldLocks() {
    static auto* locks = new std::unordered_map<std::string, Held>();
    return *locks;
}

std::string lockPathOf(const std::string& profilePath) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(profilePath, ec);
    if (ec) full = profilePath;
    return full.lexically_normal().string() + ".lock";
}

}  // namespace

ProfileLock::State ProfileLock::acquire(const std::string& profilePath, std::string& error) {
    release();
    const std::string key = lockPathOf(profilePath);
    auto& locks = heldLocks();
    if (auto it = locks.find(key); it != locks.end()) {
        ++it->second.users;
        m_key = key;
        return State::Held;
    }
    // The holder removes the lock file when it lets go; a file removed between our open and our lock
    // is no longer the profile's lock, so the lock is taken again on the file now at the path.
    int fd = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot make its lock file (" + std::string(std::strerror(errno)) + ")";
            return State::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK) {
                error = "is in use by another game process";
                return State::InUse;
            }
            error = "cannot lock it (" + std::string(std::strerror(why)) + ")";
            return State::Unavailable;
        }
        struct stat atPath {}, locked {};
        if (::stat(key.c_str(), &atPath) == 0 && ::fstat(fd, &locked) == 0 && atPath.st_ino == locked.st_ino &&
            atPath.st_dev == locked.st_dev) {
            break;
        }
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        error = "cannot lock it (its lock file keeps being replaced)";
        return State::Unavailable;
    }
    locks.emplace(key, Held{fd, 1});
    m_key = key;
    return State::Held;
}

void ProfileLock::release() {
    if (m_key.empty()) return;
    auto& locks = heldLocks();
    if (auto it = locks.find(m_key); it != locks.end() && --it->second.users == 0) {
        // Removed while still locked, then closed: the close lets go of the lock, and no file stays behind.
        ::unlink(m_key.c_str());
        ::close(it->second.fd);
        locks.erase(it);
    }
    m_key.clear();
}

}  // namespace eng
