/*
 * Checks the home screen: its sounds, settings, reset questions, links, loading bar and the enemy
 * status icons that a setting controls. Tests on MenuHomeTest run in the fixture's engine and
 * press buttons by their path under MenuUI. The link and restart tests build their own Engine,
 * since one needs a recording platform and the other two engines in turn on one save file. Run
 * values and the text scale are static, so fixtures and stand-alone tests alike put back what they
 * touch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/Enemy.h"
#include "game/localization/LocalizationManager.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/frontend/MainMenuHomeScene.h"
#include "game/ui/frontend/MenuConfirmDialog.h"
#include "game/ui/frontend/ResetData.h"
#include "game/ui/frontend/SettingsEffectIcon.h"
#include "game/ui/frontend/SettingsPanel.h"
#include "game/ui/frontend/SettingsValues.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped home screen, with the kept objects its scene makes.
class MenuHomeTest : public test::EngineFixture {
protected:
    // The text scale is a static of Text and would carry over into the next test, so it is reset
    // along with the run values, before and after.
    explicit MenuHomeTest(Options options = {}) : EngineFixture(options) {
        GlobalValue::ResetRunValues();
        Text::textScale = 1.0f;
    }
    ~MenuHomeTest() override {
        GlobalValue::ResetRunValues();
        Text::textScale = 1.0f;
    }
    void OpenHome() {
        ASSERT_TRUE(engine().scenes().LoadNow("Menu"));
        Step(2);
        ASSERT_NE(MainMenuHomeScene::Instance, nullptr);
    }
    // Goes through the scene's roots and their transforms, so it also finds hidden parts such as
    // the closed Confirm dialog. A missing path fails the test but still returns an object, so
    // that the caller can hold a reference.
    GameObject& Find(const char* path) {
        std::vector<GameObject*> roots;
        scene().GetRootGameObjects(roots);
        for (GameObject* r : roots)
            if (r->name() == "MenuUI")
                if (Transform* t = r->transform().Find(path)) return t->gameObject();
        ADD_FAILURE() << "no " << path;
        return *roots.front();
    }
    // Calls the button's Click directly, with no pointer event, so the test does not depend on
    // layout or screen size.
    void Click(const char* path) {
        Button* b = Find(path).GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    bool Shown(const char* path) { return Find(path).activeInHierarchy(); }
};

TEST_F(MenuHomeTest, OpeningSoundPlaysOnTheFirstVisitOfARunOnly) {
    OpenHome();
    EXPECT_EQ(audio().Count("begin"), 1);
    EXPECT_FALSE(GlobalValue::isFirstOpenMainMenu);
    // The menu's music waits, muted, until the opening sound is over.
    StepSeconds(SoundManager::Instance->beginSoundInMainMenu->Length() + 0.1);
    EXPECT_GE(audio().Count("music_menu"), 1);
    // Taken as a baseline because the number of starts so far is not fixed. The second visit is
    // compared with it to show one more start and no second opening sound.
    const int musicStarts = audio().Count("music_menu");
    // Back from a battle in the same run: no opening sound again.
    OpenHome();
    StepSeconds(3.0);
    EXPECT_EQ(audio().Count("begin"), 1);
    EXPECT_EQ(audio().Count("music_menu"), musicStarts + 1);  // only the new scene's own start
}

TEST_F(MenuHomeTest, SwitchesAndVolumesSetTheChannels) {
    OpenHome();
    // The music channel is this scene value times the player's setting, so a setting of 0.5 gives
    // half of it. Reading it here keeps the test valid when the scene's value changes.
    const float musicFull = SoundManager::Instance->musicsGameVolume;
    SettingsValues::SoundVolume(0.4f);
    SettingsValues::MusicVolume(0.5f);
    Step();
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), musicFull * 0.5f);
    // Switching off brings the channel to 0 but leaves the saved volume alone, so the second pair
    // of clicks brings back 0.4 and half the music volume. The Step after each change lets it
    // reach the channels before they are read.
    Click("SoundButton");
    Click("MusicButton");
    Step();
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
    Click("SoundButton");
    Click("MusicButton");
    Step();
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), musicFull * 0.5f);
}

// Every way of changing or erasing progress from the home screen asks first.
TEST_F(MenuHomeTest, ResetsHappenOnlyAfterAYes) {
    // Resetting the levels leaves the 950 coins as they are. Both full resets also put the coins
    // back to 200, the amount a new player starts with.
    struct Case {
        const char* name;
        const char* button;  // pressed on the settings panel; nullptr: MainMenuHomeScene.ResetData
        bool yes;
        int levelAfter;
        int coinsAfter;
    };
    const Case cases[] = {
        {"levels, no", "Settings/Panel/ResetLevels", false, 7, 950},
        {"levels, yes", "Settings/Panel/ResetLevels", true, 0, 950},
        {"everything, no", "Settings/Panel/ResetGame", false, 7, 950},
        {"everything, yes", "Settings/Panel/ResetGame", true, 0, 200},
        {"home's reset, no", nullptr, false, 7, 950},
        {"home's reset, yes", nullptr, true, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenHome();
        // Set anew in every row, after the scene has loaded, because an earlier yes has erased
        // them.
        GlobalValue::LevelPass(7);
        GlobalValue::SavedCoins(950);
        Click("SettingsButton");
        if (c.button)
            Click(c.button);
        else
            MainMenuHomeScene::Instance->ResetData();
        // One touch changes nothing: the question waits.
        EXPECT_TRUE(Shown("Confirm"));
        EXPECT_EQ(GlobalValue::LevelPass(), 7);
        EXPECT_EQ(GlobalValue::SavedCoins(), 950);
        // The question's wording is left open; it just must not be blank.
        EXPECT_FALSE(Find("Confirm/Panel/Question").GetComponent<Text>()->text.empty());
        Click(c.yes ? "Confirm/Panel/Yes" : "Confirm/Panel/No");
        EXPECT_FALSE(Shown("Confirm"));
        EXPECT_EQ(GlobalValue::LevelPass(), c.levelAfter);
        EXPECT_EQ(GlobalValue::SavedCoins(), c.coinsAfter);
        // A second yes after the answer does nothing more.
        GlobalValue::LevelPass(3);
        // Reaches the closed dialog directly. If it still held the action after either answer,
        // this call would take the level from 3 to 0.
        Find("Confirm").GetComponent<MenuConfirmDialog>()->Yes();
        EXPECT_EQ(GlobalValue::LevelPass(), 3);
        // A load started by the answer must finish here, or it could replace the scene that the
        // next row opens.
        engine().scenes().WaitForBackgroundLoads();
        Step(2);
    }
}

// Records links instead of opening a browser.
class RecordingPlatform final : public Platform {
public:
    std::vector<std::string> opened;

protected:
    // Refused links never get this far, so the list holds just those that passed the platform's
    // check. Returning true reports the browser as started.
    bool LaunchBrowser(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

TEST(MenuLinksTest, OnlyWebLinksOpen) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {{"https://www.example.org/parapet", true},
                          {"http://example.org/", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"", false},
                          {"https://example.org/a b", false}};
    Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        auto platform = std::make_unique<RecordingPlatform>();
        // Kept before the move, because the config and then the engine take ownership of the
        // platform. The pointer is valid as long as this row's engine lives.
        RecordingPlatform* recorder = platform.get();
        config.platform = std::move(platform);
        config.audio = std::make_unique<NullAudioBackend>();
        auto engine = std::make_unique<Engine>(std::move(config));
        // Must come before the scene loads, since scene files name their components by type and
        // the engine has to know the game's types by then.
        RegisterGameComponents(engine->components());
        ASSERT_TRUE(engine->scenes().LoadNow("Menu"));
        engine->Step(1);
        // Overwrites the links after loading, so the scene's own addresses play no part in the
        // result.
        MainMenuHomeScene::Instance->facebookLink = c.link;
        MainMenuHomeScene::Instance->twitterLink = c.link;
        MainMenuHomeScene::Instance->Facebook();
        MainMenuHomeScene::Instance->Twitter();
        // Both buttons carry the same link, so an accepted one is recorded twice and a refused one
        // not at all.
        EXPECT_EQ(recorder->opened.size(), c.opens ? 2u : 0u);
    }
    // There is no fixture here to clean up, so the static values and the log setting are put back
    // by hand.
    GlobalValue::ResetRunValues();
    Log::SetStderrEnabled(true);
}

class MenuDeveloperTest : public MenuHomeTest {
protected:
    MenuDeveloperTest() : MenuHomeTest(Options{.developer = true}) {}
};

// The developer-only objects (the world map's unlock-all) are there only with --dev.
TEST_F(MenuHomeTest, DeveloperOnlyObjectsAreHiddenInAPlayersGame) {
    // The check follows the load with no Step in between, so the object has to be off before the
    // game's first frame and not flash up.
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Home", "components": [
        {"type": "MainMenuHomeScene", "developerOnly": [{"ref": "Unlock"}]}]},
        {"name": "Unlock"}]})"));
    EXPECT_FALSE(GameObject::Find("Unlock"));
}

// The same scene as in the test before, with just the option changed, so the hiding cannot come
// from the scene data.
TEST_F(MenuDeveloperTest, DeveloperOnlyObjectsShowWithTheDeveloperOption) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Home", "components": [
        {"type": "MainMenuHomeScene", "developerOnly": [{"ref": "Unlock"}]}]},
        {"name": "Unlock"}]})"));
    EXPECT_TRUE(GameObject::Find("Unlock"));
}

// The splash waits its delay with the bar hidden, then loads the home screen.
TEST_F(MenuHomeTest, SplashShowsItsBarOnlyAfterTheDelayThenOpensTheHome) {
    ASSERT_TRUE(engine().scenes().LoadNow("Splash"));
    // The two waits stop at 1.9 s and 2.1 s, just before and just after the switch.
    // GameObject::Find passes over inactive objects, so a null result here means the bar is still
    // hidden.
    StepSeconds(1.9);
    EXPECT_EQ(scene().name(), "Splash");
    EXPECT_FALSE(GameObject::Find("Loading"));
    StepSeconds(0.2);
    EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(MenuHomeTest, LoadingBarAndPercentFollowTheLoadsProgress) {
    OpenHome();
    struct Case {
        float reported;
        float bar;
        const char* label;
    };
    for (const Case& c : {Case{0.0f, 0.0f, "0%"}, Case{0.45f, 0.5f, "50%"},
                          Case{0.9f, 1.0f, "100%"}, Case{1.0f, 1.0f, "100%"}}) {
        MainMenuHomeScene::Instance->ShowLoadProgress(c.reported);
        EXPECT_FLOAT_EQ(MainMenuHomeScene::Instance->slider.Get()->value(), c.bar);
        EXPECT_EQ(MainMenuHomeScene::Instance->progressText.Get()->text, c.label);
    }
}

// An enemy's status shows as an icon over it while the setting is on.
TEST_F(MenuHomeTest, StatusEffectsShowAnIconWhileTheSettingIsOn) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Grunt", "prefab": "enemies/EnemyGrunt",
        "position": [0, 0]}]})"));
    Step(2);
    std::vector<Enemy*> enemies;
    scene().FindObjectsOfType(enemies);
    std::vector<SettingsEffectIcon*> icons;
    scene().FindObjectsOfType(icons);
    // Exactly one of each, so that the first icon surely belongs to the first enemy in the loop
    // below.
    ASSERT_EQ(enemies.size(), 1u);
    ASSERT_EQ(icons.size(), 1u);
    // BURNING has no icon even with the setting on. The last two rows repeat effects that do have
    // one, to show that the setting alone hides it.
    struct Case {
        ENEMYEFFECT effect;
        bool setting;
        bool shown;
    };
    const Case cases[] = {{ENEMYEFFECT::NONE, true, false},    {ENEMYEFFECT::FREEZE, true, true},
                          {ENEMYEFFECT::POISON, true, true},   {ENEMYEFFECT::SHOKING, true, true},
                          {ENEMYEFFECT::BURNING, true, false}, {ENEMYEFFECT::FREEZE, false, false},
                          {ENEMYEFFECT::POISON, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        SettingsValues::StatusIcons(c.setting);
        // The effect is written straight to the enemy, without an attack. The icon catches up
        // during the Step that follows.
        enemies.front()->enemyEffect = c.effect;
        Step();
        const SpriteRenderer* icon = icons.front()->icon.Get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->enabled(), c.shown);
        if (c.shown) {
            // Within this branch the last choice can only mean SHOKING, as the rows for NONE and
            // BURNING expect no icon.
            const auto& expected = c.effect == ENEMYEFFECT::FREEZE   ? icons.front()->frozenIcon
                                   : c.effect == ENEMYEFFECT::POISON ? icons.front()->poisonedIcon
                                                                     : icons.front()->shockedIcon;
            EXPECT_EQ(icon->sprite, expected);
            EXPECT_NE(expected, nullptr);
        }
    }
}

// Two starts of the program on one save file: what the settings panel set is there in the
// second, and put into effect there.
TEST(MenuSettingsTest, SettingsAreKeptAcrossARestart) {
    Log::SetStderrEnabled(false);
    // The process id keeps parallel test runs from sharing a save file, and a folder left over
    // under the same id is removed first.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("parapet-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "save.db").string();
    // Static values survive the first engine, so they are reset before the second is built.
    // Whatever the second start shows must then come from the save file and not from memory.
    const auto start = [&] {
        GlobalValue::ResetRunValues();
        Text::textScale = 1.0f;
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        config.store = SqliteKeyValueStore::Open(path);
        config.audio = std::make_unique<NullAudioBackend>();
        auto engine = std::make_unique<Engine>(std::move(config));
        RegisterGameComponents(engine->components());
        EXPECT_TRUE(engine->scenes().LoadNow("Menu"));
        engine->Step(2);
        return engine;
    };
    {
        // The inner scope destroys the first engine, and the store it owns, before the second one
        // opens the same file.
        auto engine = start();
        std::vector<SettingsPanel*> panels;
        // The second argument includes inactive objects, which is needed because the settings
        // panel is opened only further down.
        SceneManager::GetActiveScene().FindObjectsOfType(panels, true);
        ASSERT_EQ(panels.size(), 1u);
        SettingsPanel& panel = *panels.front();
        MainMenuHomeScene::Instance->Setting(true);
        engine->Step(1);
        panel.soundVolumeSlider.Get()->SetValue(0.3f);
        panel.musicVolumeSlider.Get()->SetValue(0.6f);
        engine->Step(1);
        panel.SetLanguage(SettingsValues::kLanguageChinese);
        panel.SetTextSize(150);
        panel.SetTextSize(175);  // refused
        // A switch, not a setter: icons are on by default, so one call turns them off. TurnMusic
        // below works the same way.
        panel.TurnStatusIcons();
        MainMenuHomeScene::Instance->TurnMusic();
    }
    auto engine = start();
    EXPECT_FLOAT_EQ(SettingsValues::SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(SettingsValues::MusicVolume(), 0.6f);
    EXPECT_EQ(SettingsValues::TextSize(), 150);
    // The size is saved as a percentage and applied as a factor, so 150 becomes 1.5. The later 175
    // was refused and left no trace.
    EXPECT_FLOAT_EQ(Text::textScale, 1.5f);
    EXPECT_FALSE(SettingsValues::StatusIcons());
    EXPECT_FALSE(GlobalValue::isMusic);
    ASSERT_NE(LocalizationManager::Instance, nullptr);
    EXPECT_EQ(LocalizationManager::Instance->currentLanguage, "chinese");
    EXPECT_EQ(LocalizationManager::getLocalizedString("Play"), "开始游戏");
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.3f);
    // The music switch was saved as off, so the channel is silent although the saved volume is
    // still 0.6.
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
    // The engine holds the save file open, so it has to go before the folder is removed.
    engine.reset();
    GlobalValue::ResetRunValues();
    Text::textScale = 1.0f;
    std::filesystem::remove_all(folder);
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace parapet
