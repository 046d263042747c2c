#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/effects/AffectZone.h"
#include "game/effects/AffectZoneButton.h"
#include "game/effects/AffectZoneManager.h"
#include "game/enemies/Enemy.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

std::shared_ptr<AudioClip> Sound(const char* name) {
    return std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0));
}

// A battlefield seen by a main camera, with two candidate zones (3 x 3 around x = 0 and x = 5),
// the zone manager, the three power buttons and enemies placed by the test. Each strike plays
// its power's sound, so the sounds count the strikes.
class AreaEffectsTest : public test::EngineFixture {
protected:
    AreaEffectsTest() {
        Create("Sound")->AddComponent<SoundManager>();
        GameObject* cam = Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3.8f;
        manager = Create("Zones")->AddComponent<AffectZoneManager>();
        for (float x : {0.0f, 5.0f}) zones.push_back(MakeZone(x));
        for (AffectZoneType type :
             {AffectZoneType::Lighting, AffectZoneType::Frozen, AffectZoneType::Poison})
            buttons.push_back(MakeButton(type));
    }

    AffectZone* MakeZone(float x) {
        GameObject* go = Create("Zone");
        go->transform().SetPosition({x, 0, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({3, 3});
        box->SetIsTrigger(true);
        auto* zone = go->AddComponent<AffectZone>();
        zone->lightingSound = Sound("strike");
        zone->forzenSound = Sound("freeze");
        zone->poisonSound = Sound("poison");
        manager->affectZoneList.emplace_back(zone);
        return zone;
    }
    AffectZoneButton* MakeButton(AffectZoneType type) {
        GameObject* go = Create("Power");
        go->AddComponent<Button>();
        go->AddComponent<CanvasGroup>();
        auto* fill = go->AddComponent<Image>();
        fill->type = Image::Type::Filled;
        auto* button = go->AddComponent<AffectZoneButton>();
        button->affectType = type;
        button->timerTxt = Create("Timer")->AddComponent<Text>();
        return button;
    }
    Enemy* MakeEnemy(float x, int health = 1000) {
        GameObject* go = Create("Enemy");
        go->layer = LayerMask::NameToLayer("Enemy");
        go->transform().SetPosition({x, -1, 0});
        go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1.0f});
        auto* enemy = go->AddComponent<Enemy>();
        enemy->health = health;
        return enemy;
    }

    // A touch on a world point: down this frame, up the next.
    void Touch(float x, float y) {
        const Vector3 s = camera->WorldToScreenPoint({x, y, 10});
        engine().input().Queue({InputEvent::Type::PointerDown, {s.x, s.y}});
        Step();
        engine().input().Queue({InputEvent::Type::PointerUp, {s.x, s.y}});
        Step();
    }
    // Presses a power's button and picks the zone at x.
    void Fire(AffectZoneType type, float x) {
        buttons[static_cast<size_t>(type)]->gameObject().GetComponent<Button>()->Click();
        Step();
        Touch(x, 0.5f);
    }
    void Ready() { StepSeconds(2.1); }  // past every button's delay at the start
    bool AnyUsable() const {
        for (const AffectZoneButton* b : buttons)
            if (b->canUse) return true;
        return false;
    }

    Camera* camera = nullptr;
    AffectZoneManager* manager = nullptr;
    std::vector<AffectZone*> zones;
    std::vector<AffectZoneButton*> buttons;
};

