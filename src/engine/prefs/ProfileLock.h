// One game process per profile: an exclusive advisory lock on "<profile>.lock". Every store of this
// process that opens the same profile shares the lock; it goes when the last of them lets go, or
// with the process (also a killed one).
#pragma once

#include <string>

namespace eng {

class ProfileLock {
public:
    enum class State {
        Held,         // this process may write the profile
        InUse,        // another process holds it
        Unavailable,  // no lock file could be made (read-only folder): nothing to share it with
    };

    ProfileLock() = default;
    ~ProfileLock() { release(); }
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock of the profile at `profilePath` without waiting. `error` says why when not Held.
    State acquire(const std::string& profilePath, std::string& error);
    void release();

private:
    std::string m_key;  // the lock file's path while held
};

}  // namespace eng
