/*
 * Runs the application headless for two frames on a tiny content tree, then checks which kind of
 * key-value store the engine held and whether a save file reached the disk. The fixture's
 * constructor writes the project and its one empty scene before a test body starts. Run stores one
 * integer during setup, so there is progress to keep, and the two tests differ in the save path
 * they hand to it.
 */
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
#include "tests/support/ScratchFolder.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// A headless run (a screenshot tour, a test) leaves the player's saved progress alone unless
// it is given a save file of its own.
class HeadlessSaveTest : public ::testing::Test {
protected:
    HeadlessSaveTest() {
        fs::create_directories(root / "content/scenes");
        std::ofstream(root / "content/project.json") << R"({"scenes": ["Empty"]})";
        std::ofstream(root / "content/scenes/Empty.json") << R"({"objects": []})";
    }
    int Run(const std::string& savePath, bool& memoryStore) {
        AppOptions opts;
        opts.headless = true;
        opts.frames = 2;
        opts.contentRoot = (root / "content").string();
        opts.savePath = savePath;
        Application app(opts);
        const int code = app.Run([](Engine& engine) { engine.store().SetInt("LevelReached", 9); });
        // The pointer form of dynamic_cast gives null for another store type, so false means a
        // different store or no engine at all.
        memoryStore = app.engine() && dynamic_cast<MemoryKeyValueStore*>(&app.engine()->store());
        return code;
    }

    test::ScratchFolder scratch{"headless_save", true};
    // Refers into scratch, so scratch has to stay declared before it.
    const fs::path& root = scratch.path();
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
    // Starts as the opposite of the expected answer, so the check below cannot pass on the initial
    // value.
    bool memory = true;
    const fs::path save = root / "mine.db";
    EXPECT_EQ(Run(save.string(), memory), 0);
    EXPECT_FALSE(memory);
    EXPECT_TRUE(fs::exists(save));
}

}  // namespace
}  // namespace parapet
