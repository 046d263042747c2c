#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// A headless run (a screenshot tour, a test) leaves the player's saved progress alone unless
// it is given a save file of its own.
class HeadlessSaveTest : public ::testing::Test {
protected:
    HeadlessSaveTest() {
        Log::SetStderrEnabled(false);
        // One folder per process: ctest runs the cases of this suite side by side.
        root =
            fs::path(::testing::TempDir()) / ("parapet_headless_save-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content/scenes");
        std::ofstream(root / "content/project.json") << R"({"scenes": ["Empty"]})";
        std::ofstream(root / "content/scenes/Empty.json") << R"({"objects": []})";
        // Where the user's data folder (and so the default save) would be.
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) oldDataHome = old;
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~HeadlessSaveTest() override {
        if (oldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(root, ignored);
        Log::SetStderrEnabled(true);
    }
    int Run(const std::string& savePath, bool& memoryStore) {
        AppOptions opts;
        opts.headless = true;
        opts.frames = 2;
        opts.contentRoot = (root / "content").string();
        opts.savePath = savePath;
        Application app(opts);
        const int code = app.Run([](Engine& engine) { engine.store().SetInt("LevelReached", 9); });
        memoryStore = app.engine() && dynamic_cast<MemoryKeyValueStore*>(&app.engine()->store());
        return code;
    }

    fs::path root;
    std::string oldDataHome;
    LogCapture log;
};

TEST_F(HeadlessSaveTest, WithoutSaveTheRunKeepsProgressInMemory) {
    bool memory = false;
    EXPECT_EQ(Run("", memory), 0);
    EXPECT_TRUE(memory);
    EXPECT_FALSE(fs::exists(root / "data/Parapet/Parapet/progress.db"));
    EXPECT_TRUE(log.Contains("Headless run without --save: progress is kept in memory only"));
}

TEST_F(HeadlessSaveTest, AGivenSaveFileIsUsed) {
    bool memory = true;
    const fs::path save = root / "mine.db";
    EXPECT_EQ(Run(save.string(), memory), 0);
    EXPECT_FALSE(memory);
    EXPECT_TRUE(fs::exists(save));
}

}  // namespace
}  // namespace parapet
