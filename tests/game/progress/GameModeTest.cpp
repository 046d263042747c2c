/*
 * Runs a real Engine on scenes given as JSON text and checks the settings component: developer
 * shortcuts that edit saved progress, the frame-time overlay, survival across scene loads, and
 * sound switches kept in a save file. The fixture's tests call Start first, which builds the
 * engine and loads the scene, and then queue input and step frames. They reach the component
 * through GameMode::Instance and check its effects through PlayerPrefs, GlobalValue and the active
 * scene. The sound switch test builds its own engines instead, since it needs several starts on
 * one SQLite file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/render/PerformanceOverlay.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/MenuManager.h"

namespace parapet {
namespace {

// An engine whose first scene is "Home", with the settings object in a scene "Test".
class GameModeTest : public ::testing::Test {
protected:
    // Each test calls this before it touches eng, which is null until then. The game's component
    // types are registered before the scene text is loaded, because that text names GameMode. The
    // ASSERT leaves only this function, so a test still goes on after a failed load. No frame is
    // stepped here; tests count their own.
    void Start(bool developer, bool showInfor = true) {
        Log::SetStderrEnabled(false);
        EngineConfig config;
        config.contentRoot =
            std::string(PARAPET_SOURCE_DIR) + "/tests/game/progress/fixtures/content";
        config.developer = developer;
        eng = std::make_unique<Engine>(std::move(config));
        RegisterGameComponents(eng->components());
        GlobalValue::ResetRunValues();
        ASSERT_TRUE(eng->scenes().LoadFromText(
            "Test", std::string(R"({"objects": [{"name": "Settings", "components": [
                {"type": "GameMode", "showInfor": )") +
                        (showInfor ? "true" : "false") + "}]}]}"));
    }
    // The engine goes first, so that whatever it logs while shutting down still stays off stderr.
    ~GameModeTest() override {
        eng.reset();
        Log::SetStderrEnabled(true);
    }
    // Presses the keys as one chord: all the downs arrive in the same frame and all the ups in the
    // next, so a call takes two frames. The release matters to later calls; a Control key left
    // down would turn the plain U press below into a shortcut.
    void Keys(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) eng->input().Queue({InputEvent::Type::KeyDown, {}, k});
        eng->Step();
        for (KeyCode k : keys) eng->input().Queue({InputEvent::Type::KeyUp, {}, k});
        eng->Step();
    }
    std::string SceneName() { return SceneManager::GetActiveScene().name(); }

    // Declared before eng, so it exists before the engine is built and outlives it.
    LogCapture log;
    std::unique_ptr<Engine> eng;
};

TEST_F(GameModeTest, DeveloperShortcutsEditTheSavedProgress) {
    Start(true);
    ASSERT_NE(GameMode::Instance, nullptr);
    Keys({KeyCode::LeftControl, KeyCode::A});
    EXPECT_EQ(GlobalValue::LevelPass(), 999999);
    EXPECT_EQ(SceneName(), "Test");  // stays

    // Read first instead of assumed, because the shortcut adds to the balance and does not set it.
    const int coins = GlobalValue::SavedCoins();
    Keys({KeyCode::LeftControl, KeyCode::G});
    EXPECT_EQ(GlobalValue::SavedCoins(), coins + 999999);

    Keys({KeyCode::U});  // without Control nothing happens
    EXPECT_EQ(GlobalValue::LevelPass(), 999999);

    // The saved level is 999999 at this point, so reading 999 shows that this shortcut overwrites
    // the value even when that lowers it.
    Keys({KeyCode::LeftControl, KeyCode::U});
    EXPECT_EQ(GlobalValue::LevelPass(), 999);
    EXPECT_EQ(SceneName(), "Home");
    EXPECT_NE(GameMode::Instance, nullptr);  // kept across the load
}

TEST_F(GameModeTest, ResetDataDeletesEverythingAndGoesToTheFirstScene) {
    Start(true);
    // Written first so that the missing key below proves a deletion; a key that was never set
    // would pass as well.
    PlayerPrefs::SetInt("Coins", 5000);
    Keys({KeyCode::LeftControl, KeyCode::R});
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(SceneName(), "Home");
    // The home menu calls it by name.
    PlayerPrefs::SetInt("LevelReached", 4);
    // The operation is looked up by its string, so renaming it on one side only would make this
    // return false. A second key is written after the first reset, so its absence can only come
    // from this call.
    ASSERT_TRUE(GameMode::Instance->CallOperation("ResetDATA"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelReached"));
}

TEST_F(GameModeTest, ShortcutsNeedTheDeveloperOption) {
    Start(false);
    PlayerPrefs::SetInt("Coins", 10);
    // Each shortcut would leave a trace in the checks below: A and U change the saved level, G
    // adds to the 10 coins, R deletes them, and U and R also leave the scene "Test".
    for (KeyCode k : {KeyCode::U, KeyCode::R, KeyCode::G, KeyCode::A})
        Keys({KeyCode::LeftControl, k});
    EXPECT_EQ(GlobalValue::LevelPass(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_EQ(SceneName(), "Test");
}

TEST_F(GameModeTest, OverlayShowsSmoothedFrameTimeAndResolution) {
    Start(false);
    eng->Step();
    GameMode& gm = *GameMode::Instance;
    // One frame has run, and the value has covered a tenth of the way from 0 to 1/60 s, about
    // 0.00167 s.
    EXPECT_NEAR(gm.deltaTime, 0.1f / 60.0f, 1e-7);  // smoothed toward the frame time
    auto labels = PerformanceOverlay::LastFrame();
    ASSERT_EQ(labels.size(), 2u);
    char expected[64];
    // Built from the component's own smoothed value, so the label must show that and not the raw
    // frame time. Here it reads "1.7 ms (600 fps)".
    std::snprintf(expected, sizeof expected, "%.1f ms (%.0f fps)", gm.deltaTime * 1000.0,
                  1.0 / gm.deltaTime);
    EXPECT_STREQ(labels[0].text, expected);
    EXPECT_FLOAT_EQ(labels[0].x, 0.0f);
    EXPECT_EQ(labels[0].fontSize, 14);  // 720 * 2 / 100
    EXPECT_EQ(labels[0].color, (Color{0, 0, 0.5f, 1}));
    EXPECT_STREQ(labels[1].text, "1280x720");
    EXPECT_FLOAT_EQ(labels[1].x, 250.0f);

    eng->input().screenSize = {1920, 1080};
    // Each frame closes a tenth of the remaining gap, so after 200 more frames about 0.9^200 of it
    // is left, far below the tolerance of 1e-5.
    for (int i = 0; i < 200; ++i) eng->Step();
    EXPECT_NEAR(gm.deltaTime, 1.0f / 60.0f, 1e-5);
    labels = PerformanceOverlay::LastFrame();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_STREQ(labels[0].text, "16.7 ms (60 fps)");
    // 1080 * 2 / 100 is 21.6, cut down to a whole 21.
    EXPECT_EQ(labels[0].fontSize, 21);
    EXPECT_STREQ(labels[1].text, "1920x1080");
}

TEST_F(GameModeTest, NoOverlayWhenSwitchedOff) {
    Start(false, false);
    eng->Step(3);
    EXPECT_TRUE(PerformanceOverlay::LastFrame().empty());
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// The first scene holds the settings; loading it again must not pile up a second set.
TEST_F(GameModeTest, ReloadingTheFirstSceneKeepsOneSettingsObject) {
    Start(false, false);
    GameMode* first = GameMode::Instance;
    ASSERT_NE(first, nullptr);
    // Each load brings in another Settings object with its own GameMode, while the first one has
    // been kept from the scene before. The instance must stay the first, not move to the newcomer.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(eng->scenes().LoadFromText(
            "Test",
            R"({"objects": [{"name": "Settings", "components": [{"type": "GameMode"}]}]})"));
        eng->Step(2);
    }
    EXPECT_EQ(GameMode::Instance, first);
    // Both places are searched into one list: the kept object lives in the persistent scene, and a
    // leftover duplicate would sit in the active one.
    std::vector<GameMode*> all;
    eng->scenes().persistent().FindObjectsOfType(all, true);
    SceneManager::GetActiveScene().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

// Two starts of the program on one save file: the switches set in the first are there in the
// second.
TEST(GameModeSoundSwitchTest, SwitchesAreKeptAcrossStarts) {
    Log::SetStderrEnabled(false);
    // The process id keeps runs at the same time apart, and clearing the folder first keeps an old
    // save from deciding the result.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("parapet-switches-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "save.db").string();
    constexpr const char* kScene = R"({"objects": [
        {"name": "Settings", "components": [{"type": "GameMode", "showInfor": false}]},
        {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
          {"type": "MenuManager"}]}]})";
    // ResetRunValues puts both switches back to on in memory, so an off seen after a start must
    // have been read from the save file. The store moves into the engine with the config and is
    // released with it.
    const auto start = [&] {
        GlobalValue::ResetRunValues();  // what a new start of the program begins with
        EngineConfig config;
        config.contentRoot =
            std::string(PARAPET_SOURCE_DIR) + "/tests/game/progress/fixtures/content";
        config.store = SqliteKeyValueStore::Open(path);
        auto engine = std::make_unique<Engine>(std::move(config));
        RegisterGameComponents(engine->components());
        EXPECT_TRUE(engine->scenes().LoadFromText("Test", kScene));
        return engine;
    };
    struct Case {
        bool turnSound;
        bool turnMusic;
        bool soundAfter;
        bool musicAfter;
    };
    // The rows build on each other, since they share one save. Both switches begin on; row 1 turns
    // music off, row 2 turns sound off as well, row 3 turns both back on, and row 4 touches
    // nothing and finds them still on. Reordering the rows changes the expected values.
    for (const Case c : {Case{false, true, true, false}, Case{true, false, false, false},
                         Case{true, true, true, true}, Case{false, false, true, true}}) {
        {
            // The inner block destroys this engine before the next start, so the second one opens
            // the save file afresh, as a new run would.
            auto engine = start();
            ASSERT_NE(MenuManager::Instance, nullptr);
            if (c.turnSound) MenuManager::Instance->TurnSound();
            if (c.turnMusic) MenuManager::Instance->TurnMusic();
        }
        auto engine = start();
        EXPECT_EQ(GlobalValue::isSound, c.soundAfter);
        EXPECT_EQ(GlobalValue::isMusic, c.musicAfter);
    }
    {
        auto engine = start();
        GameMode::Instance->ResetDATA();  // erasing the save turns both on again
    }
    auto engine = start();
    EXPECT_TRUE(GlobalValue::isSound);
    EXPECT_TRUE(GlobalValue::isMusic);
    // The engine holds the save file open, so it goes before the folder is removed.
    engine.reset();
    GlobalValue::ResetRunValues();
    std::filesystem::remove_all(folder);
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace parapet
