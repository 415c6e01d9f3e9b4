// The profile's process lock: flock on a lock file beside it, counted per process.
#include "engine/prefs/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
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
std::unordered_map<std::string, Held>& heldLocks() {
    static std::unordered_map<std::string, Held> locks;
    return locks;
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
    const int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
    locks.emplace(key, Held{fd, 1});
    m_key = key;
    return State::Held;
}

void ProfileLock::release() {
    if (m_key.empty()) return;
    auto& locks = heldLocks();
    if (auto it = locks.find(m_key); it != locks.end() && --it->second.users == 0) {
        ::close(it->second.fd);  // closing the file lets go of the lock
        locks.erase(it);
    }
    m_key.clear();
}

}  // namespace eng