// A working lightning zone strikes everyone inside one after another with 0.1-0.2 s between
// them, rests 1 s after each round, and stops 3 s after it was picked. A body that walks in
// mid-round is struck from the next round on; a dead one is struck no more.
TEST_F(AreaEffectsTest, LightningStrikesInRoundsUntilItsTimeIsUp) {
    std::vector<Enemy*> inside = {MakeEnemy(-1.0f), MakeEnemy(-0.5f), MakeEnemy(0.0f),
                                  MakeEnemy(0.5f, 10)};
    Enemy* late = MakeEnemy(9.0f);
    inside.push_back(late);
    Ready();
    Fire(AffectZoneType::Lighting, 1.0f);

    struct Strike {
        size_t enemy;
        float time;
    };
    std::vector<Strike> strikes;
    std::vector<int> health;
    for (Enemy* e : inside) health.push_back(e->currentHealth);
    const float picked = Time::time();
    bool moved = false;
    while (Time::time() < picked + 3.5f) {
        Step();
        for (size_t i = 0; i < inside.size(); ++i)
            if (inside[i]->currentHealth != health[i]) {
                health[i] = inside[i]->currentHealth;
                strikes.push_back({i, Time::time() - picked});
            }
        if (!moved && !strikes.empty()) {  // walks in after the round's first strike
            late->transform().SetPosition({1.0f, -1, 0});
            moved = true;
        }
    }
    // Strikes less than half a second apart belong to one round.
    std::vector<std::vector<Strike>> rounds;
    for (size_t i = 0; i < strikes.size(); ++i) {
        if (i == 0 || strikes[i].time - strikes[i - 1].time > 0.5f) rounds.emplace_back();
        rounds.back().push_back(strikes[i]);
    }
    ASSERT_GE(rounds.size(), 2u);
    ASSERT_EQ(rounds[0].size(), 4u);  // the four inside, in the order they came; not the late one
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rounds[0][i].enemy, i);
    for (size_t r = 0; r < rounds.size(); ++r) {
        for (size_t i = 1; i < rounds[r].size(); ++i) {
            const float gap = rounds[r][i].time - rounds[r][i - 1].time;
            EXPECT_GE(gap, 0.1f - 1e-3f);
            EXPECT_LE(gap, 0.2f + 0.02f);
        }
        if (r > 0) {
            // The last strike's own pause, then the 1 s rest and a frame.
            EXPECT_GE(rounds[r][0].time - rounds[r - 1].back().time, 1.1f - 1e-3f);
            // The dead one is left out; the late one is in.
            ASSERT_EQ(rounds[r].size(), 4u);
            EXPECT_EQ(rounds[r][3].enemy, 4u);
        }
        for (const Strike& st : rounds[r]) EXPECT_LT(st.time, 3.0f + 0.02f);
    }
    EXPECT_EQ(inside[3]->enemyState, ENEMYSTATE::DEATH);
    EXPECT_EQ(inside[0]->currentHealth, 1000 - 10 * static_cast<int>(rounds.size()));
    EXPECT_EQ(audio().Count("strike"), static_cast<int>(strikes.size()));

    EXPECT_FALSE(zones[0]->gameObject().activeSelf());
    EXPECT_FALSE(zones[0]->isActived);
    EXPECT_FALSE(manager->isAffectZoneWorking);
}

// Poison works every 0.5 s plus a frame for 3 s; a freezing zone does one round and stops.
TEST_F(AreaEffectsTest, PoisonAndFrostRounds) {
    struct Case {
        const char* what;
        AffectZoneType type;
        const char* sound;
        int rounds;
        ENEMYEFFECT effect;
        int damage;  // of the zone itself, on the first frame after the round
    };
    const Case cases[] = {
        {"poison", AffectZoneType::Poison, "poison", 6, ENEMYEFFECT::POISON, 0},
        {"frost", AffectZoneType::Frozen, "freeze", 1, ENEMYEFFECT::FREEZE, 10},
    };
    Enemy* enemy = MakeEnemy(5.0f, 100000);
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = enemy->currentHealth;
        Fire(c.type, 5.0f);
        StepSeconds(0.1);
        EXPECT_EQ(enemy->enemyEffect, c.effect);
        EXPECT_EQ(before - enemy->currentHealth, c.damage);
        StepSeconds(3.5);
        EXPECT_EQ(audio().Count(c.sound), c.rounds);
        EXPECT_FALSE(zones[1]->gameObject().activeSelf());
        EXPECT_FALSE(manager->isAffectZoneWorking);
        StepSeconds(6.0);  // the effect and the used button's cooldown run out
    }
}

TEST_F(AreaEffectsTest, AnEmptyFreezingZoneStopsAtOnceAndFreesTheButtons) {
    Ready();
    Fire(AffectZoneType::Frozen, 0.0f);
    EXPECT_TRUE(manager->isAffectZoneWorking);
    Step(3);  // a physics step and a frame, then its single empty round
    EXPECT_FALSE(manager->isAffectZoneWorking);
    EXPECT_FALSE(zones[0]->gameObject().activeSelf());
    Step();
    EXPECT_TRUE(buttons[0]->canUse);
    EXPECT_TRUE(buttons[2]->canUse);
    EXPECT_FALSE(buttons[1]->canUse);  // its own cooldown started at the pick
}

