#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/IInterstitialAds.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/ILevelCatalogue.h"
#include "game/battle/IListener.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Writes each event it hears as "<name>:<event>".
class EarListener : public Component, public IListener {
public:
    // Static because the engine creates the listeners from their type alone, with no argument to
    // carry the list. It must be set before the first event, as Note writes through it unchecked.
    static inline std::vector<std::string>* heard = nullptr;
    bool registerWhenEnabled = false;
    void OnEnable() override {
        if (registerWhenEnabled && GameManager::Instance) GameManager::Instance->AddListener(this);
    }
    void Note(const char* e) { heard->push_back(gameObject().name() + ":" + e); }
    void IPlay() override { Note("IPlay"); }
    void ISuccess() override { Note("ISuccess"); }
    void IPause() override { Note("IPause"); }
    void IUnPause() override { Note("IUnPause"); }
    void IGameOver() override { Note("IGameOver"); }
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}
};

struct CatalogueStandIn : ILevelCatalogue {
    int exp = 0;
    int GetCurrentLevelExp() override { return exp; }
};

struct AdsStandIn : IInterstitialAds {
    int shown = 0;
    void ShowInterstitial() override { ++shown; }
};

// A battle scene with just its manager and the sound.
constexpr const char* kBattle = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "musicsGame": "click"}]}]})";

// gm is a plain pointer to the manager of the scene loaded in the constructor. A test that loads a
// scene again has to fetch GameManager::Instance again.
class GameManagerTest : public test::EngineFixture {
protected:
    std::vector<std::string> heard;
    GameManager* gm = nullptr;
    AdsStandIn ads;

    explicit GameManagerTest(Options options = {}) : EngineFixture(options) {
        EarListener::heard = &heard;
        GlobalValue::ResetRunValues();
        IInterstitialAds::Instance = &ads;
        EXPECT_TRUE(LoadScene(kBattle));
        gm = GameManager::Instance;
    }
    ~GameManagerTest() override {
        IInterstitialAds::Instance = nullptr;
        ILevelCatalogue::Instance = nullptr;
    }
    // The object is switched off while the component is added, so OnEnable does not run before the
    // flag is stored. Switching it on then runs OnEnable with the flag in place.
    EarListener* AddEar(const char* name, bool registers = false) {
        GameObject* go = scene().CreateGameObject(name);
        go->SetActive(false);
        auto* ear = go->AddComponent<EarListener>();
        ear->registerWhenEnabled = registers;
        go->SetActive(true);
        return ear;
    }
    bool MusicMuted() const { return SoundManager::Instance->musicAudio->mute(); }
};

// Nobody registers A, yet it hears IPlay: StartGame gathers the scene's listeners itself and puts
// them behind those already listed. Unit is then listed twice, once from OnEnable and once from
// the gathering, which gives Unit, A, Unit. Victory goes through the same list in the same order.
TEST_F(GameManagerTest, StartGameBroadcastsInOrderAndCountsSelfRegisteredUnitsTwice) {
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->State, GameState::Menu);
    AddEar("A");
    AddEar("Unit", /*registers=*/true);
    EXPECT_EQ(gm->listeners.size(), 1u);
    gm->StartGame();
    EXPECT_EQ(gm->State, GameState::Playing);
    EXPECT_EQ(heard, (std::vector<std::string>{"Unit:IPlay", "A:IPlay", "Unit:IPlay"}));
    heard.clear();
    gm->Victory();
    EXPECT_EQ(heard, (std::vector<std::string>{"Unit:ISuccess", "A:ISuccess", "Unit:ISuccess"}));
}

// Leaves the battle's listeners when it hears the victory, as a dying unit does.
class LeavingListener : public EarListener {
public:
    void ISuccess() override {
        Note("ISuccess");
        GameManager::Instance->RemoveListener(this);
    }
};

