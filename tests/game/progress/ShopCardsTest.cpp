#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/IGameAdClient.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/NotEnoughCoins.h"
#include "game/progress/ShopCharacterUpgrade.h"
#include "game/progress/ShopItemReward.h"
#include "game/progress/ShopItemUpgrade.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "tests/game/ads/AdsStandInClient.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shop's sounds and texts, the popup, and one card of each kind on a canvas. %EXTRA% takes
// further objects (the game settings, an ad manager).
constexpr const char* kScene = R"({"objects": [
  {"name": "SoundManager", "components": [{"type": "SoundManager", "soundClick": "click",
     "soundUpgrade": "upgrade", "soundNotEnoughCoin": "not_enough_coins",
     "soundPurchased": "purchased"}]},
  {"name": "Localization", "components": [{"type": "LocalizationManager"}]},
  {"name": "Type", "components": [{"type": "UpgradedCharacterParameter", "ID": "Archer1",
     "price": 50, "criticalDamagePercent": 10.0, "numberOfArrow": "Double",
     "weaponEffect": {"effectType": "POISON", "normalDamageMin": 30, "normalDamageMax": 50},
     "UpgradeSteps": [{"price": 100, "rangeDamageStep": 4, "criticalStep": 2},
                      {"price": 200, "rangeDamageStep": 5, "criticalStep": 3},
                      {"price": 300, "rangeDamageStep": 6, "criticalStep": 4}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Popup", "components": [{"type": "RectTransform"},
       {"type": "NotEnoughCoins", "Panel": {"ref": "Canvas/Popup/Panel"}}],
     "children": [{"name": "Panel", "components": [{"type": "RectTransform"}]}]},
    {"name": "ArcherCard", "components": [{"type": "RectTransform"},
       {"type": "ShopCharacterUpgrade", "characterID": {"ref": "Type"},
        "currentRangeDamage": {"ref": "Canvas/ArcherCard/Damage"},
        "upgradeRangeDamageStep": {"ref": "Canvas/ArcherCard/DamageStep"},
        "currentCritical": {"ref": "Canvas/ArcherCard/Crit"},
        "upgradeCriticleStep": {"ref": "Canvas/ArcherCard/CritStep"},
        "price": {"ref": "Canvas/ArcherCard/Price"},
        "dot": {"ref": "Canvas/ArcherCard/Dots/Dot"}, "dotHoder": {"ref": "Canvas/ArcherCard/Dots"},
        "dotImageOn": "shop_dot_on", "dotImageOff": "shop_dot_off",
        "doubleArrow": {"ref": "Canvas/ArcherCard/Double"},
        "poisonFX": {"ref": "Canvas/ArcherCard/Poison"},
        "freezeFX": {"ref": "Canvas/ArcherCard/Freeze"}}],
     "children": [
       {"name": "Damage", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "DamageStep", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Crit", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "CritStep", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Dots", "components": [{"type": "RectTransform"}], "children": [
         {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]},
                                        {"type": "Image"}]}]},
       {"name": "Double", "active": false}, {"name": "Poison", "active": false},
       {"name": "Freeze"}]},
    {"name": "WallCard", "components": [{"type": "RectTransform"},
       {"type": "ShopItemUpgrade", "itemName": "StrongWall", "maxUpgrade": 5,
        "upgradeDots": [{"ref": "Canvas/WallCard/D0"}, {"ref": "Canvas/WallCard/D1"},
                        {"ref": "Canvas/WallCard/D2"}, {"ref": "Canvas/WallCard/D3"},
                        {"ref": "Canvas/WallCard/D4"}, {"ref": "Canvas/WallCard/D5"},
                        {"ref": "Canvas/WallCard/D6"}],
        "dotImageOn": "shop_dot_on", "dotImageOff": "shop_dot_off",
        "nameTxt": {"ref": "Canvas/WallCard/Name"}, "coinTxt": {"ref": "Canvas/WallCard/Buy/Price"},
        "coinPrice": 7, "upgradeButton": {"ref": "Canvas/WallCard/Buy"}}],
     "children": [
       {"name": "D0", "components": [{"type": "Image"}]}, {"name": "D1", "components": [{"type": "Image"}]},
       {"name": "D2", "components": [{"type": "Image"}]}, {"name": "D3", "components": [{"type": "Image"}]},
       {"name": "D4", "components": [{"type": "Image"}]}, {"name": "D5", "components": [{"type": "Image"}]},
       {"name": "D6", "components": [{"type": "Image"}]},
       {"name": "Name", "components": [{"type": "Text"}]},
       {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "Price", "components": [{"type": "Text"}]}]}]},
    {"name": "PackCard", "components": [{"type": "RectTransform"},
       {"type": "ShopItemReward", "itemName": "DoubleArrow", "itemType": "%ITEM%", "rewardedUnit": 3,
        "nameTxt": {"ref": "Canvas/PackCard/Name"}, "rewardedAmountTxt": {"ref": "Canvas/PackCard/Pack"},
        "currentAmountTxt": {"ref": "Canvas/PackCard/Owned"}, "coinTxt": {"ref": "Canvas/PackCard/Price"}}],
     "children": [
       {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Pack", "components": [{"type": "Text"}]},
       {"name": "Owned", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]}]}]}
  %EXTRA%]})";

