#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace parapet::test {

// A folder of its own for a test that writes files: one per process, since ctest runs the
// cases of a suite side by side; emptied when made and removed at the end. Meanwhile the log
// stays off stderr, and with `ownDataHome` the user's data folder (where the default save
// lives) points inside it, so a run can never touch the real one.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name, bool ownDataHome = false);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(std::string_view name) const { return root / name; }

    // A whole file as text; empty when it cannot be read.
    static std::string ReadText(const std::filesystem::path& file);

private:
    std::filesystem::path root;
    bool ownDataHome;
    bool hadDataHome = false;
    std::string oldDataHome;
};

}  // namespace parapet::test
