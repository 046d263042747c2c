/*
 * Loads the shop prefab into a scene, presses its buttons as a player would and reads the outcome
 * back from labels, sprites, active flags, sound counts and the saved values. The fixture cases
 * share one helper that loads the scene and others that address objects by their path below the
 * shop panel. The last test does without the fixture, because it has to build, destroy and rebuild
 * a whole engine on one database file. Cards on a hidden page must have that page shown and a
 * frame stepped before their contents are read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/progress/ArcherInformation.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/ShopCharacterUpgrade.h"
#include "game/progress/ShopItemReward.h"
#include "game/progress/ShopItemUpgrade.h"
#include "game/progress/ShopManager.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped shop, opened on a canvas with the game settings and the menu's sounds.
constexpr const char* kShop = R"({"objects": [
  {"name": "GameMode", "prefab": "frontend/GameMode"},
  {"name": "Localization", "prefab": "frontend/Localization"},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "soundClick": "click",
     "soundUpgrade": "upgrade", "soundNotEnoughCoin": "not_enough_coins",
     "soundPurchased": "purchased"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
   "children": [{"name": "ShopPanel", "prefab": "frontend/ShopPanel", "active": true}]}]})";

// Looks in the active scene, so it serves both the fixture's engine and the ones the restart test
// builds itself. A missing root or path gives null, and callers have to check for it.
GameObject* FindIn(const char* root, std::string_view path) {
    GameObject* r = SceneManager::GetActiveScene().Find(root);
    Transform* t = r ? r->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// An absent image or sprite reads as an empty name, so comparing it with a sprite name is simply
// false instead of dereferencing null.
std::string SpriteName(const Image* image) {
    return image && image->sprite ? image->sprite->assetName() : std::string();
}

class ShopPanelTest : public test::EngineFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. Calling it again
    // within a test loads the shop scene anew.
    void Open() {
        ASSERT_TRUE(LoadScene(kShop));
        Step(2);
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    // Paths are relative to ShopPanel. A wrong path fails the test, and the canvas is returned in
    // its place because a reference has to refer to something.
    GameObject& Find(std::string_view path) {
        GameObject* go = FindIn("Canvas", std::string("ShopPanel/") + std::string(path));
        EXPECT_NE(go, nullptr) << path;
        return go ? *go : *SceneManager::GetActiveScene().Find("Canvas");
    }
    // Presses the button directly, without simulating a pointer, then runs one frame so that what
    // the click switched on or off has settled before the caller looks.
    void Click(std::string_view path) {
        Button* b = Find(path).GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Click();
        Step();
    }
    // Asks about the whole chain of parents, so an object on a hidden page counts as not shown
    // even if its own flag is on.
    bool Shown(std::string_view path) { return Find(path).activeInHierarchy(); }
    std::string Label(std::string_view path) { return Find(path).GetComponent<Text>()->text; }
    ShopManager& Manager() { return *FindIn("Canvas", "ShopPanel")->GetComponent<ShopManager>(); }
};

// Every archer type has its card, wired to its prefab's ladder; the wall and the three packs
// have theirs.
TEST_F(ShopPanelTest, EveryArcherTypeTheWallAndEachPackHasACard) {
    Open();
    std::vector<ShopCharacterUpgrade*> archers;
    std::vector<ShopItemUpgrade*> walls;
    std::vector<ShopItemReward*> packs;
    // Only the archers page is active when the shop opens. The others are switched on here and
    // given a frame so that their cards start, which is when they take over prices and set up
    // their dots.
    for (const char* page : {"Panel/Archers", "Panel/Wall", "Panel/Items"}) {
        Find(page).SetActive(true);
        Step();
    }
    scene().FindObjectsOfType(archers, true);
    scene().FindObjectsOfType(walls, true);
    scene().FindObjectsOfType(packs, true);
    std::vector<std::string> ids;
    for (ShopCharacterUpgrade* card : archers) {
        UpgradedCharacterParameter* type = card->characterID.Get();
        ASSERT_NE(type, nullptr);
        ids.push_back(type->ID);
        // One dot per step. A card whose ladder is empty still keeps one dot, so this also
        // requires each type to have at least one step.
        EXPECT_EQ(card->upgradeDots.size(), type->UpgradeSteps.size()) << type->ID;
        EXPECT_FALSE(card->price->text.empty()) << type->ID;
    }
    // The comparison is ordered: rearranging the cards in the prefab fails it just as a missing
    // card would. The pack checks below depend on order too.
    EXPECT_EQ(ids, (std::vector<std::string>{"archer_tier1", "archer_tier2", "archer_tier3",
                                             "archer_tier4", "archer_tier5", "archer_poison",
                                             "archer_frost"}));
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_NE(GameMode::Instance, nullptr);
    EXPECT_EQ(walls[0]->coinPrice, GameMode::Instance->upgradeFortressPrice);
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0]->itemType, ShopItemReward::ItemType::DoubleArrow);
    EXPECT_EQ(packs[1]->itemType, ShopItemReward::ItemType::Posion);
    EXPECT_EQ(packs[2]->itemType, ShopItemReward::ItemType::Freeze);
    EXPECT_EQ(packs[0]->coinPrice, GameMode::Instance->doubleArrowPrice);
    EXPECT_EQ(packs[1]->coinPrice, GameMode::Instance->poisonArrowPrice);
    EXPECT_EQ(packs[2]->coinPrice, GameMode::Instance->freezeArrowPrice);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The tabs: the first page at the start, one page at a time, the tab of the shown page marked.
TEST_F(ShopPanelTest, TabsShowOnePageAtATime) {
    Open();
    struct Tab {
        const char* button;
        const char* page;
    };
    // The archers tab comes last because its page is already open at the start. The first click is
    // thus a real change, and the checks after the loop can rely on the archers page being shown.
    const Tab tabs[] = {{"Panel/Tabs/WallTab", "Panel/Wall"},
                        {"Panel/Tabs/ItemsTab", "Panel/Items"},
                        {"Panel/Tabs/ArchersTab", "Panel/Archers"}};
    const char* pages[] = {"Panel/Archers", "Panel/Wall", "Panel/Items"};
    const auto marked = [&](const char* button) {
        return SpriteName(Find(button).GetComponent<Image>()) == "shop_tab_on";
    };
    EXPECT_TRUE(Shown("Panel/Archers"));
    EXPECT_TRUE(marked("Panel/Tabs/ArchersTab"));
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.page);
        const int clicks = audio().Count("click");
        Click(tab.button);
        EXPECT_EQ(audio().Count("click"), clicks + 1);
        for (const char* page : pages) EXPECT_EQ(Shown(page), std::string_view(page) == tab.page);
        // Both references point into the same array, so comparing addresses tells whether this is
        // the clicked tab.
        for (const Tab& other : tabs) EXPECT_EQ(marked(other.button), &other == &tab);
    }
    // Something that is none of the pages changes nothing but still clicks.
    const int clicks = audio().Count("click");
    Manager().SwichPanel(&Find("Panel/Coins"));
    Manager().SwichPanel(nullptr);
    EXPECT_EQ(audio().Count("click"), clicks + 2);
    EXPECT_TRUE(Shown("Panel/Archers"));
    EXPECT_TRUE(Shown("Panel/Coins"));
    // A tab index past the first two leaves both of those unselected.
    Manager().SetActiveBut(2);
    EXPECT_FALSE(marked("Panel/Tabs/ArchersTab"));
    EXPECT_FALSE(marked("Panel/Tabs/WallTab"));
    // Index 7 matches none of the three tabs, so the items tab must be unmarked too, whatever
    // index 2 did to it.
    Manager().SetActiveBut(7);
    EXPECT_FALSE(marked("Panel/Tabs/ItemsTab"));
}

// A portrait opens its archer's page; the page reads the price, the damage with what was bought
// and the abilities, and goes back to the cards.
TEST_F(ShopPanelTest, ArcherPagesDescribeTheirType) {
    struct Case {
        const char* archer;
        int bonus;
        const char* exp;
        const char* damage;
        bool doubleShot, ice, poison;
    };
    // The damage texts already include the bonus, which raises both ends: 42~60 with 6 bought
    // reads 48~66, and 22~32 with 3 bought reads 25~35.
    const Case cases[] = {
        {"ArcherTier1", 0, "EXP = 40", "DAMAGE = 18~28", false, false, false},
        {"ArcherTier4", 6, "EXP = 240", "DAMAGE = 48~66", true, false, false},
        {"PoisonArcher", 0, "EXP = 60", "DAMAGE = 20~30", false, false, true},
        {"FrostArcher", 3, "EXP = 70", "DAMAGE = 25~35", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archer);
        // Has to come before Open, since cards read the saved state when they start.
        PlayerPrefs::DeleteAll();
        Open();
        auto* card =
            Find(std::string("Panel/Archers/") + c.archer).GetComponent<ShopCharacterUpgrade>();
        // Raises the damage on the type itself, with no coins spent, and before the portrait is
        // clicked so that the page opens with the bonus in place.
        card->characterID->UpgradeRangeDamage(c.bonus);
        Click(std::string("Panel/Archers/") + c.archer + "/Portrait");
        const std::string page = std::string("Panel/Info") + c.archer;
        EXPECT_TRUE(Shown(page));
        EXPECT_FALSE(Shown("Panel/Archers"));
        EXPECT_EQ(Label(page + "/Card/Price"), c.exp);
        EXPECT_EQ(Label(page + "/Card/Damage"), c.damage);
        // An icon is either plain white or black at quarter opacity. Once any other colour has
        // been ruled out, alpha alone tells the two apart.
        const auto lit = [&](const char* icon) {
            const Color colour =
                Find(page + "/Card/" + icon + "/Icon").GetComponent<Image>()->color;
            EXPECT_TRUE(colour == Color(1, 1, 1, 1) || colour == Color(0, 0, 0, 0.25f)) << icon;
            return colour.a == 1.0f;
        };
        EXPECT_EQ(lit("Double"), c.doubleShot);
        EXPECT_EQ(lit("Ice"), c.ice);
        EXPECT_EQ(lit("Poison"), c.poison);
        Click(page + "/Back");
        EXPECT_TRUE(Shown("Panel/Archers"));
        EXPECT_FALSE(Shown(page));
    }
}

// The close button hides the shop screen, with a click.
TEST_F(ShopPanelTest, CloseButtonHidesTheShop) {
    Open();
    Click("Panel/Close");
    // The panel's own flag is checked, so hiding the canvas around it would not pass.
    EXPECT_FALSE(FindIn("Canvas", "ShopPanel")->activeSelf());
    EXPECT_EQ(audio().Count("click"), 1);
}

// Two starts of the program on one save file: what the shop sold in the first is there in the
// second, on its cards and for the wall.
TEST(ShopPersistenceTest, PurchasesAreKeptAcrossARestart) {
    Log::SetStderrEnabled(false);
    // The process id keeps test runs going on at the same time from sharing a save file. A folder
    // left behind under the same id is cleared first, so the first start finds no purchases.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("parapet-shop-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "save.db").string();
    const auto start = [&] {
        // Both starts happen in one process, so the run values are reset by hand. Otherwise the
        // second start could see values left in memory rather than read from the file.
        GlobalValue::ResetRunValues();
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        config.store = SqliteKeyValueStore::Open(path);
        config.audio = std::make_unique<NullAudioBackend>();
        auto engine = std::make_unique<Engine>(std::move(config));
        // The scene text names components by type, so they have to be registered before it is
        // loaded.
        RegisterGameComponents(engine->components());
        EXPECT_TRUE(engine->scenes().LoadFromText("Shop", kShop));
        engine->Step(2);
        return engine;
    };
    const auto click = [](Engine& engine, std::string_view path) {
        GameObject* go = FindIn("Canvas", std::string("ShopPanel/") + std::string(path));
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<Button>()->Click();
        engine.Step();
    };
    {
        // This engine is destroyed at the end of the block, before the second one opens the same
        // file.
        auto engine = start();
        ASSERT_NE(GameMode::Instance, nullptr);
        // Exactly the cost of the five-click shopping trip below: two archer steps at 100 and 200,
        // one wall step and one freeze pack. A balance of 0 therefore shows that no purchase was
        // refused or charged at another price.
        GlobalValue::SavedCoins(100 + 200 + GameMode::Instance->upgradeFortressPrice +
                                GameMode::Instance->freezeArrowPrice);
        click(*engine, "Panel/Archers/ArcherTier1/Buy");
        click(*engine, "Panel/Archers/ArcherTier1/Buy");
        click(*engine, "Panel/Tabs/WallTab");
        click(*engine, "Panel/Wall/Card/Buy");
        click(*engine, "Panel/Tabs/ItemsTab");
        click(*engine, "Panel/Items/Freeze/Buy");
        EXPECT_EQ(GlobalValue::SavedCoins(), 0);
    }
    auto engine = start();
    EXPECT_EQ(GlobalValue::SavedCoins(), 0);
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 1);
    // One wall step is worth 0.2.
    EXPECT_NEAR(GlobalValue::StrongWallExtra(), 0.2f, 1e-6f);
    // A new player owns 3, and the pack added 3 more.
    EXPECT_EQ(GlobalValue::ItemFreeze(), 6);
    GameObject* card = FindIn("Canvas", "ShopPanel/Panel/Archers/ArcherTier1");
    ASSERT_NE(card, nullptr);
    // The unimproved archer reads 18~28, so the two steps bought add 5 in all. The price below is
    // that of the third step.
    EXPECT_EQ(card->transform().Find("Damage")->gameObject().GetComponent<Text>()->text,
              "DAMAGE: 23~33");
    EXPECT_EQ(card->transform().Find("Buy/Price")->gameObject().GetComponent<Text>()->text, "350");
    // The wall card sits on a page that is hidden at the start, so the page is opened before its
    // dots are counted.
    click(*engine, "Panel/Tabs/WallTab");
    auto* wall = FindIn("Canvas", "ShopPanel/Panel/Wall/Card")->GetComponent<ShopItemUpgrade>();
    int lit = 0;
    for (const Ref<Image>& dot : wall->upgradeDots) lit += SpriteName(dot.Get()) == "shop_dot_on";
    EXPECT_EQ(lit, 1);
    // The engine goes first, so that it is no longer using the database when the folder is
    // deleted.
    engine.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace parapet
