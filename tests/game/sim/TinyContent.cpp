/*
 * Builds a throwaway content folder under the test temp directory, with links to the shipped
 * entries and level files written from strings, and deletes it with the object.
 */
#include "tests/game/sim/TinyContent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace parapet::test {

namespace fs = std::filesystem;

TinyContent::TinyContent(const std::vector<std::string>& levelFiles) {
    static std::atomic<int> made{0};
    // The process id keeps parallel test runs apart, and the counter keeps objects within one
    // process apart.
    const fs::path dir =
        fs::path(::testing::TempDir()) /
        ("parapet_sim_content-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    // Everything else is the shipped content, linked in.
    const fs::path shipped = fs::path(PARAPET_SOURCE_DIR) / "content";
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "levels")
            fs::create_symlink(e.path(), dir / e.path().filename());
    for (size_t i = 0; i < levelFiles.size(); ++i) {
        char name[32];
        // File numbers start at 1: index 0 becomes level_01.json.
        std::snprintf(name, sizeof name, "level_%02zu.json", i + 1);
        std::ofstream(dir / "levels" / name) << levelFiles[i];
    }
    folder = dir.string();
}

TinyContent::~TinyContent() {
    std::error_code ec;
    // The error_code form does not throw on a file error, and remove_all deletes the links, not
    // the shipped files behind them.
    fs::remove_all(folder, ec);
}

}  // namespace parapet::test