constexpr const char* kGameMode = R"(, {"name": "GameMode", "components": [{"type": "GameMode",
    "showInfor": false, "upgradeFortressPrice": 1000, "doubleArrowPrice": 400,
    "poisonArrowPrice": 500, "freezeArrowPrice": 600}]})";

class ShopCardsTest : public test::EngineFixture {
protected:
    test::AdsStandInClient* client = nullptr;

    ShopCardsTest() {
        auto c = std::make_unique<test::AdsStandInClient>();
        client = c.get();
        IGameAdClient::Install(std::move(c));
    }
    ~ShopCardsTest() override { IGameAdClient::Install(nullptr); }

    void Load(std::string extra = "", std::string item = "DoubleArrow") {
        // The ad manager and the game settings outlive scene loads: each case starts with
        // only the ones it names.
        if (AdsManager::Instance) Object::Destroy(&AdsManager::Instance->gameObject());
        if (GameMode::Instance) Object::Destroy(&GameMode::Instance->gameObject());
        Step();
        std::string s = kScene;
        s.replace(s.find("%ITEM%"), 6, item);
        s.replace(s.find("%EXTRA%"), 7, extra);
        ASSERT_TRUE(LoadScene(s));
        Step();
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    GameObject& Find(std::string_view path) {
        Transform* t = engine().scenes().Find("Canvas")->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    std::string Label(std::string_view path) { return Find(path).GetComponent<Text>()->text; }
    bool Shown(std::string_view path) { return Find(path).activeInHierarchy(); }
    template <class T>
    T& Card(std::string_view path) {
        return *Find(path).GetComponent<T>();
    }
    UpgradedCharacterParameter& Type() {
        return *engine().scenes().Find("Type")->GetComponent<UpgradedCharacterParameter>();
    }
    // How many of the dots are lit; -1 if a dot is neither lit nor unlit.
    template <class Dots>
    static int Lit(const Dots& dots) {
        int lit = 0;
        for (const Ref<Image>& dot : dots) {
            const std::string& name = dot->sprite ? dot->sprite->assetName() : std::string();
            if (name == "shop_dot_on")
                ++lit;
            else if (name != "shop_dot_off")
                return -1;
        }
        return lit;
    }
};

// The archer card through a fresh ladder of three steps to its end.
TEST_F(ShopCardsTest, ArcherCardWalksItsLadderToMax) {
    Load();
    auto& card = Card<ShopCharacterUpgrade>("ArcherCard");
    ASSERT_EQ(card.upgradeDots.size(), 3u);
    // Fresh: nothing bought, step 0 offered.
    EXPECT_EQ(Label("ArcherCard/Damage"), "DAMAGE: 30~50");
    EXPECT_EQ(Label("ArcherCard/Crit"), "CRIT: 10%");
    EXPECT_EQ(Label("ArcherCard/Price"), "100");
    EXPECT_EQ(Label("ArcherCard/DamageStep"), "+4");
    EXPECT_EQ(Label("ArcherCard/CritStep"), "+2");
    EXPECT_EQ(Lit(card.upgradeDots), 0);
    // The badges follow the type: double arrows and poison here.
    EXPECT_TRUE(Shown("ArcherCard/Double"));
    EXPECT_TRUE(Shown("ArcherCard/Poison"));
    EXPECT_FALSE(Shown("ArcherCard/Freeze"));
    // The copies stand in a row, apart.
    const float x0 = card.upgradeDots[0]->GetComponent<RectTransform>()->anchoredPosition().x;
    const float x1 = card.upgradeDots[1]->GetComponent<RectTransform>()->anchoredPosition().x;
    const float x2 = card.upgradeDots[2]->GetComponent<RectTransform>()->anchoredPosition().x;
    EXPECT_LT(x0, x1);
    EXPECT_FLOAT_EQ(x1 - x0, x2 - x1);
    EXPECT_FLOAT_EQ(x0 + x2, 0.0f);  // centred where the first dot was placed

    struct Step {
        const char* damage;
        const char* crit;
        const char* price;
        int lit;
    };
    GlobalValue::SavedCoins(650);
    const Step steps[] = {{"DAMAGE: 34~54", "CRIT: 12%", "200", 1},
                          {"DAMAGE: 39~59", "CRIT: 15%", "300", 2},
                          {"DAMAGE: 45~65", "CRIT: 19%", "MAX", 3}};
    int coins = 650;
    int price = 100;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.price);
        card.Upgrade();
        coins -= price;
        price += 100;
        EXPECT_EQ(GlobalValue::SavedCoins(), coins);
        EXPECT_EQ(Label("ArcherCard/Damage"), s.damage);
        EXPECT_EQ(Label("ArcherCard/Crit"), s.crit);
        EXPECT_EQ(Label("ArcherCard/Price"), s.price);
        EXPECT_EQ(Lit(card.upgradeDots), s.lit);
    }
    EXPECT_EQ(audio().Count("upgrade"), 3);
    // Maxed: the stored count is the ladder's length, the step labels are gone, more clicks
    // cost nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("Archer1upgradeHealthCurrent"), 3);
    EXPECT_EQ(Type().CurrentUpgrade(), -1);
    EXPECT_FALSE(Shown("ArcherCard/DamageStep"));
    EXPECT_FALSE(Shown("ArcherCard/CritStep"));
    card.Upgrade();
    EXPECT_EQ(GlobalValue::SavedCoins(), 50);
    EXPECT_EQ(audio().Count("upgrade"), 3);
}

