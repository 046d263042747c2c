#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archer/Player_Archer.h"
#include "game/battle/GameManager.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/CharacterManager.h"
#include "game/progress/GetTouchListener.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A wall with the archer slot at x = 0 (the first three tiers of the chain, 40, 80 and 150
// exp), two spawn points at x = 3 and 4, a character button for the poison archer (60 exp, at
// most 2 alive), a touch listener, and a screen button over the slot that starts hidden.
constexpr const char* kRoster = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Sound", "components": [{"type": "SoundManager",
   "soundAddArcher": "add_archer", "soundUpgradeArcher": "upgrade"}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "GetTouchListener"}]},
  {"name": "Slot", "position": [0, 0], "components": [
    {"type": "BoxCollider2D", "size": [1, 1.6], "offset": [0, 0.8], "isTrigger": true},
    {"type": "AddAndUpgradePlayer", "addIcon": {"ref": "Slot/Add"},
     "upgradeIcon": {"ref": "Slot/Upgrade"},
     "Players": [{"ref": "Slot/Tier1"}, {"ref": "Slot/Tier2"}, {"ref": "Slot/Tier3"}]}],
   "children": [
    {"name": "Add", "active": false, "position": [0, 1.2]},
    {"name": "Upgrade", "active": false, "position": [0, 1.2]},
    {"name": "Tier1", "prefab": "archers/ArcherTier1", "active": false},
    {"name": "Tier2", "prefab": "archers/ArcherTier2", "active": false},
    {"name": "Tier3", "prefab": "archers/ArcherTier3", "active": false}]},
  {"name": "Characters", "components": [{"type": "CharacterManager",
    "spawnPoints": [{"ref": "Characters/Point1"}, {"ref": "Characters/Point2"}]}],
   "children": [
    {"name": "Point1", "position": [3, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true},
      {"type": "CharacterSpawnPoint", "characterManager": {"ref": "Characters"}}]},
    {"name": "Point2", "position": [4, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true},
      {"type": "CharacterSpawnPoint", "characterManager": {"ref": "Characters"}}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Poison", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-80, 80], "sizeDelta": [96, 96]},
      {"type": "Image"}, {"type": "Button"}, {"type": "CanvasGroup"},
      {"type": "BuyCharacterBtn", "characterID": {"prefab": "archers/PoisonArcher"},
       "character": {"prefab": "archers/PoisonArcher"}, "price": 60, "max": 2,
       "numberTxt": {"ref": "Canvas/Poison/Number"}, "priceTxt": {"ref": "Canvas/Poison/Price"},
       "poisonFX": {"ref": "Canvas/Poison/PoisonFX"}, "freezeFX": {"ref": "Canvas/Poison/FreezeFX"}}],
     "children": [
      {"name": "Number", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]},
      {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]},
      {"name": "PoisonFX", "active": false},
      {"name": "FreezeFX", "active": true}]},
    {"name": "Cover", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
       "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "Button"}]}]}
]})";

class ArcherRosterTest : public test::EngineFixture {
protected:
    ArcherRosterTest() {
        GlobalValue::ResetRunValues();
        EXPECT_TRUE(LoadScene(kRoster));
        Step();
        for (const LogCapture::Line& line : log.Lines())
            if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
        gm = GameManager::Instance;
        slot = scene().Find("Slot")->GetComponent<AddAndUpgradePlayer>();
        button = Obj("Canvas/Poison")->GetComponent<BuyCharacterBtn>();
        gm->State = GameState::Playing;
    }
    ~ArcherRosterTest() override {
        Time::SetTimeScale(1.0f);
        GlobalValue::ResetRunValues();
    }