// Removing an entry while walking the list by index could skip a neighbour: with Leaver gone from
// place 1, B moves from 2 to 1 and the walk goes on at 2 with C. Expecting all four names rules
// that out.
TEST_F(GameManagerTest, AListenerLeavingDuringABroadcastCostsTheNextOneNothing) {
    for (const char* name : {"A", "Leaver", "B", "C"}) {
        GameObject* go = scene().CreateGameObject(name);
        IListener* l = std::string(name) == "Leaver" ? go->AddComponent<LeavingListener>()
                                                     : go->AddComponent<EarListener>();
        gm->AddListener(l);
    }
    gm->Victory();
    EXPECT_EQ(heard, (std::vector<std::string>{"A:ISuccess", "Leaver:ISuccess", "B:ISuccess",
                                               "C:ISuccess"}));
    ASSERT_EQ(gm->listeners.size(), 3u);
    heard.clear();
    gm->GameOver();  // after a victory the loss still broadcasts, to those left
    EXPECT_EQ(heard, (std::vector<std::string>{"A:IGameOver", "B:IGameOver", "C:IGameOver"}));
}

// The record kept is the higher of the level reached and the level played: 5 and 3 stay at 5, 5
// and 6 give 6, 0 and 1 give 1. The stars go to the level played in each case.
TEST_F(GameManagerTest, VictoryHappensOnceAndRecordsTheHighestLevel) {
    struct Case {
        int reached, playing, expected;
    };
    for (Case c : {Case{5, 3, 5}, Case{5, 6, 6}, Case{0, 1, 1}}) {
        // A manager takes its victory once, so each case needs a fresh one.
        ASSERT_TRUE(LoadScene(kBattle));
        gm = GameManager::Instance;
        ads.shown = 0;
        GlobalValue::LevelPass(c.reached);
        GlobalValue::levelPlaying = c.playing;
        gm->levelStarGot = 2;
        Time::SetTimeScale(2.0f);
        gm->Victory();
        EXPECT_EQ(GlobalValue::LevelPass(), c.expected);
        EXPECT_EQ(GlobalValue::LevelStar(c.playing), 2);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(MusicMuted());
        // The stored stars are wiped and the manager's count raised to 3, so a second save would
        // show as 3 where 0 is expected.
        GlobalValue::LevelStar(c.playing, 0);
        gm->levelStarGot = 3;
        gm->Victory();  // a second call changes nothing
        EXPECT_EQ(ads.shown, 1);
        EXPECT_EQ(GlobalValue::LevelStar(c.playing), 0);
    }
}

TEST_F(GameManagerTest, SecondGameOverOnlyResetsSpeedAndMusic) {
    AddEar("A");
    gm->StartGame();
    heard.clear();
    gm->GameOver();
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:IGameOver"}));
    // Undoes the muting and changes the speed, so the checks below can pass only through the
    // second call's work.
    SoundManager::Instance->PauseMusic(false);
    Time::SetTimeScale(3.0f);
    gm->GameOver();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(PlayerPrefs::HasKey("LevelReached"), false);  // nothing saved on a loss
}

TEST_F(GameManagerTest, PauseAndListenersComeAndGo) {
    EarListener* a = AddEar("A");
    gm->AddListener(a);
    gm->AddListener(a);
    EXPECT_EQ(gm->listeners.size(), 1u);
    gm->Gamepause();
    EXPECT_EQ(gm->State, GameState::Pause);
    gm->UnPause();
    EXPECT_EQ(gm->State, GameState::Playing);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:IPause", "A:IUnPause"}));
    gm->RemoveListener(a);
    EXPECT_TRUE(gm->listeners.empty());
    // A destroyed listener is passed over.
    gm->AddListener(AddEar("Gone"));
    Object::Destroy(scene().Find("Gone"));
    Step();
    heard.clear();
    gm->Gamepause();
    EXPECT_TRUE(heard.empty());
}

// The manager asks the catalogue at the end of its first frame, so 9999 is still seen right after
// the load and 150 only after the Step. AddExp adds to that: 150 + 25 = 175.
TEST_F(GameManagerTest, ExperienceComesFromTheCatalogueAtTheEndOfTheFirstFrame) {
    EXPECT_EQ(gm->currentExp, 9999);
    Step();
    EXPECT_EQ(gm->currentExp, 9999);  // no catalogue: the default stays

    CatalogueStandIn catalogue;
    catalogue.exp = 150;
    ILevelCatalogue::Instance = &catalogue;
    ASSERT_TRUE(LoadScene(kBattle));
    gm = GameManager::Instance;
    EXPECT_EQ(gm->currentExp, 9999);
    Step();
    EXPECT_EQ(gm->currentExp, 150);
    gm->AddExp(25, nullptr);
    EXPECT_EQ(gm->currentExp, 175);
}