// Short of coins, the archer card does nothing at all: no purchase, no sound, no popup.
TEST_F(ShopCardsTest, ArcherCardShortOfCoinsDoesNothing) {
    Load(R"(, {"name": "AdsManager", "components": [{"type": "AdsManager", "isTesMode": true}]})");
    GlobalValue::SavedCoins(99);
    Card<ShopCharacterUpgrade>("ArcherCard").Upgrade();
    Step();
    EXPECT_EQ(GlobalValue::SavedCoins(), 99);
    EXPECT_EQ(Type().CurrentUpgrade(), 0);
    EXPECT_EQ(audio().Count("upgrade") + audio().Count("not_enough_coins"), 0);
    EXPECT_FALSE(Shown("Popup/Panel"));
}

// A percent that is not whole reads as the general number format writes it, and a bonus
// bought before the card started shows at once.
TEST_F(ShopCardsTest, ArcherCardReadsTheSavedStateWhenItStarts) {
    PlayerPrefs::SetInt("Archer1upgradeHealthCurrent", 2);
    PlayerPrefs::SetInt("Archer1UpgradeRangeDamage", 4);
    PlayerPrefs::SetFloat("Archer1UpgradeCriticalDamage", 12.5f);
    Load();
    EXPECT_EQ(Label("ArcherCard/Damage"), "DAMAGE: 34~54");
    EXPECT_EQ(Label("ArcherCard/Crit"), "CRIT: 12.5%");
    EXPECT_EQ(Label("ArcherCard/Price"), "300");
    EXPECT_EQ(Lit(Card<ShopCharacterUpgrade>("ArcherCard").upgradeDots), 2);
}

