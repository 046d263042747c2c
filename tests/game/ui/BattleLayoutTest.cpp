/*
 * Loads the shipped BattleUI prefab at several screen sizes and checks the resulting rectangles:
 * HUD parts stay apart and on screen, the speed hint points at its button, and every listed panel
 * fits. Each test runs once per ScreenCase, whose size is set before the scene loads. Tests switch
 * parts on, step a frame so that components start, and force a layout before they read any
 * rectangle. The last test swaps the sides of the screen and expects a new arrangement.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/ui/battle/BattleLayout.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// One screen to test. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct ScreenCase {
    const char* name;
    float width;
    float height;
};
// GoogleTest finds this by its name and argument type and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

// The shipped battle interface on screens from 4:3 to 21:9 and in portrait.
class BattleLayoutTest : public test::EngineFixture,
                         public ::testing::WithParamInterface<ScreenCase> {
protected:
    BattleLayoutTest() {
        // Set before loading, so the interface is arranged for this size from its first frame.
        engine().input().screenSize = {GetParam().width, GetParam().height};
        EXPECT_TRUE(LoadScene(R"({"objects": [{"name": "BattleUI", "prefab": "BattleUI"}]})"));
        root = scene().Find("BattleUI");
        Step();
    }
    // Paths start below the BattleUI root, as in UI/HUD/Health.
    GameObject& Part(const std::string& path) {
        Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    UiRect RectOf(const std::string& path) {
        return Part(path).GetComponent<RectTransform>()->rect();
    }
    // The HUD with the speed hint up (its button hides it when it starts).
    void ShowHud() {
        Part("UI").SetActive(true);
        Step();
        // Must follow the step: the button's start would hide the hint again. The forced layout
        // then brings the rectangles up to date without another frame.
        Part("UI/SpeedButton/Hint").SetActive(true);
        Layout();
    }
    void Layout() { engine().GetModule<UiModule>()->LayoutNow(); }
    static bool Overlap(const UiRect& a, const UiRect& b) {
        // The comparisons are strict, so parts that merely touch do not overlap: 0 to 10 and 10 to
        // 20 are apart.
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y &&
               b.min.y < a.max().y;
    }
    // The margin e absorbs rounding: on a screen 1280 wide, a right edge at 1280.4 passes and one
    // at 1280.6 does not.
    static bool Inside(const UiRect& r, const UiRect& screen, float e = 0.5f) {
        return r.min.x >= screen.min.x - e && r.min.y >= screen.min.y - e &&
               r.max().x <= screen.max().x + e && r.max().y <= screen.max().y + e;
    }
    UiRect Screen() const { return {{0, 0}, {GetParam().width, GetParam().height}}; }
    // Every active element under path, with its rect.
    void Collect(Transform& t, const std::string& path,
                 std::vector<std::pair<std::string, UiRect>>& out) {
        // A hidden element hides its whole subtree, so nothing below it is listed.
        if (!t.gameObject().activeInHierarchy()) return;
        // An element without a RectTransform adds no entry, but its children are still visited.
        if (auto* rt = t.gameObject().GetComponent<RectTransform>())
            out.push_back({path, rt->rect()});
        for (int i = 0; i < t.childCount(); ++i)
            Collect(*t.GetChild(i), path + "/" + t.GetChild(i)->gameObject().name(), out);
    }

    GameObject* root = nullptr;
};

TEST_P(BattleLayoutTest, HudPartsNeitherOverlapNorLeaveTheScreen) {
    ShowHud();
    // Each counter with the icon that sticks out of it counts as one.
    const auto withIcon = [&](const std::string& path) {
        // Joins both boxes into the smallest one around them. Listed separately, a counter and its
        // own icon would be reported as overlapping.
        UiRect a = RectOf(path), b = RectOf(path + "/Icon");
        const Vector2 lo{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
        const Vector2 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
        // UiRect takes a corner and a size, not two corners.
        return UiRect{lo, hi - lo};
    };
    const std::vector<std::pair<std::string, UiRect>> parts = {
        {"Health", RectOf("UI/HUD/Health")},
        {"Level", RectOf("UI/HUD/LevelName")},
        {"Wave", RectOf("UI/HUD/Wave")},
        {"WaveLabel", RectOf("UI/HUD/WaveLabel")},
        {"Exp", withIcon("UI/HUD/Exp")},
        {"Coins", withIcon("UI/HUD/Coins")},
        {"Pause", RectOf("UI/PauseButton")},
        {"Speed", RectOf("UI/SpeedButton")},
        {"SpeedLabel", RectOf("UI/SpeedButton/Label")},
        {"HintArrow", RectOf("UI/SpeedButton/Hint/Pointer")},
        {"HintText", RectOf("UI/SpeedButton/Hint/Tip")},
        {"Sound", RectOf("UI/SoundButton")},
        {"Music", RectOf("UI/MusicButton")},
        {"Help", RectOf("UI/HelpButton")},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty rectangle could pass the check against the screen edges, so a part must have an
        // area too.
        EXPECT_GT(parts[i].second.size.x * parts[i].second.size.y, 0.0f) << parts[i].first;
        EXPECT_TRUE(Inside(parts[i].second, Screen())) << parts[i].first << " is cut";
        // Starting at i + 1 tests each pair once and never a part against itself: 14 parts make 91
        // pairs. The speed button's label and hint are its children, yet they must stay clear of
        // it as well.
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " overlaps " << parts[j].first;
    }
    // The health text and the bars' fills stay inside their frames.
    const UiRect health = RectOf("UI/HUD/Health");
    EXPECT_TRUE(Inside(RectOf("UI/HUD/Health/Value"), health, 2.0f));
    EXPECT_TRUE(Inside(RectOf("UI/HUD/Health/Area"), health));
    EXPECT_TRUE(Inside(RectOf("UI/HUD/Wave/Area"), RectOf("UI/HUD/Wave")));
}

TEST_P(BattleLayoutTest, TheSpeedHintPointsAtItsButton) {
    ShowHud();
    const UiRect button = RectOf("UI/SpeedButton");
    const UiRect arrow = RectOf("UI/SpeedButton/Hint/Pointer");
    // The arrow's picture points down and to the right from its box's top-left corner: the
    // button lies that way, just past the box's bottom-right corner.
    EXPECT_LE(arrow.max().x, button.min.x + 1);
    // Here y grows upwards: the arrow's lower edge sits at the button's top or above it, give or
    // take 1.
    EXPECT_GE(arrow.min.y, button.max().y - 1);
    // Keeps the arrow near: one 40 wide must end less than 20 from the button's left edge.
    EXPECT_LT(button.min.x - arrow.max().x, arrow.size.x * 0.5f);
    EXPECT_LT(arrow.min.y - button.max().y, arrow.size.y * 0.5f);
}

TEST_P(BattleLayoutTest, EveryPanelFitsWhole) {
    for (const char* panel : {"Start", "Pause", "Help", "Victory", "Fail", "Loading"}) {
        GameObject& p = Part(panel);
        p.SetActive(true);
        // Buttons a panel shows later are shown too.
        std::vector<std::pair<std::string, UiRect>> parts;
        Transform& t = p.transform();
        // Goes exactly two levels down. Anything hidden deeper stays hidden and is skipped by
        // Collect.
        for (int i = 0; i < t.childCount(); ++i)
            for (int k = 0; k < t.GetChild(i)->childCount(); ++k)
                t.GetChild(i)->GetChild(k)->gameObject().SetActive(true);
        // The step lets the newly shown components start, and the layout after it settles the
        // rectangles that Collect reads.
        Step();
        Layout();
        Collect(t, panel, parts);
        for (const auto& [path, rect] : parts)
            EXPECT_TRUE(Inside(rect, Screen())) << path << " is cut";
        // Closed again so that the next panel is measured with this one out of the way.
        p.SetActive(false);
    }
}

TEST_P(BattleLayoutTest, ArrangesAgainWhenTheScreenChanges) {
    auto* layout = root->GetComponent<BattleLayout>();
    ASSERT_NE(layout, nullptr);
    const Vector2 before = layout->arrangedFor();
    // Swaps the sides, 1280 by 720 becoming 720 by 1280. This needs every case to have unequal
    // sides, or the size would not change.
    engine().input().screenSize = {GetParam().height, GetParam().width};  // turned
    Step();
    EXPECT_NE(layout->arrangedFor(), before);
}

// The last argument names each run after its case, so a failure shows the screen, as in
// EveryPanelFitsWhole/Portrait.
INSTANTIATE_TEST_SUITE_P(Screens, BattleLayoutTest,
                         ::testing::Values(ScreenCase{"Design", 1280, 720},
                                           ScreenCase{"FourByThree", 800, 600},
                                           ScreenCase{"Portrait", 480, 800},
                                           ScreenCase{"VeryWide", 1280, 400},
                                           ScreenCase{"TwentyOneByNine", 2520, 1080},
                                           ScreenCase{"SmallPhonePortrait", 360, 780}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parapet
