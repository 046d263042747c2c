/*
 * Sets up the folder and environment in the constructor and undoes both in the destructor, so the
 * object must outlive whatever uses them.
 */
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace parapet::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view name, bool ownDataHome) : ownDataHome(ownDataHome) {
    Log::SetStderrEnabled(false);
    root = fs::path(::testing::TempDir()) /
           ("parapet_" + std::string(name) + "-" + std::to_string(getpid()));
    // A failed removal is ignored here, but create_directories throws if the folder cannot be
    // made.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root);
    if (ownDataHome) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            // Remembered apart from the text, so a variable that was set but empty is not confused
            // with one that was unset.
            hadDataHome = true;
            oldDataHome = old;
        }
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
}

ScratchFolder::~ScratchFolder() {
    if (ownDataHome) {
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    std::error_code ignored;
    // The error code overload does not throw on a file system error, which matters in a
    // destructor.
    fs::remove_all(root, ignored);
    Log::SetStderrEnabled(true);
}

std::string ScratchFolder::ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace parapet::test