// A type without steps is maxed from the start: one dot, lit.
TEST_F(ShopCardsTest, EmptyLadderShowsOneLitDot) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Localization", "components": [{"type": "LocalizationManager"}]},
      {"name": "Type", "components": [{"type": "UpgradedCharacterParameter", "ID": "Bare"}]},
      {"name": "Card", "components": [{"type": "ShopCharacterUpgrade", "characterID": {"ref": "Type"},
         "price": {"ref": "Card/Price"}, "dot": {"ref": "Card/Dot"}, "dotHoder": {"ref": "Card"},
         "dotImageOn": "shop_dot_on", "dotImageOff": "shop_dot_off"}],
       "children": [{"name": "Price", "components": [{"type": "Text"}]},
                    {"name": "Dot", "components": [{"type": "Image"}]}]}]})"));
    Step();
    auto* card = engine().scenes().Find("Card")->GetComponent<ShopCharacterUpgrade>();
    ASSERT_EQ(card->upgradeDots.size(), 1u);
    EXPECT_EQ(Lit(card->upgradeDots), 1);
    EXPECT_EQ(card->price->text, "MAX");
    EXPECT_EQ(card->gameObject().transform().childCount(), 2);  // no copies were made
}

// The wall card: seven dots placed for five steps, bought up to the last, then closed.
TEST_F(ShopCardsTest, WallCardBuysUpToItsLastStep) {
    Load();
    auto& card = Card<ShopItemUpgrade>("WallCard");
    EXPECT_EQ(Label("WallCard/Name"), "Strong Wall");
    EXPECT_EQ(Label("WallCard/Buy/Price"), "7");  // no game settings: its own price
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown("WallCard/D" + std::to_string(i)), i < 5) << i;
    EXPECT_EQ(Lit(card.upgradeDots), 0);
    GlobalValue::SavedCoins(40);
    for (int i = 1; i <= 5; ++i) {
        card.Upgrade();
        EXPECT_EQ(GlobalValue::UpgradeStrongWall(), i);
        EXPECT_EQ(Lit(card.upgradeDots), i);
    }
    EXPECT_EQ(GlobalValue::SavedCoins(), 5);
    EXPECT_NEAR(GlobalValue::StrongWallExtra(), 1.0f, 1e-5f);
    EXPECT_EQ(audio().Count("upgrade"), 5);
    // Maxed: MAX on a button that is neither drawn nor clickable.
    EXPECT_EQ(Label("WallCard/Buy/Price"), "MAX");
    auto* button = Find("WallCard/Buy").GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Find("WallCard/Buy").GetComponent<Image>()->enabled());
    button->Click();
    EXPECT_EQ(GlobalValue::SavedCoins(), 5);
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 5);
}

// Another card of the same wall that was shown before the wall was maxed sells nothing more.
TEST_F(ShopCardsTest, WallCardSellsNothingPastTheLastStep) {
    Load();
    GlobalValue::SavedCoins(100);
    GlobalValue::UpgradeStrongWall(5);  // bought meanwhile through another card
    Card<ShopItemUpgrade>("WallCard").Upgrade();
    EXPECT_EQ(GlobalValue::SavedCoins(), 100);
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 5);
    EXPECT_FLOAT_EQ(GlobalValue::StrongWallExtra(), 0.0f);
    EXPECT_EQ(Label("WallCard/Buy/Price"), "MAX");
}