// Duplicates are not filtered: one object registered twice counts as 2, and one removal takes away
// a single entry.
TEST_F(GameManagerTest, EnemyRegistryCounts) {
    GameObject* e = scene().CreateGameObject("E");
    gm->RigisterEnemy(e);
    gm->RigisterEnemy(e);
    EXPECT_EQ(gm->EnemyAlive(), 2);
    gm->RemoveEnemy(e);
    EXPECT_EQ(gm->EnemyAlive(), 1);
}

class GameManagerShortcutsTest : public GameManagerTest {
protected:
    explicit GameManagerShortcutsTest(bool developer = false)
        : GameManagerTest(Options{developer}) {}
    // All keys share one moment, a sixtieth of a second ahead, which the Step at the end reaches.
    // LeftControl is sent as keydown and so stays held until a keyup. The list must not be empty,
    // because the last character written, normally the comma after the last event, is overwritten
    // with the closing bracket.
    void Press(std::initializer_list<const char*> keys) {
        InputScript script;
        std::string events = R"({"events": [)";
        const double t = Time::unscaledTime() + 1.0 / 60.0;
        for (const char* k : keys)
            events += R"({"time": )" + std::to_string(t) + R"(, "type": ")" +
                      (std::string(k) == "LeftControl" ? "keydown" : "key") + R"(", "key": ")" + k +
                      "\"},";
        events.back() = ']';
        events += "}";
        ASSERT_TRUE(script.Load(events, "keys"));
        engine().input().SetScript(std::move(script));
        Step();
    }
};

TEST_F(GameManagerShortcutsTest, ShortcutsNeedTheDeveloperOption) {
    GlobalValue::SavedCoins(5);
    Ref<GameObject> first(&gm->gameObject());
    Press({"LeftControl", "R"});
    Step();
    EXPECT_TRUE(first);  // not a developer run: nothing happens
    EXPECT_EQ(GlobalValue::SavedCoins(), 5);
}

class DeveloperShortcutsTest : public GameManagerShortcutsTest {
protected:
    // Reloading needs a scene file: the shipped battle.
    DeveloperShortcutsTest() : GameManagerShortcutsTest(true) {
        // gm is not fetched again here, so the test below goes through GameManager::Instance.
        EXPECT_TRUE(engine().scenes().LoadNow("Playing"));
    }
};

TEST_F(DeveloperShortcutsTest, EachShortcutReloadsAndErasesAsItSays) {
    struct Case {
        std::initializer_list<const char*> keys;
        bool erases;
        int levelPass;
        uint64_t loads;
    };
    ASSERT_NE(GameMode::Instance, nullptr);
    for (const Case& c : {Case{{"R"}, false, 2, 1}, Case{{"LeftControl", "R"}, true, 0, 2},
                          Case{{"LeftControl", "U"}, true, 9999, 2}}) {
        GlobalValue::SavedCoins(5);
        GlobalValue::LevelPass(2);
        Ref<GameObject> before(&GameManager::Instance->gameObject());
        const uint64_t loads = engine().scenes().LoadRequests();
        Press(c.keys);
        Step();
        // R held with Control is not also the plain R: one load from this manager, and one from
        // the settings object's own Control shortcuts.
        EXPECT_EQ(engine().scenes().LoadRequests(), loads + c.loads) << *c.keys.begin();
        EXPECT_FALSE(before) << *c.keys.begin();  // the scene was loaded again
        // R and Control+R reload the battle last; Control+U of the kept settings object goes
        // back to the build's first scene.
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.levelPass == 9999 ? 0 : 2)
            << *(c.keys.end() - 1);
        if (!GameManager::Instance) {
            ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        }
        EXPECT_EQ(GlobalValue::SavedCoins(), c.erases ? 200 : 5);
        EXPECT_EQ(GlobalValue::LevelPass(), c.levelPass);
        // Control would otherwise stay held into the next case and change which shortcut its key
        // means. Time 0 is already past, so the release arrives with the next Step.
        InputScript release;
        ASSERT_TRUE(release.Load(
            R"({"events": [{"time": 0, "type": "keyup", "key": "LeftControl"}]})", "up"));
        engine().input().SetScript(std::move(release));
        Step();
    }
}

}  // namespace
}  // namespace parapet
