#pragma once

#include <string>

namespace parapet {

// Keeps a second running copy of the game off a save file: an exclusive lock on "<save>.lock",
// held for as long as this object lives. The lock goes with the process, however it ends.
class SaveFileLock {
public:
    enum class Outcome {
        Held,         // this run has the save file to itself
        InUse,        // another running copy holds it
        Unavailable,  // the lock file cannot be made (a write-protected folder): not held
    };

    SaveFileLock() = default;
    ~SaveFileLock();
    SaveFileLock(SaveFileLock&& other) noexcept;
    SaveFileLock& operator=(SaveFileLock&& other) noexcept;
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    // Tries once, without waiting. `reason` explains an outcome other than Held.
    Outcome Acquire(const std::string& savePath, std::string& reason);
    bool IsHeld() const { return descriptor >= 0; }
    void Release();

    static std::string LockPath(const std::string& savePath) { return savePath + ".lock"; }

private:
    int descriptor = -1;
};

}  // namespace parapet
