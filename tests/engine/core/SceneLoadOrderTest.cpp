#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/data/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A content folder of its own: three good scenes and a broken one.
std::string MakeContent() {
    namespace fs = std::filesystem;
    // One folder per process: ctest runs this file's cases side by side.
    const fs::path root =
        fs::path(testing::TempDir()) / ("parapet_scene_order-" + std::to_string(getpid()));
    fs::create_directories(root / "scenes");
    auto write = [&](const char* file, const char* text) { std::ofstream(root / file) << text; };
    write("project.json", R"({"scenes": ["A", "B", "C"]})");
    write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    write("scenes/C.json", R"({"objects": [{"name": "InC"}]})");
    write("scenes/Broken.json", R"({"objects": [{"name": )");
    return root.string();
}

// Asks for a plain load from inside Update, after the frame has polled the background loads.
class Loader : public Component {
public:
    const char* scene = nullptr;
    void Update() override {
        if (!scene) return;
        SceneManager::LoadScene(scene);
        scene = nullptr;
    }
};

class SceneLoadOrderTest : public test::EngineFixture {
protected:
    SceneLoadOrderTest() : EngineFixture(Options{false, MakeContent()}) {
        EXPECT_TRUE(engine().scenes().LoadNow("A"));
        GameObject* keeper = Create("Loader");
        SceneManager::DontDestroyOnLoad(keeper);
        loader = keeper->AddComponent<Loader>();
    }
    void FinishBackgroundWork() {
        engine().scenes().WaitForBackgroundLoads();
        Step(2);
    }
    Loader* loader;
};

TEST_F(SceneLoadOrderTest, TheLatestLoadWins) {
    struct Case {
        const char* name;
        const char* first;        // asked for in the background first
        bool asyncFinishesFirst;  // the background parse is done before the later load is asked
        bool laterIsAsync;
        const char* expected;
    };
    const Case cases[] = {
        {"plain load while the background one parses", "C", false, false, "B"},
        {"plain load in the frame the background one is ready", "C", true, false, "B"},
        {"background load after a background load", "B", false, true, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
        auto first = SceneManager::LoadSceneAsync(c.first);
        std::shared_ptr<AsyncOperation> later;
        if (c.asyncFinishesFirst) {
            engine().scenes().WaitForBackgroundLoads();
            loader->scene = "B";  // asked inside the frame that takes the parsed scene
            Step();
        } else if (c.laterIsAsync) {
            later = SceneManager::LoadSceneAsync("C");
        } else {
            SceneManager::LoadScene("B");
            Step();
        }
        FinishBackgroundWork();
        EXPECT_EQ(scene().name(), c.expected);
        EXPECT_TRUE(first->isDone);
        if (later) {
            EXPECT_FLOAT_EQ(later->progress, 1.0f);
        }
        // Nothing switches afterwards.
        Step(5);
        EXPECT_EQ(scene().name(), c.expected);
    }
}

TEST_F(SceneLoadOrderTest, AFailedBackgroundLoadLeavesTheSceneRunning) {
    Ref<GameObject> inA(scene().Find("InA"));
    auto op = SceneManager::LoadSceneAsync("Broken");
    engine().scenes().WaitForBackgroundLoads();
    // The worker has logged, but only into its own buffer: no sink was written off the main thread.
    EXPECT_FALSE(log.Contains("not valid JSON"));
    Step(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(scene().name(), "A");
    EXPECT_TRUE(inA);
    // The parser's complaint reached the log, through the main thread, with the failure.
    EXPECT_TRUE(log.Contains("scenes/Broken.json: not valid JSON"));
    EXPECT_TRUE(log.Contains("Scene 'Broken' could not be loaded; the current scene stays"));
}

}  // namespace
}  // namespace parapet
