/*
 * Keeps one record file open through a plain descriptor and writes its buffered lines in whole
 * batches. Opening, flushing, moving and removing all act on the same descriptor, path and buffer,
 * and a descriptor below 0 means closed.
 */
#include "engine/runtime/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace parapet {

ReplayFile::~ReplayFile() {
    Close();
}

bool ReplayFile::Open(const std::string& path, bool syncToDisk) {
    Close();
    filePath = path;
    sync = syncToDisk;
    failed = false;
    buffer.clear();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(path, ": the battle's record cannot be written (", std::strerror(errno), ")");
        return false;
    }
    return true;
}

bool ReplayFile::Flush() {
    if (fd < 0) return false;
    size_t done = 0;
    // One write may take only part of the buffer: if 60 of 100 bytes go out, the next pass writes
    // the other 40. A call interrupted by a signal is simply repeated.
    while (done < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!failed)
                Log::Error(filePath, ": writing the battle's record failed (", std::strerror(errno),
                           ")");
            failed = true;
            buffer.clear();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    buffer.clear();
    if (sync) ::fdatasync(fd);
    return true;
}

void ReplayFile::Close() {
    if (fd < 0) return;
    Flush();
    ::close(fd);
    fd = -1;
}

bool ReplayFile::MoveTo(const std::string& path) {
    if (fd < 0) return false;
    Flush();
    ::fsync(fd);
    // The open descriptor follows the file through the rename, so later lines land in it under its
    // new name.
    if (std::rename(filePath.c_str(), path.c_str()) != 0) {
        Log::Error(filePath, ": cannot be moved to ", path, " (", std::strerror(errno), ")");
        return false;
    }
    filePath = path;
    return true;
}

void ReplayFile::Remove() {
    // Buffered lines are dropped, not written, because the file itself goes.
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    buffer.clear();
    if (!filePath.empty()) std::remove(filePath.c_str());
}

}  // namespace parapet