// While a zone is being picked or works no button can be pressed; the used button's cooldown
// starts at the pick, not at the press.
TEST_F(AreaEffectsTest, ButtonsLockWhilePickingAndWorking) {
    MakeEnemy(0.0f);
    Step();
    for (const AffectZoneButton* b : buttons) EXPECT_FALSE(b->canUse);  // 2 s delay at start
    StepSeconds(1.9);
    EXPECT_FALSE(AnyUsable());
    StepSeconds(0.2);
    for (const AffectZoneButton* b : buttons) {
        EXPECT_TRUE(b->canUse);
        EXPECT_TRUE(b->canvasGroup->interactable);
        EXPECT_FLOAT_EQ(b->image->fillAmount, 1.0f);
        EXPECT_EQ(b->timerTxt->text, "");
    }

    AffectZoneButton* lightning = buttons[0];
    lightning->gameObject().GetComponent<Button>()->Click();
    Step();
    EXPECT_TRUE(manager->isChecking);
    for (const AffectZone* z : zones) EXPECT_TRUE(z->gameObject().activeSelf());
    EXPECT_FALSE(AnyUsable());
    for (const AffectZoneButton* b : buttons) EXPECT_FALSE(b->canvasGroup->interactable);
    buttons[2]->OnBtnClick();  // a locked button does nothing
    EXPECT_EQ(manager->affectType, AffectZoneType::Lighting);

    Touch(2.5f, 0.0f);  // between the zones: ignored, still picking
    EXPECT_TRUE(manager->isChecking);
    StepSeconds(1.0);
    EXPECT_LE(lightning->coolDownCounter, 0.0f);  // not counting yet

    Touch(0.0f, -1.0f);  // on the enemy standing in the first zone: that zone is picked
    EXPECT_FALSE(manager->isChecking);
    EXPECT_TRUE(manager->isAffectZoneWorking);
    EXPECT_TRUE(zones[0]->gameObject().activeSelf());
    EXPECT_FALSE(zones[1]->gameObject().activeSelf());
    EXPECT_NEAR(lightning->coolDownCounter, 3.0f - 1.5f / 60, 0.01f);  // counting from the pick
    EXPECT_EQ(lightning->timerTxt->text, "2");
    StepSeconds(1.5);
    EXPECT_FALSE(AnyUsable());
    EXPECT_LT(lightning->image->fillAmount, 1.0f);

    StepSeconds(1.6);  // the zone's 3 s are over, and so is the cooldown
    EXPECT_FALSE(manager->isAffectZoneWorking);
    for (const AffectZoneButton* b : buttons) EXPECT_TRUE(b->canUse);
    EXPECT_FLOAT_EQ(lightning->image->fillAmount, 1.0f);
}

TEST_F(AreaEffectsTest, TheCooldownLabelIsEmptyInItsLastSecond) {
    Ready();
    Fire(AffectZoneType::Poison, 0.0f);
    const AffectZoneButton* poison = buttons[2];
    for (const char* label : {"2", "1", ""}) {
        StepSeconds(label[0] == '2' ? 0.5 : 1.0);
        EXPECT_EQ(poison->timerTxt->text, label);
        EXPECT_LT(poison->image->fillAmount, 1.0f);
    }
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(poison->image->fillAmount, 1.0f);
    EXPECT_TRUE(poison->allowWork);
}

// A zone switched off while it works, by anything but its own stop, must not leave every power
// button locked; a scene without zones must not start a pick that can never end.
TEST_F(AreaEffectsTest, NoPickOrZoneLeavesTheButtonsLockedForGood) {
    MakeEnemy(0.0f);
    Ready();
    Fire(AffectZoneType::Lighting, 0.0f);
    ASSERT_TRUE(manager->isAffectZoneWorking);
    Step(5);
    zones[0]->gameObject().SetActive(false);
    EXPECT_FALSE(manager->isAffectZoneWorking);

    manager->affectZoneList.clear();
    Step();
    ASSERT_TRUE(buttons[1]->canUse);
    buttons[1]->OnBtnClick();
    EXPECT_FALSE(manager->isChecking);
    EXPECT_TRUE(log.Contains("affectZoneList holds no zone to pick"));
    Step();
    EXPECT_TRUE(buttons[1]->canUse);  // still ready, not waiting for a pick that never comes
    EXPECT_TRUE(buttons[1]->allowWork);
}

// The pick finds the zone under the touch even where a body made before the zone stands in it.
TEST_F(AreaEffectsTest, ABodyInAZoneDoesNotHideIt) {
    MakeEnemy(10.0f);
    AffectZone* far = MakeZone(10.0f);
    Ready();
    buttons[1]->gameObject().GetComponent<Button>()->Click();
    Step();
    camera->transform().SetPosition({8, 0, -10});
    Touch(10.0f, -1.0f);
    EXPECT_TRUE(far->IsWorking());
    EXPECT_TRUE(manager->isAffectZoneWorking);
}

// A press while the battle is paused picks nothing.
TEST_F(AreaEffectsTest, APressWhilePausedPicksNothing) {
    Ready();
    buttons[0]->gameObject().GetComponent<Button>()->Click();
    Step();
    Time::SetTimeScale(0.0f);
    Touch(0.0f, 0.0f);
    EXPECT_TRUE(manager->isChecking);
    Time::SetTimeScale(1.0f);
    Touch(0.0f, 0.0f);
    EXPECT_TRUE(manager->isAffectZoneWorking);
}

}  // namespace
}  // namespace parapet