    // An object by its path from a root, shown or not.
    GameObject* Obj(std::string_view path) {
        const size_t cut = path.find('/');
        GameObject* root = scene().Find(path.substr(0, cut));
        if (!root || cut == std::string_view::npos) return root;
        Transform* t = root->transform().Find(path.substr(cut + 1));
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(std::string_view path) { return Obj(path)->activeInHierarchy(); }
    void Poll() { StepSeconds(0.25); }  // past the next icon and availability poll
    // A touch on a world point: down this frame, up the next.
    void Touch(float x, float y) {
        const Vector3 s = Camera::main()->WorldToScreenPoint({x, y, 10});
        engine().input().Queue({InputEvent::Type::PointerDown, {s.x, s.y}});
        Step();
        engine().input().Queue({InputEvent::Type::PointerUp, {s.x, s.y}});
        Step();
    }
    void TouchSlot() { Touch(0.0f, 0.8f); }
    // Ready to buy: the button's first wait is over and the polls have seen the exp.
    void ReadyButton() { StepSeconds(2.1); }
    int Alive() const { return button->numberCharacterAlive(); }

    GameManager* gm = nullptr;
    AddAndUpgradePlayer* slot = nullptr;
    BuyCharacterBtn* button = nullptr;
};

// The icons follow the exp and the chain's position at each poll.
TEST_F(ArcherRosterTest, IconsShowWhenTheNextUnitIsAffordable) {
    struct Case {
        int currentPlayer;
        int exp;
        bool add, upgrade;
    };
    for (const Case& c :
         {Case{-1, 39, false, false}, Case{-1, 40, true, false}, Case{0, 79, false, false},
          Case{0, 80, false, true}, Case{1, 150, false, true}, Case{2, 9999, false, false}}) {
        SCOPED_TRACE("currentPlayer " + std::to_string(c.currentPlayer) + ", exp " +
                     std::to_string(c.exp));
        slot->currentPlayer = c.currentPlayer;
        slot->SetPlayer();
        gm->currentExp = c.exp;
        Poll();
        EXPECT_EQ(Shown("Slot/Add"), c.add);
        EXPECT_EQ(Shown("Slot/Upgrade"), c.upgrade);
    }
}

// Touches buy the chain in order, each charged once, with the add sound first; the last unit
// ends the chain.
TEST_F(ArcherRosterTest, TouchesBuyTheChainInOrder) {
    gm->currentExp = 1000;
    Poll();
    const int before = audio().Count("add_archer");
    TouchSlot();
    EXPECT_EQ(slot->currentPlayer, 0);
    EXPECT_EQ(gm->currentExp, 960);
    EXPECT_TRUE(Shown("Slot/Tier1"));
    EXPECT_EQ(audio().Count("add_archer"), before + 1);
    for (int expected : {1, 2}) {
        Poll();
        TouchSlot();
        EXPECT_EQ(slot->currentPlayer, expected);
    }
    EXPECT_EQ(gm->currentExp, 1000 - 40 - 80 - 150);
    EXPECT_FALSE(Shown("Slot/Tier1"));
    EXPECT_FALSE(Shown("Slot/Tier2"));
    EXPECT_TRUE(Shown("Slot/Tier3"));
    EXPECT_EQ(audio().Count("upgrade"), 2);
    Poll();
    TouchSlot();
    EXPECT_EQ(slot->currentPlayer, 2);
    EXPECT_EQ(gm->currentExp, 730);
    EXPECT_FALSE(Shown("Slot/Add") || Shown("Slot/Upgrade"));
}

// A slot that starts with its second unit shown: the next purchase is an upgrade, with the
// upgrade sound, and the add sound is never heard.
TEST_F(ArcherRosterTest, ASlotStartingFurtherUpTheChainOnlyUpgrades) {
    std::string json = kRoster;
    const std::string type = R"("type": "AddAndUpgradePlayer",)";
    json.replace(json.find(type), type.size(), type + R"( "beginPlayer": 1,)");
    ASSERT_TRUE(LoadScene(json));
    Step();
    gm = GameManager::Instance;
    slot = scene().Find("Slot")->GetComponent<AddAndUpgradePlayer>();
    gm->State = GameState::Playing;
    EXPECT_EQ(slot->currentPlayer, 1);
    EXPECT_TRUE(Shown("Slot/Tier2"));
    EXPECT_FALSE(Shown("Slot/Tier1"));
    gm->currentExp = 150;
    Poll();
    EXPECT_FALSE(Shown("Slot/Add"));
    TouchSlot();
    EXPECT_EQ(slot->currentPlayer, 2);
    EXPECT_EQ(gm->currentExp, 0);
    EXPECT_EQ(audio().Count("add_archer"), 0);
    EXPECT_EQ(audio().Count("upgrade"), 1);
}

// An icon still shown from the last poll does not buy once the exp has fallen below the price:
// the exp never goes below 0 and the icon goes.
TEST_F(ArcherRosterTest, AStaleIconDoesNotBuyOnCredit) {
    gm->currentExp = 40;
    Poll();
    ASSERT_TRUE(Shown("Slot/Add"));
    gm->currentExp = 10;  // spent elsewhere between two polls
    TouchSlot();
    EXPECT_EQ(slot->currentPlayer, -1);
    EXPECT_EQ(gm->currentExp, 10);
    EXPECT_FALSE(Shown("Slot/Add"));
}

// One purchase per touch, and only a touch on the world while the battle runs.
TEST_F(ArcherRosterTest, OneTouchOnTheWorldBuysOneStep) {
    struct Case {
        const char* what;
        int bought;
    };
    for (const Case& c :
         {Case{"two colliders", 1}, Case{"two listeners", 1},
          Case{"a screen button over the slot", 0}, Case{"paused", 0}, Case{"not playing", 0}}) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        slot->currentPlayer = -1;
        gm->State = GameState::Playing;
        GameObject* extra = nullptr;
        if (what == "two colliders") {
            extra = scene().Find("Slot");
            auto* second = extra->AddComponent<BoxCollider2D>();
            second->SetSize({0.6f, 0.6f});
            second->SetOffset({0.0f, 0.8f});
            second->SetIsTrigger(true);
        } else if (what == "two listeners") {
            extra = Create("Listener2");
            extra->AddComponent<GetTouchListener>();
        } else if (what == "a screen button over the slot") {
            Obj("Canvas/Cover")->SetActive(true);
        }
        gm->currentExp = 1000;
        Poll();
        ASSERT_TRUE(Shown("Slot/Add"));
        if (what == "paused") Time::SetTimeScale(0.0f);
        if (what == "not playing") gm->State = GameState::Menu;
        TouchSlot();
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(slot->currentPlayer, c.bought - 1);
        EXPECT_EQ(gm->currentExp, c.bought == 1 ? 960 : 1000);
        Obj("Canvas/Cover")->SetActive(false);
        if (what == "two colliders") {
            std::vector<BoxCollider2D*> boxes;
            extra->GetComponents(boxes);
            Object::Destroy(boxes.back());
        } else if (extra) {
            Object::Destroy(extra);
        }
        Step();
    }
}

