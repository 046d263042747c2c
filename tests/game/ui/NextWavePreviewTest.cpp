// The next-wave preview and the enemies-left counter of the shipped battle interface, over a
// spawner with waves of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/enemies/Enemy.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/EnemiesLeftCounter.h"
#include "game/ui/battle/NextWavePreview.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Two kinds with portraits and one without; the second wave brings all three, the grunt in two
// groups.
constexpr const char* kBattle = R"({"objects": [
  {"name": "Localization", "prefab": "frontend/Localization"},
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Fortress", "components": [{"type": "TheFortrest",
    "fortrestLevels": [{"maxHealth": 1000}]}]},
  {"name": "Kinds", "children": [
    {"name": "EnemyGrunt", "active": false, "components": [{"type": "SmartEnemyGrounded"}]},
    {"name": "EnemyRunner", "active": false},
    {"name": "EnemyNewcomer", "active": false}]},
  {"name": "Spawner", "components": [{"type": "LevelEnemyManager", "EnemyWaves": [
    {"wait": 5, "enemySpawns": [
      {"wait": 0, "enemy": {"ref": "Kinds/EnemyGrunt"}, "numberEnemy": 2, "rate": 0.5}]},
    {"wait": 6, "enemySpawns": [
      {"wait": 0, "enemy": {"ref": "Kinds/EnemyRunner"}, "numberEnemy": 3, "rate": 0.5},
      {"wait": 1, "enemy": {"ref": "Kinds/EnemyGrunt"}, "numberEnemy": 1, "rate": 0.5},
      {"wait": 0, "enemy": {"ref": "Kinds/EnemyNewcomer"}, "numberEnemy": 4, "rate": 0.5},
      {"wait": 0, "enemy": {"ref": "Kinds/EnemyGrunt"}, "numberEnemy": 2, "rate": 0.5}]}]}]},
  {"name": "BattleUI", "prefab": "BattleUI"}]})";

class NextWavePreviewTest : public test::EngineFixture {
protected:
    NextWavePreviewTest() {
        GlobalValue::ResetRunValues();
        EXPECT_TRUE(LoadScene(kBattle));
        for (int frame = 0; frame < 120 && GameManager::Instance->State != GameState::Playing;
             ++frame)
            Step();
        EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
        Step();  // the HUD, shown as the battle starts, starts too
        spawner = LevelEnemyManager::Instance;
        preview = scene().FindObjectOfType<NextWavePreview>();
        counter = scene().FindObjectOfType<EnemiesLeftCounter>();
    }
    ~NextWavePreviewTest() override { GlobalValue::ResetRunValues(); }

    // Steps until the game clock is `seconds` away from the current wave's start (negative:
    // before it).
    void StepTo(int waveIndex, float seconds) {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (spawner->currentWave() == waveIndex &&
                Time::time() >= spawner->currentWaveStartTime() + seconds)
                return;
            Step();
        }
        FAIL() << "wave " << waveIndex << " never came";
    }
    bool PlateShown() const { return preview->plate && preview->plate->gameObject().activeSelf(); }
    struct Slot {
        std::shared_ptr<Sprite> portrait;
        std::string name, count;
    };
    std::vector<Slot> ShownSlots() const {
        std::vector<Slot> out;
        for (const PreviewSlot& s : preview->slots)
            if (s.root->activeSelf())
                out.push_back({s.portrait->sprite, s.name->text, s.count->text});
        return out;
    }
    std::shared_ptr<Sprite> Picture(const char* name) {
        return engine().assets().Load<Sprite>(name);
    }

    LevelEnemyManager* spawner = nullptr;
    NextWavePreview* preview = nullptr;
    EnemiesLeftCounter* counter = nullptr;
};

