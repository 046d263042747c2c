/*
 * Checks the battle HUD and the speed button on a small scene written as JSON, stepping frames of
 * 1/60 s and reading the bars, labels and markers back. The fixture loads the scene and runs one
 * frame, and each test then calls the HUD or button directly, or changes global state, and steps
 * again to see it on screen. Time scale, run values and preferences are shared outside the scene,
 * so the order of setting, stepping and restoring them matters. A counting store stands in for the
 * save in one test, to show that an unchanged coin count costs no reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/IncreaseGameSpeed.h"
#include "game/ui/battle/UI_UI.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A HUD and a speed button with just what they need.
constexpr const char* kHud = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "currentExp": 120}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "UI_UI",
      "healthSlider": {"ref": "Canvas/HUD/Health"}, "health": {"ref": "Canvas/HUD/HealthText"},
      "enemyWavePercentSlider": {"ref": "Canvas/HUD/Wave"}, "coinTxt": {"ref": "Canvas/HUD/Coins"},
      "expTxt": {"ref": "Canvas/HUD/Exp"}, "levelName": {"ref": "Canvas/HUD/Level"}}],
     "children": [
      {"name": "Health", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
      {"name": "HealthText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Wave", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
      {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Exp", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "IncreaseGameSpeed",
      "blinkingObj": {"ref": "Canvas/Speed/Blink"}, "speedTxt": {"ref": "Canvas/Speed/Label"},
      "helperObj": {"ref": "Canvas/Speed/Hint"}}], "children": [
      {"name": "Blink", "components": [{"type": "RectTransform"}]},
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Hint", "components": [{"type": "RectTransform"}]}]}]}]})";

class BattleHudTest : public test::EngineFixture {
protected:
    UI_UI* hud = nullptr;
    IncreaseGameSpeed* speed = nullptr;
    // The run values are global and outlive a scene, so they are reset before loading. The one
    // step gives the components their first frame before a test uses them.
    BattleHudTest() {
        GlobalValue::ResetRunValues();
        EXPECT_TRUE(LoadScene(kHud));
        hud = scene().FindObjectOfType<UI_UI>();
        speed = scene().FindObjectOfType<IncreaseGameSpeed>();
        Step();
    }
    Slider& Bar(const char* name) { return *Find(name)->GetComponent<Slider>(); }
    std::string Label(const char* name) { return Find(name)->GetComponent<Text>()->text; }
    // Looks under HUD first and then under Speed, so a name must be unique across both. Bar and
    // Label dereference the result, so they need a name that exists in the scene and carries the
    // right component.
    GameObject* Find(const char* name) {
        for (Transform* t : {&scene().Find("Canvas")->transform()}) {
            if (Transform* f = t->Find(std::string("HUD/") + name)) return &f->gameObject();
            if (Transform* f = t->Find(std::string("Speed/") + name)) return &f->gameObject();
        }
        return nullptr;
    }
};

TEST_F(BattleHudTest, BarsGlideInGameTime) {
    // Sets the target to 500/1000 = 0.5; the slider itself moves only as frames pass.
    hud->UpdateHealthbar(500, 1000);
    struct Case {
        float timeScale;
        int frames;
        float expected;  // after the frames
    };
    // Each frame covers lerpSpeed x dt of the remaining gap.
    const float perFrame = 1.0f / 60.0f;
    // Each frame leaves 59/60 of the gap, so 60 frames shrink the gap of 0.5 to about 0.182 and
    // the bar stands near 0.682.
    const float after60 = 0.5f + 0.5f * std::pow(1.0f - perFrame, 60.0f);
    // At time scale 0 the bar must not move at all, which shows that it follows game time and not
    // real time.
    for (Case c : {Case{0.0f, 60, 1.0f}, Case{1.0f, 60, after60}}) {
        Bar("Health").SetValue(1.0f);
        Time::SetTimeScale(c.timeScale);
        Step(c.frames);
        EXPECT_NEAR(Bar("Health").value(), c.expected, 1e-4f) << "x" << c.timeScale;
    }
    Time::SetTimeScale(2.0f);
    Bar("Health").SetValue(1.0f);
    Step(30);  // 0.5 s real at x2 = 1 s of game time, in steps of 2/60
    // Thirty larger steps leave about 0.681 where sixty small ones left 0.682. The tolerance of
    // 1e-4 is tight enough to tell the two apart.
    EXPECT_NEAR(Bar("Health").value(), 0.5f + 0.5f * std::pow(1.0f - 2 * perFrame, 30.0f), 1e-4f);
}

TEST_F(BattleHudTest, HealthTextAndWaveFraction) {
    struct Case {
        float current, max;
        const char* text;
        float target;
    };
    // The text cuts towards zero, so 950.7 reads 950 and -12.9 reads -12, not -13. Only the bar's
    // target is held between 0 and 1: 2000 of 1400 still reads 2000/1400 but fills the bar just to
    // 1.
    for (Case c : {Case{950.7f, 1400, "950/1400", 950.7f / 1400}, Case{-12.9f, 1400, "-12/1400", 0},
                   Case{2000, 1400, "2000/1400", 1}}) {
        hud->UpdateHealthbar(c.current, c.max);
        EXPECT_EQ(Label("HealthText"), c.text);
        EXPECT_NEAR(hud->healthTarget(), c.target, 1e-6f);
    }
    hud->UpdateEnemyWavePercent(3, 12);
    EXPECT_FLOAT_EQ(hud->enemyWaveTarget(), 0.25f);
    // 20/12 is about 1.67 and is held at 1, as the health target is.
    hud->UpdateEnemyWavePercent(20, 12);
    EXPECT_FLOAT_EQ(hud->enemyWaveTarget(), 1.0f);
}

TEST_F(BattleHudTest, LabelsShowCoinsExperienceAndLevel) {
    GlobalValue::SavedCoins(345);
    // Written straight into the field, with no call to the HUD: the label has to pick it up in the
    // next frame.
    GameManager::Instance->currentExp = 77;
    Step();
    EXPECT_EQ(Label("Coins"), "345");
    EXPECT_EQ(Label("Exp"), "77");
    EXPECT_NE(Label("Level").find(" 1"), std::string::npos);
}

// Counts the reads that reach the save; everything else goes to a store in memory.
class CountingStore final : public KeyValueStore {
public:
    // Each getter counts before passing the call on, HasKey included, so a check for the key's
    // presence is a read too.
    int GetInt(std::string_view key, int defaultValue) const override {
        ++reads;
        return inner.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        ++reads;
        return inner.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        ++reads;
        return inner.GetString(key, defaultValue);
    }
    // Writes and deletions call Changed() before passing on and are not counted. The coin test
    // relies on a write being noticed without the store being read every frame.
    void SetInt(std::string_view key, int value) override {
        Changed();
        inner.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Changed();
        inner.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Changed();
        inner.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override {
        ++reads;
        return inner.HasKey(key);
    }
    void DeleteKey(std::string_view key) override {
        Changed();
        inner.DeleteKey(key);
    }
    void DeleteAll() override {
        Changed();
        inner.DeleteAll();
    }

    // Mutable because the getters are const. A test sets it back to 0 to count from that point.
    mutable int reads = 0;

private:
    MemoryKeyValueStore inner;
};

TEST_F(BattleHudTest, CoinsAreReadFromTheSaveOnlyWhenItChanges) {
    CountingStore store;
    store.SetInt("Coins", 10);
    // The store is a local of this test, so PlayerPrefs must be pointed elsewhere before the test
    // returns.
    PlayerPrefs::SetStore(&store);
    Step();
    EXPECT_EQ(Label("Coins"), "10");  // another store: read again at once
    store.reads = 0;
    // Two seconds of frames without a write must not reach the store even once, for coins or any
    // other key.
    Step(120);
    EXPECT_EQ(store.reads, 0);

    GlobalValue::SavedCoins(11);  // a kill reward
    Step();
    EXPECT_EQ(Label("Coins"), "11");
    store.reads = 0;
    Step(60);
    EXPECT_EQ(store.reads, 0);
    // Puts the fixture's store back before the local one is destroyed. The switch alone must
    // refresh the label, from 11 to the 200 that holds there.
    PlayerPrefs::SetStore(&engine().store());
    Step();
    EXPECT_EQ(Label("Coins"), "200");
}

TEST_F(BattleHudTest, SpeedButtonTwiceReturnsToNormalWithTheMarkerShown) {
    speed->ChangeSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    EXPECT_NE(Label("Label").find("x2"), std::string::npos);
    Step(30);  // 1 s of game time: the marker has blinked off and on
    // The same call switches both ways: from 1 to the raised speed, and from there back to 1.
    speed->ChangeSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NE(Label("Label").find("x1"), std::string::npos);
    Step(120);
    EXPECT_TRUE(Find("Blink")->activeSelf());  // left shown, not blinking
    // The raised speed is read at the press, so a new value shows in the label at once, without a
    // step.
    speed->timeSpeedUp = 1.5f;
    speed->ChangeSpeed();
    EXPECT_NE(Label("Label").find("x1.5"), std::string::npos);
}

TEST_F(BattleHudTest, HintShowsAfterTenSecondsUntilTheButtonIsUsed) {
    EXPECT_FALSE(Find("Hint")->activeSelf());
    // 9.9 s plus the constructor's one frame is about 9.92 s, just short of ten; the 0.2 s that
    // follow carry it past.
    StepSeconds(9.9);
    EXPECT_FALSE(Find("Hint")->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(Find("Hint")->activeSelf());
    speed->ChangeSpeed();
    EXPECT_FALSE(Find("Hint")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IncreaseGameSpeedDontShowAgain"), 1);
    // A later battle never shows it again.
    Time::SetTimeScale(1.0f);
    // The flag is kept in PlayerPrefs and not in the scene, so it outlives this load, and 11 s go
    // by without the hint.
    EXPECT_TRUE(LoadScene(kHud));
    StepSeconds(11);
    EXPECT_FALSE(Find("Hint")->activeSelf());
}

}  // namespace
}  // namespace parapet