// The prices come from the game settings where they exist, each pack its own.
TEST_F(ShopCardsTest, PricesComeFromTheGameSettings) {
    struct Case {
        const char* item;
        const char* packPrice;
    };
    for (Case c : {Case{"DoubleArrow", "400"}, Case{"Posion", "500"}, Case{"Freeze", "600"}}) {
        SCOPED_TRACE(c.item);
        Load(kGameMode, c.item);
        EXPECT_EQ(Label("WallCard/Buy/Price"), "1000");
        EXPECT_EQ(Label("PackCard/Price"), c.packPrice);
    }
    Load();
    EXPECT_EQ(Label("PackCard/Price"), "1");  // none: the card keeps its own
}

// A pack adds to its own counter; the exact price leaves nothing.
TEST_F(ShopCardsTest, PackAddsToItsCounter) {
    struct Case {
        const char* item;
        const char* counter;
    };
    for (Case c : {Case{"DoubleArrow", "ItemDoubleArrow"}, Case{"Posion", "ItemPoison"},
                   Case{"Freeze", "ItemFreeze"}}) {
        SCOPED_TRACE(c.item);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.counter, 2);
        Load(kGameMode, c.item);
        EXPECT_EQ(Label("PackCard/Pack"), "x3");
        EXPECT_EQ(Label("PackCard/Owned"), "Owned: 2");
        const int price = std::stoi(Label("PackCard/Price"));
        GlobalValue::SavedCoins(price);
        const int purchased = audio().Count("purchased");
        Card<ShopItemReward>("PackCard").UseCoin();
        EXPECT_EQ(GlobalValue::SavedCoins(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(c.counter), 5);
        EXPECT_EQ(Label("PackCard/Owned"), "Owned: 5");
        EXPECT_EQ(audio().Count("purchased"), purchased + 1);
        // The other counters are untouched (3 each for a new player).
        EXPECT_EQ(
            GlobalValue::ItemDoubleArrow() + GlobalValue::ItemPoison() + GlobalValue::ItemFreeze(),
            5 + 3 + 3);
    }
}

// Short of coins, the wall card and a pack answer with the sound, and with the popup only
// when a rewarded video could be shown at that moment.
TEST_F(ShopCardsTest, ShortOfCoinsOffersTheVideoOnlyWhenOneIsReady) {
    struct Case {
        const char* name;
        const char* ads;  // the ad manager, if any
        bool ready;       // the platform's answer
        bool popup;
    };
    const std::string manager = R"(, {"name": "AdsManager", "components": [{"type": "AdsManager")";
    const Case cases[] = {
        {"no ad manager", "", true, false},
        {"no video ready", "}]}", false, false},
        {"a video ready", "}]}", true, true},
        {"test mode", R"(, "isTesMode": true}]})", false, true},
    };
    for (const Case& c : cases) {
        for (const char* card : {"WallCard", "PackCard"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + card);
            // Every price at its default of 1000.
            Load(
                R"(, {"name": "GameMode", "components": [{"type": "GameMode", "showInfor": false}]})" +
                (*c.ads ? manager + c.ads : ""));
            client->rewardReady = c.ready;
            client->calls.clear();
            GlobalValue::SavedCoins(999);  // one short of the wall's 1000
            const int buzz = audio().Count("not_enough_coins");
            if (std::string_view(card) == "WallCard")
                Card<ShopItemUpgrade>(card).Upgrade();
            else
                Card<ShopItemReward>(card).UseCoin();
            EXPECT_EQ(GlobalValue::SavedCoins(), 999);
            EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 0);
            EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 3);
            EXPECT_EQ(audio().Count("not_enough_coins"), buzz + 1);
            EXPECT_EQ(Shown("Popup/Panel"), c.popup);
            if (*c.ads && std::string_view(c.name) != "test mode") {
                EXPECT_EQ(client->calls, std::vector<std::string>{"isRewardAdReady()"});
            }
            // The popup stays until its close button.
            Step(10);
            EXPECT_EQ(Shown("Popup/Panel"), c.popup);
            NotEnoughCoins::Instance->Close();
            EXPECT_FALSE(Shown("Popup/Panel"));
        }
    }
}

}  // namespace
}  // namespace parapet
