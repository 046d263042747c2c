#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parapet {

// A record file written as the battle goes: lines are appended to a buffer and written out on
// Flush, only ever at the end of the file, so a kill or a power loss mid-write can at worst
// leave the last line torn. A journal is also synced to the disk at each flush.
class ReplayFile {
public:
    ReplayFile() = default;
    ~ReplayFile();
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;

    // Creates (or empties) the file; false, logged, when it cannot be written.
    bool Open(const std::string& path, bool syncToDisk);
    bool IsOpen() const { return fd >= 0; }
    const std::string& path() const { return filePath; }

    void Append(std::string_view text) { buffer.append(text); }
    bool HasBuffered() const { return !buffer.empty(); }
    // Writes what is buffered (and syncs a journal). False, logged once, when the write failed.
    bool Flush();
    void Close();
    // Flushes, syncs and moves the file to `path` in one step, replacing the file there; it
    // stays open for more lines.
    bool MoveTo(const std::string& path);
    // Closes and deletes the file.
    void Remove();

private:
    std::string filePath;
    std::string buffer;
    int fd = -1;
    bool sync = false;
    bool failed = false;
};

}  // namespace parapet
