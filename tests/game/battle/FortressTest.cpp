/*
 * Loads a small battle scene from JSON and checks how the fortress gets its health, picks its
 * picture, shows damage and shakes. Load stores the saved upgrades first and then builds the
 * scene, since the fortress takes its stage from them. Hit delivers plain damage, and the tests
 * then step the engine to follow the floating text and the shake over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/FloatingText.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A fortress with three stages of four pictures, the pool of floating texts and the menus.
constexpr const char* kBattle = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Pool", "components": [{"type": "SpawnSystemHelper",
    "objectsToPreload": [{"prefab": "FloatingText"}], "objectsToPreloadTimes": [4]}]},
  {"name": "Texts", "components": [{"type": "FloatingTextManager",
    "FloatingText": {"prefab": "FloatingText"}}]},
  {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "MenuManager"}]},
  {"name": "Fortress", "position": [-5, -1], "components": [
    {"type": "SpriteRenderer"},
    {"type": "TheFortrest", "fortrestSprite": {"ref": "Fortress"}, "shakeX": true,
     "fortrestLevels": [
      {"maxHealth": 500, "stateFortrestSprites": ["wall_0", "wall_1", "wall_2", "wall_3"]},
      {"maxHealth": 800, "stateFortrestSprites": ["wall_0", "wall_1", "wall_2", "wall_3"]},
      {"maxHealth": 1000, "stateFortrestSprites": ["wall_0", "wall_1", "wall_2", "wall_3"]}]}]}
]})";

class FortressTest : public test::EngineFixture {
protected:
    TheFortrest* fortress = nullptr;
    void Load(int upgrades, float extra) {
        // Both values must be stored before the scene loads. Set later, they would come too late
        // for the health worked out at start.
        GlobalValue::UpgradeStrongWall(upgrades);
        GlobalValue::StrongWallExtra(extra);
        // An ASSERT in a helper leaves only the helper; the calling test goes on even when loading
        // failed.
        ASSERT_TRUE(LoadScene(kBattle));
        fortress = scene().FindObjectOfType<TheFortrest>();
        ASSERT_NE(fortress, nullptr);
        Step();
    }
    void Hit(float damage) {
        fortress->TakeDamage(damage, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
    }
    // Texts waiting in the pool must not turn up here: the damage test expects an empty list once
    // its text has been handed back.
    std::vector<std::string> ShownTexts() {
        std::vector<FloatingText*> texts;
        scene().FindObjectsOfType(texts);
        std::vector<std::string> out;
        for (FloatingText* t : texts) out.push_back(t->floatingText->text);
        return out;
    }
};

TEST_F(FortressTest, StageComesFromTheSavedUpgradesAndTheBonusRaisesIt) {
    struct Case {
        int upgrades;
        float extra;
        float health;
    };
    // Upgrades index the stages, and 7 is held to the last of the three. The bonus is a fraction
    // on top: 1000 * (1 + 0.4) = 1400.
    for (Case c : {Case{0, 0, 500}, Case{1, 0, 800}, Case{7, 0, 1000}, Case{2, 0.4f, 1400}}) {
        Load(c.upgrades, c.extra);
        EXPECT_FLOAT_EQ(fortress->maxHealth, c.health) << c.upgrades;
        EXPECT_FLOAT_EQ(fortress->currentHealth, c.health);
        EXPECT_EQ(fortress->pictureIndex(), 0);
    }
}

TEST_F(FortressTest, PictureFollowsTheHealthBands) {
    Load(2, 0);  // 1000 health, four pictures: bands at 2/3 and 1/3
    struct Case {
        float healthAfter;
        int picture;
    };
    // The bounds are 666.67 and 333.33, so 667 and 666 fall on either side of the first, 334 and
    // 333 of the second. The last picture is kept for health of 0 or less, and 1 still shows
    // picture 2.
    for (Case c : {Case{999, 0}, Case{667, 0}, Case{666, 1}, Case{334, 1}, Case{333, 2}, Case{1, 2},
                   Case{0, 3}, Case{-50, 3}}) {
        // The damage is the difference to the health wanted, so the rows must run downwards.
        Hit(fortress->currentHealth - c.healthAfter);
        EXPECT_EQ(fortress->pictureIndex(), c.picture) << c.healthAfter;
    }
    EXPECT_EQ(GameManager::Instance->State, GameState::GameOver);
    auto* renderer = fortress->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->assetName(), "wall_3");
}

TEST_F(FortressTest, DamageFloatsUpAsAWholeNumber) {
    Load(2, 0);
    // The full 12.9 comes off the health, while the text cuts the fraction off: 12, not 13.
    Hit(12.9f);
    EXPECT_FLOAT_EQ(fortress->currentHealth, 1000 - 12.9f);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"12"}));
    StepSeconds(2);  // the text rises, fades and hands itself back
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(FortressTest, ANewHitRestartsTheShake) {
    Load(2, 0);
    // Read before the first hit. The second hit lands while the wall is displaced, and the wall
    // must still settle here, not where that hit found it.
    const float restX = fortress->transform().position().x;
    Hit(10);
    Step(10);
    Hit(10);
    StepSeconds(0.25);  // past the first shake's end, inside the second's
    EXPECT_NE(fortress->transform().position().x, restX);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(fortress->transform().position().x, restX);
    // Only shakeX is set in the scene, so the height must not change.
    EXPECT_FLOAT_EQ(fortress->transform().position().y, -1.0f);
}

// The archers stand on the wall: when it shakes they shake with it instead of hanging in the air
// beside it, and they are back in their places when it stops. Nothing else moves.
TEST_F(FortressTest, WhatStandsOnTheWallMovesWithIt) {
    std::string battle = kBattle;
    // Goes in just before the bracket that closes the object list, hence the leading comma in the
    // inserted text.
    battle.insert(battle.rfind("\n]}"), R"(,
      {"name": "Archer", "layer": "Player", "position": [-5.5, 2.4]},
      {"name": "Shooter", "layer": "Player", "position": [-4.3, 2.4]},
      {"name": "Passer", "layer": "Player", "position": [-1, -1]},
      {"name": "Enemy", "layer": "Enemy", "position": [-4, 2.4]})");
    // With the fortress at -5, -1 this box spans x from -6.2 to -3.8 and y from -1 to 3. Archer,
    // Shooter and Enemy are all inside it, so the Enemy is turned down for its layer, and Passer
    // for its place.
    battle.insert(battle.find(R"({"type": "TheFortrest")"),
                  R"({"type": "BoxCollider2D", "size": [2.4, 4.0], "offset": [0, 2.0]}, )");
    GlobalValue::UpgradeStrongWall(0);
    ASSERT_TRUE(LoadScene(battle));
    fortress = scene().FindObjectOfType<TheFortrest>();
    Step();
    GameObject* archer = scene().Find("Archer");
    GameObject* shooter = scene().Find("Shooter");
    GameObject* passer = scene().Find("Passer");
    GameObject* enemy = scene().Find("Enemy");
    EXPECT_TRUE(fortress->StandsOnTheWall(*archer));
    EXPECT_TRUE(fortress->StandsOnTheWall(*shooter));
    EXPECT_FALSE(fortress->StandsOnTheWall(*passer));  // on the ground beside it
    EXPECT_FALSE(fortress->StandsOnTheWall(*enemy));
    const auto x = [](GameObject* o) { return o->transform().position().x; };

    const float wallAt = x(fortress->gameObjectPtr());
    Hit(10);
    bool moved = false;
    // The 30 frames must outlast the shake, because the checks after the loop expect everything
    // back at rest.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const float wall = x(fortress->gameObjectPtr());
        moved = moved || wall != wallAt;
        // The starting distances are -5.5 + 5 = -0.5 and -4.3 + 5 = 0.7. Checking them after every
        // step shows that the wall and those on it move in the same frame.
        EXPECT_NEAR(x(archer) - wall, -0.5f, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(x(shooter) - wall, 0.7f, 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(x(passer), -1.0f);
        EXPECT_FLOAT_EQ(x(enemy), -4.0f);
    }
    // Without this the distances would also hold for a wall that never shook.
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(x(fortress->gameObjectPtr()), wallAt);
    EXPECT_FLOAT_EQ(x(archer), -5.5f);
    EXPECT_FLOAT_EQ(archer->transform().position().y, 2.4f);
}

}  // namespace
}  // namespace parapet
