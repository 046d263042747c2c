/*
 * Runs the application headless on an empty scene, with or without an input script, and compares
 * the number of frames it ran with the expected count. FramesRun turns one table row into options,
 * writes the script file and returns the count. A negative frame count or time stands for a stop
 * that was not given.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// A headless run with a script and no stop of its own plays the whole script: the scripted
// battles (a won level 1, the tours) end long after the plain default of 600 frames.
class ScriptedRunLengthTest : public ::testing::Test {
protected:
    ScriptedRunLengthTest() {
        Log::SetStderrEnabled(false);
        // The process id keeps test processes running side by side out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        root = fs::path(::testing::TempDir()) / ("parapet_run_length-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content/scenes");
        std::ofstream(root / "content/project.json") << R"({"scenes": ["Empty"]})";
        std::ofstream(root / "content/scenes/Empty.json") << R"({"objects": []})";
    }
    ~ScriptedRunLengthTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed delete, which in a
        // destructor would end the process.
        fs::remove_all(root, ignored);
        Log::SetStderrEnabled(true);
    }
    int FramesRun(const std::string& script, int frames, double seconds) {
        AppOptions opts;
        opts.headless = true;
        opts.frames = frames;
        opts.seconds = seconds;
        opts.contentRoot = (root / "content").string();
        if (!script.empty()) {
            opts.inputFile = (root / "script.json").string();
            std::ofstream(opts.inputFile) << script;
        }
        Application app(opts);
        EXPECT_EQ(app.Run({}), 0);
        return app.framesRun();
    }

    fs::path root;
};

TEST_F(ScriptedRunLengthTest, AScriptWithoutAStopRunsASecondPastItsLastEvent) {
    const std::string late = R"({"events": [{"time": 1, "type": "click", "x": 10, "y": 10},
                                            {"time": 19.5, "type": "key", "key": "Escape"}]})";
    const std::string early = R"({"events": [{"time": 2, "type": "click", "x": 10, "y": 10}]})";
    struct Case {
        const char* what;
        std::string script;
        int frames;
        double seconds;
        int expected;
    };
    // At 60 frames a second the long script needs 19.5 + 1 = 20.5 s, or 1230 frames. The short one
    // needs 2 + 1 = 3 s, or 180 frames, which is below the default, so 600 stands. A given stop
    // wins even when the script is longer.
    const Case cases[] = {
        {"no script", "", -1, -1.0, 600},
        {"a long script", late, -1, -1.0, 1230},
        {"a short script keeps the default", early, -1, -1.0, 600},
        {"frames given", late, 30, -1.0, 30},
        {"seconds given", late, -1, 1.0, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramesRun(c.script, c.frames, c.seconds), c.expected) << c.what;
}

}  // namespace
}  // namespace parapet