TEST_F(ArcherRosterTest, AnEmptyChainLogsAndDoesNothing) {
    GameObject* go = Create("Empty Slot");
    go->AddComponent<AddAndUpgradePlayer>();
    Step();
    EXPECT_EQ(log.Count("No player in Empty Slot"), 1);
    EXPECT_FALSE(go->GetComponent<AddAndUpgradePlayer>()->enabled());
}

// The button is clickable on exp, not on saved coins, and while fewer copies live than `max`.
TEST_F(ArcherRosterTest, TheCharacterButtonGatesOnExpAndLiveCopies) {
    Button* own = Obj("Canvas/Poison")->GetComponent<Button>();
    EXPECT_TRUE(Obj("Canvas/Poison/PoisonFX")->activeSelf());
    EXPECT_FALSE(Obj("Canvas/Poison/FreezeFX")->activeSelf());
    EXPECT_EQ(Obj("Canvas/Poison/Number")->GetComponent<Text>()->text, "0/2");
    EXPECT_EQ(Obj("Canvas/Poison/Price")->GetComponent<Text>()->text, "60");
    struct Case {
        int coins, exp;
        bool clickable;
    };
    for (const Case& c : {Case{0, 2000, true}, Case{1000, 59, false}, Case{1000, 60, true}}) {
        GlobalValue::SavedCoins(c.coins);
        gm->currentExp = c.exp;
        Poll();
        EXPECT_EQ(own->interactable, c.clickable) << c.coins << " coins, " << c.exp << " exp";
    }
    gm->currentExp = 1000;
    for (float x : {3.0f, 4.0f}) {
        StepSeconds(3.1);  // past the first wait and the cool-down
        own->Click();
        Step();
        EXPECT_TRUE(Shown("Characters/Point1") && Shown("Characters/Point2"));
        Touch(x, 0.0f);
        EXPECT_FALSE(Shown("Characters/Point1") || Shown("Characters/Point2"));
    }
    EXPECT_EQ(Alive(), 2);
    EXPECT_EQ(gm->currentExp, 880);
    Poll();
    EXPECT_EQ(Obj("Canvas/Poison/Number")->GetComponent<Text>()->text, "2/2");
    EXPECT_FALSE(own->interactable);
    button->listCharacters.front()->SetActive(false);  // one of them died
    Poll();
    EXPECT_EQ(Alive(), 1);
    EXPECT_TRUE(own->interactable);
}

// The first wait is delayOnStart; after a placement the fill climbs from 0 to 1 over coolDown
// and clicks do nothing until the wait is over.
TEST_F(ArcherRosterTest, TheCharacterButtonCoolsDown) {
    gm->currentExp = 1000;
    button->OnBtnClick();
    EXPECT_FALSE(Shown("Characters/Point1"));  // still in the first wait
    ReadyButton();
    EXPECT_TRUE(button->canUse);
    button->OnBtnClick();
    Touch(3.0f, 0.0f);
    ASSERT_EQ(Alive(), 1);
    Image* fill = Obj("Canvas/Poison")->GetComponent<Image>();
    EXPECT_NEAR(fill->fillAmount, 0.0f, 0.02f);
    EXPECT_FALSE(button->canUse);
    StepSeconds(1.5);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.03f);
    button->OnBtnClick();
    EXPECT_FALSE(Shown("Characters/Point1"));
    StepSeconds(1.6);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    EXPECT_TRUE(Obj("Canvas/Poison")->GetComponent<CanvasGroup>()->interactable);
    button->OnBtnClick();
    EXPECT_TRUE(Shown("Characters/Point1"));
}

// Exp spent between the click and the touch on a spawn point: nothing is placed or charged.
// A touch that reaches the points twice (two listeners) places one copy.
TEST_F(ArcherRosterTest, APlacementTestsThePriceAgainAndHappensOncePerTouch) {
    gm->currentExp = 1000;
    ReadyButton();
    button->OnBtnClick();
    gm->currentExp = 30;
    Touch(3.0f, 0.0f);
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(gm->currentExp, 30);
    EXPECT_FALSE(Shown("Characters/Point1"));

    Create("Listener2")->AddComponent<GetTouchListener>();
    gm->currentExp = 1000;
    button->OnBtnClick();
    Touch(3.0f, 0.0f);
    EXPECT_EQ(Alive(), 1);
    EXPECT_EQ(gm->currentExp, 940);
}

}  // namespace
}  // namespace parapet
