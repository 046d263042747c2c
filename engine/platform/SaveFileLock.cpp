#include "engine/platform/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace parapet {

SaveFileLock::~SaveFileLock() {
    Release();
}

SaveFileLock::SaveFileLock(SaveFileLock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)) {}

SaveFileLock& SaveFileLock::operator=(SaveFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

void SaveFileLock::Release() {
    if (descriptor < 0) return;
    // The file stays: removing it would race with a copy that has just opened it.
    close(descriptor);
    descriptor = -1;
}

SaveFileLock::Outcome SaveFileLock::Acquire(const std::string& savePath, std::string& reason) {
    Release();
    const std::string path = LockPath(savePath);
    // flock, not fcntl: its locks belong to the open file, so a second store in this same
    // process is kept off too, and SQLite's own fcntl locks on the save are left alone.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        reason = path + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            reason = "another running copy of the game holds " + path;
            return Outcome::InUse;
        }
        reason = path + ": " + std::strerror(error);
        return Outcome::Unavailable;
    }
    descriptor = fd;
    return Outcome::Held;
}

}  // namespace parapet