TEST_F(NextWavePreviewTest, ShowsEachWavesKindsAndCountsBeforeItAndHidesWhenItBegins) {
    ASSERT_NE(preview, nullptr);
    const auto grunt = Picture("hud_portrait_grunt");
    const auto runner = Picture("hud_portrait_runner");
    ASSERT_TRUE(grunt && runner);
    struct Expected {
        int wave;
        std::string title;
        std::vector<Slot> slots;
    };
    const Expected waves[] = {
        {0, "Wave 1/2 incoming!", {{grunt, "", "\u00d72"}}},
        // In the order the kinds first come; the grunt's groups add up; the newcomer has no
        // portrait, so the generic one shows with its name.
        {1,
         "Wave 2/2 incoming!",
         {{runner, "", "\u00d73"},
          {grunt, "", "\u00d73"},
          {preview->unknownPortrait, "Newcomer", "\u00d74"}}},
    };
    for (const Expected& w : waves) {
        SCOPED_TRACE(w.wave);
        StepTo(w.wave, -preview->leadTime - 0.1f);
        EXPECT_FALSE(PlateShown()) << "too early";
        StepTo(w.wave, -preview->leadTime + 0.1f);
        ASSERT_TRUE(PlateShown());
        EXPECT_EQ(preview->shownWave(), w.wave);
        EXPECT_EQ(preview->title->text, w.title);
        const std::vector<Slot> slots = ShownSlots();
        ASSERT_EQ(slots.size(), w.slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].portrait, w.slots[i].portrait) << i;
            EXPECT_EQ(slots[i].name, w.slots[i].name) << i;
            EXPECT_EQ(slots[i].count, w.slots[i].count) << i;
        }
        StepTo(w.wave, -0.05f);
        EXPECT_TRUE(PlateShown()) << "until the wave begins";
        // It slides away as the wave begins, and is gone once it has.
        StepTo(w.wave, 0.0f);
        EXPECT_EQ(preview->shownWave(), NextWavePreview::kNoWave);
        StepTo(w.wave, preview->slideTime + 0.05f);
        EXPECT_FALSE(PlateShown());
    }
}

TEST_F(NextWavePreviewTest, TheCounterCountsTheEnemiesStillToComeOrStanding) {
    ASSERT_NE(counter, nullptr);
    Text& label = *counter->label;
    EXPECT_EQ(label.text, "Enemies left: <color=#ffeb04>12</color>");
    // Coming in changes nothing: they are still to beat.
    StepTo(0, 1.0f);
    ASSERT_EQ(spawner->spawnedCount(), 2);
    Step();
    EXPECT_EQ(counter->shownCount(), 12);
    // Each one beaten counts down, written into the room the label keeps: one that dies at
    // once, though it stays on the field while it falls, and one taken away.
    const char* room = label.text.data();
    const std::vector<Ref<GameObject>>& spawned = spawner->spawnedEnemies();
    Enemy* dying = spawned[0]->GetComponent<Enemy>();
    ASSERT_NE(dying, nullptr);
    dying->SetEnemyState(ENEMYSTATE::DEATH);
    Step();
    EXPECT_TRUE(spawned[0]->activeInHierarchy());
    EXPECT_EQ(label.text, "Enemies left: <color=#ffeb04>11</color>");
    Object::Destroy(spawned[1].Get());
    Step(2);
    EXPECT_EQ(label.text, "Enemies left: <color=#ffeb04>10</color>");
    EXPECT_EQ(label.text.data(), room);
}

// Every enemy template the levels may name has its own portrait in the shipped interface.
TEST_F(NextWavePreviewTest, EveryEnemyKindHasItsPortrait) {
    ASSERT_NE(preview, nullptr);
    int kinds = 0;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(ContentRoot()) / "prefabs/enemies")) {
        if (file.path().extension() != ".json") continue;
        const GameObject* kind =
            engine().assets().LoadTemplate("enemies/" + file.path().stem().string());
        ASSERT_NE(kind, nullptr) << file.path();
        ++kinds;
        bool found = false;
        for (const EnemyPortrait& p : preview->portraits)
            found |= p.kind == kind->name() && p.sprite;
        EXPECT_TRUE(found) << kind->name() << " has no portrait: run tools/make_battle_ui.py";
    }
    EXPECT_GT(kinds, 0);
}

}  // namespace
}  // namespace parapet
