#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GiftVideoAd.h"
#include "game/ads/IGameAdClient.h"
#include "game/ads/VantaAdsitem.h"
#include "game/battle/GameManager.h"
#include "game/progress/GlobalValue.h"
#include "tests/game/ads/AdsStandInClient.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The ad manager with its test screens, two reward buttons and a gift button.
constexpr const char* kScene = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "AdsManager", "isTesMode": %TEST%,
     "testBanner": {"ref": "AdsManager/Banner"}, "testInterstitial": {"ref": "AdsManager/Inter"},
     "testRewardedVideo": {"ref": "AdsManager/Video"}}],
   "children": [{"name": "Banner"}, {"name": "Inter"}, {"name": "Video"}]},
  {"name": "ButtonA", "components": [{"type": "VantaAdsitem", "but": {"ref": "ButtonA/But"},
     "rewardedTxt": {"ref": "ButtonA/Label"}}],
   "children": [{"name": "But"}, {"name": "Label", "components": [{"type": "Text"}]}]},
  {"name": "ButtonB", "components": [{"type": "VantaAdsitem", "but": {"ref": "ButtonB/But"}}],
   "children": [{"name": "But"}]},
  {"name": "Gift", "components": [{"type": "GiftVideoAd", "button": {"ref": "Gift/But"},
     "rewardedTxt": {"ref": "Gift/Label"}}],
   "children": [{"name": "But"}, {"name": "Label", "components": [{"type": "Text"}]}]}]})";

// Replaces the one marker in kScene with a bare JSON boolean; 6 is the length of "%TEST%". The
// marker has to stay in the scene text: without it find() returns npos and replace() throws.
std::string SceneText(bool testMode) {
    std::string s = kScene;
    s.replace(s.find("%TEST%"), 6, testMode ? "true" : "false");
    return s;
}

// The client goes in during construction, before a test body can load a scene, so a manager never
// starts against the bridge of an earlier test.
class AdsManagerTest : public test::EngineFixture {
protected:
    // Borrowed: the owner is whatever Install() hands the unique_ptr to. Do not use it once
    // another client has been installed.
    test::AdsStandInClient* client = nullptr;

    AdsManagerTest() {
        // The raw pointer has to be taken before the move, which leaves `c` empty.
        auto c = std::make_unique<test::AdsStandInClient>();
        client = c.get();
        IGameAdClient::Install(std::move(c));
        // AdResult is static and outlives the test. A handler left behind could still point at
        // locals of a finished test, such as the `results` vector below, so the event is emptied
        // on both sides.
        AdsManager::AdResult.TakeAll();
    }
    ~AdsManagerTest() override {
        AdsManager::AdResult.TakeAll();
        IGameAdClient::Install(nullptr);
    }
    // Steps one frame so that the components have started before Instance is read. The result is
    // the manager in charge, which need not be the one in the scene just loaded: after a second
    // load it is still the first.
    AdsManager* Load(bool testMode) {
        EXPECT_TRUE(LoadScene(SceneText(testMode)));
        Step();
        return AdsManager::Instance;
    }
    // Finds a component by its object's name, which must exist in the scene since nothing is
    // checked for null. Inside the fixture this name hides the engine's Button class, so tests
    // that need the class write parapet::Button.
    template <class T>
    T* Button(const char* name) {
        return engine().scenes().Find(name)->GetComponent<T>();
    }
    // The objects the components were given in the scene, by their paths there.
    GameObject* Child(std::string_view path) {
        // The path is only a key to these lines; the object comes from the component's own
        // reference, so a reference that failed to resolve shows up as null. A new path needs a
        // line of its own.
        AdsManager* ads = AdsManager::Instance;
        if (path == "AdsManager/Banner") return ads->testBanner.Get();
        if (path == "AdsManager/Inter") return ads->testInterstitial.Get();
        if (path == "AdsManager/Video") return ads->testRewardedVideo.Get();
        if (path == "ButtonA/But") return Button<VantaAdsitem>("ButtonA")->but.Get();
        if (path == "Gift/But") return Button<GiftVideoAd>("Gift")->button.Get();
        return nullptr;
    }
    int Coins() { return GlobalValue::SavedCoins(); }
};

// One rewarded video (or a few), as the platform and the player play it: "A" and "B" press
// the two reward buttons, "reward" and "close" are the platform's callbacks.
struct Flow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters gtest accepts there.
    const char* name;
    // Played in order within one frame, except that "wait" lets 1.5 seconds pass. A word the test
    // does not compare against does nothing.
    std::vector<std::string> steps;
    int paid;  // coins paid in the end
};

// gtest finds this by argument-dependent lookup and prints the name in a failure instead of the
// struct's raw bytes.
void PrintTo(const Flow& f, std::ostream* os) {
    *os << f.name;
}

class AdsFlowTest : public AdsManagerTest, public ::testing::WithParamInterface<Flow> {};

// In TwoPaidVideos the "wait" lets the first 20 coins arrive before B is pressed, and the closing
// 1.5 seconds bring the second 20, which makes 40. The other rows put all their callbacks into a
// single frame.
TEST_P(AdsFlowTest, EachVideoPaysAtMostOnce) {
    Load(false);
    const int before = Coins();
    for (const std::string& step : GetParam().steps) {
        if (step == "A") Button<VantaAdsitem>("ButtonA")->WatchVideoAd();
        if (step == "B") Button<VantaAdsitem>("ButtonB")->WatchVideoAd();
        if (step == "reward") client->Reward();
        if (step == "close") client->Close();
        if (step == "wait") StepSeconds(1.5);
    }
    // Payment comes about a second after the video, so reading the coins right after the last step
    // would miss it.
    StepSeconds(1.5);
    EXPECT_EQ(Coins() - before, GetParam().paid);
}

// The rows fix three rules. Reward and close may come in either order, repeated callbacks or
// presses add nothing, and a press whose video went unpaid leaves no claim behind: in
// OtherButtonAfterAnUnpaidVideo only B's video pays, so the sum is 20 and not 40. Callbacks
// without a press pay nothing.
INSTANTIATE_TEST_SUITE_P(
    Videos, AdsFlowTest,
    ::testing::Values(
        Flow{"RewardThenClose", {"A", "reward", "close"}, 20},
        Flow{"CloseWithoutReward", {"A", "close"}, 0},
        Flow{"RewardAfterClose", {"A", "close", "reward"}, 20},
        Flow{"RepeatedCallbacks", {"A", "reward", "close", "reward", "close"}, 20},
        Flow{"SecondPressBeforeTheVideo", {"A", "A", "reward", "close"}, 20},
        Flow{"SameButtonAfterAnUnpaidVideo", {"A", "close", "A", "reward", "close"}, 20},
        Flow{"OtherButtonAfterAnUnpaidVideo", {"A", "close", "B", "reward", "close"}, 20},
        Flow{"TwoPaidVideos", {"A", "reward", "close", "wait", "B", "reward", "close"}, 40},
        Flow{"NoPressNoPay", {"reward", "close"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, PaysOneSecondAfterTheCloseAndNoResultWithoutTheReward) {
    Load(false);
    std::vector<int> results;
    const int before = Coins();
    // A failed result would be stored as -1, so it could not pass for an empty list or for a
    // payment.
    AdsManager::AdResult.Add(&results, [&](bool ok, int n) { results.push_back(ok ? n : -1); });
    AdsManager::Instance->ShowRewardAd();
    client->Close();
    StepSeconds(3);
    EXPECT_TRUE(results.empty()) << "a video closed without its reward raises no result";
    // Added again under the same key. The single 20 expected below also shows that the handler
    // from the unpaid video does not report a second time.
    AdsManager::AdResult.Add(&results, [&](bool ok, int n) { results.push_back(ok ? n : -1); });
    AdsManager::Instance->ShowRewardAd();
    client->Reward();
    client->Close();
    // 0.9 and then 0.2 seconds put the one-second delay between two checks: nothing yet at 0.9,
    // exactly one result at 1.1.
    StepSeconds(0.9);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.2);
    EXPECT_EQ(results, std::vector<int>{20});
    EXPECT_EQ(Coins(), before) << "only the buttons pay coins";
}

TEST_F(AdsManagerTest, TalksToThePlatformOutsideTestMode) {
    AdsManager* ads = Load(false);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(IInterstitialAds::Instance, ads);
    // The first request finds no interstitial ready, so it must stop after the query. That is why
    // the expected list has two isInterAdReady entries but one showInter().
    client->interReady = false;
    ads->ShowInterstitial();
    client->interReady = true;
    ads->ShowInterstitial();
    ads->showVideo("gift");
    EXPECT_TRUE(log.Contains("show inter"));
    EXPECT_TRUE(log.Contains("Developer show reward....gift"));
    std::vector<std::string> shown;
    // Reward readiness is also asked while the scene runs, so those entries are left out. The
    // showBanner() at the head of the list comes from loading the scene, not from a call in this
    // test.
    for (const std::string& c : client->calls)
        if (!c.starts_with("isRewardAdReady")) shown.push_back(c);
    EXPECT_EQ(shown, (std::vector<std::string>{"showBanner()", "isInterAdReady", "isInterAdReady",
                                               "showInter()", "showReward(gift)"}));
    EXPECT_FALSE(Child("AdsManager/Banner")->activeSelf());
    EXPECT_FALSE(Child("AdsManager/Inter")->activeSelf());
}

TEST_F(AdsManagerTest, TestModeCallsNoPlatformAndDrawsItsOwnAds) {
    AdsManager* ads = Load(true);
    // The platform says no while the manager must say yes, so the answer cannot have come from the
    // client.
    client->rewardReady = false;
    EXPECT_TRUE(ads->isRewardAdAvailable(""));
    EXPECT_TRUE(Child("AdsManager/Banner")->activeSelf());
    ads->ShowInterstitial();
    EXPECT_TRUE(Child("AdsManager/Inter")->activeSelf());
    ads->CloseTestInterstitial();
    EXPECT_FALSE(Child("AdsManager/Inter")->activeSelf());

    const int before = Coins();
    // No callback is raised here: in test mode the manager ends its own video and pays after about
    // a second, checked at 0.9 and 1.1 seconds.
    Button<VantaAdsitem>("ButtonA")->WatchVideoAd();
    EXPECT_TRUE(Child("AdsManager/Video")->activeSelf());
    StepSeconds(0.9);
    EXPECT_EQ(Coins(), before);
    StepSeconds(0.2);
    EXPECT_EQ(Coins(), before + 20);
    EXPECT_FALSE(Child("AdsManager/Video")->activeSelf());
    // Long enough for a second payment to show if the test video ended twice.
    StepSeconds(3);
    EXPECT_EQ(Coins(), before + 20);
    // The message is evaluated only when the check fails, and then the list has an entry, so
    // front() is valid.
    EXPECT_TRUE(client->calls.empty()) << client->calls.front();
}

TEST_F(AdsManagerTest, ASecondManagerInAReloadedFirstSceneRemovesItself) {
    AdsManager* first = Load(false);
    ASSERT_NE(first, nullptr);
    // The same scene again, while the first manager lives on outside it.
    Load(false);
    Step();
    EXPECT_EQ(AdsManager::Instance, first);
    std::vector<AdsManager*> managers;
    // Both scenes are searched, because the survivor and a newcomer would not have to be in the
    // same one.
    engine().scenes().active().FindObjectsOfType(managers, true);
    engine().scenes().persistent().FindObjectsOfType(managers, true);
    EXPECT_EQ(managers, std::vector<AdsManager*>{first});
    // The survivor alone listens to the platform: one video still pays once.
    const int before = Coins();
    Button<VantaAdsitem>("ButtonA")->WatchVideoAd();
    client->Reward();
    client->Close();
    StepSeconds(1.5);
    EXPECT_EQ(Coins() - before, 20);
}

TEST_F(AdsManagerTest, ButtonsShowOnlyWhileAVideoCanPlay) {
    Load(false);
    Step();
    EXPECT_TRUE(Child("ButtonA/But")->activeSelf());
    EXPECT_EQ(Button<VantaAdsitem>("ButtonA")->rewardedTxt->text, "+20");
    EXPECT_EQ(Button<GiftVideoAd>("Gift")->rewardedTxt->text, "20");
    EXPECT_TRUE(log.Contains("Developer isReady video....True"));
    client->rewardReady = false;
    // Several frames with the same answer, so that the log count below can tell a message per
    // change from a message per frame.
    Step(3);
    EXPECT_FALSE(Child("ButtonA/But")->activeSelf());
    EXPECT_FALSE(Child("Gift/But")->activeSelf());
    EXPECT_EQ(Button<VantaAdsitem>("ButtonA")->rewardedTxt->text, "NO AD AVAILABLE NOW!");
    EXPECT_EQ(log.Count("Developer isReady video....False"), 1) << "logged when it changes";

    // A gift press hides its button for two seconds.
    client->rewardReady = true;
    Button<GiftVideoAd>("Gift")->WatchVideoAd();
    Step();
    EXPECT_FALSE(Child("Gift/But")->activeSelf());
    StepSeconds(2.1);
    EXPECT_TRUE(Child("Gift/But")->activeSelf());

    // Without a manager the buttons hide and say so.
    Object::Destroy(AdsManager::Instance->gameObjectPtr());
    // Two frames, since the manager's removal and the buttons' reaction to it need not fall into
    // the same one.
    Step(2);
    EXPECT_EQ(AdsManager::Instance, nullptr);
    // Both static pointers have to be cleared with the manager; either one left set would point at
    // a destroyed object.
    EXPECT_EQ(IInterstitialAds::Instance, nullptr);
    EXPECT_FALSE(Child("ButtonA/But")->activeSelf());
    EXPECT_EQ(Button<VantaAdsitem>("ButtonA")->rewardedTxt->text, "NO AD AVAILABLE NOW!");
}

TEST_F(AdsManagerTest, TheDesktopBridgeIsNeverReady) {
    IGameAdClient::Install(nullptr);
    AdsManager* ads = Load(false);
    EXPECT_FALSE(ads->isRewardAdAvailable(""));
    ads->ShowRewardAd();
    ads->ShowInterstitial();
    Step();
    EXPECT_FALSE(Child("ButtonA/But")->activeSelf());
    EXPECT_FALSE(Child("AdsManager/Inter")->activeSelf());
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// The shipped prefab: its references hold, and test mode draws the banner and the screens.
TEST_F(AdsManagerTest, TheShippedManagerDrawsTestModesScreens) {
    // Set before the load, because the manager takes the flag up as it starts.
    AdsManager::testModeFromCommandLine = true;
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "AdsManager", "prefab": "ads/AdsManager"}]})"));
    Step();
    // The flag is static and would put the managers of later tests into test mode. The running
    // manager keeps its mode, as the next checks show.
    AdsManager::testModeFromCommandLine = false;
    AdsManager* ads = AdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->isTesMode);
    ASSERT_NE(ads->testBanner.Get(), nullptr);
    ASSERT_NE(ads->testInterstitial.Get(), nullptr);
    ASSERT_NE(ads->testRewardedVideo.Get(), nullptr);
    // activeInHierarchy also depends on the parents, so a banner switched on under a switched-off
    // parent fails here.
    EXPECT_TRUE(ads->testBanner->activeInHierarchy());
    EXPECT_FALSE(ads->testInterstitial->activeSelf());
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->testInterstitial->activeInHierarchy());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(client->calls.empty());
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// The shipped reward buttons, pressed through their screen buttons: one video, one payment.
TEST_F(AdsManagerTest, TheShippedRewardButtonsPayThroughTheirScreenButtons) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "AdsManager", "prefab": "ads/AdsManager"},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [{"name": "Watch", "prefab": "ads/WatchVideoForCoins"},
                    {"name": "Gift", "prefab": "ads/GiftVideo"}]}]})"));
    Step(2);
    auto* watch = Button<VantaAdsitem>("Watch");
    auto* gift = Button<GiftVideoAd>("Gift");
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(watch->rewardedTxt->text, "+20");
    EXPECT_EQ(gift->rewardedTxt->text, "20");
    EXPECT_EQ(log.ErrorCount(), 0);
    int before = Coins();
    // Click() goes through the prefab's own wiring, so a button not connected to its component
    // would pay nothing.
    watch->but->GetComponent<parapet::Button>()->Click();
    watch->but->GetComponent<parapet::Button>()->Click();  // a second press before the video
    client->Reward();
    client->Close();
    StepSeconds(1.5);
    EXPECT_EQ(Coins() - before, 20);
    // Read anew, since the first video has already added its 20. The gift's video then closes
    // before it rewards, the opposite order.
    before = Coins();
    gift->button->GetComponent<parapet::Button>()->Click();
    client->Close();
    client->Reward();
    StepSeconds(1.5);
    EXPECT_EQ(Coins() - before, 20);
    // Outside test mode the policy button reaches the platform.
    AdsManager::Instance->CallOperation("openPolicy");
    EXPECT_EQ(client->calls.back(), "openPolicy");
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// The end of a battle asks the ad manager for one interstitial, won or lost.
TEST_F(AdsManagerTest, EachEndOfABattleAsksForOneInterstitial) {
    for (bool won : {true, false}) {
        ASSERT_TRUE(LoadScene(R"({"objects": [
          {"name": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "AdsManager", "components": [{"type": "AdsManager"}]}]})"));
        Step();
        // Loading may already have made calls, such as showing the banner; only those of the
        // battle's end are compared.
        client->calls.clear();
        GameManager* gm = GameManager::Instance;
        gm->StartGame();
        // The battle is ended twice, yet one query and one show are expected: a second end must
        // not ask again. No frame is stepped, so the request has to come within the call itself.
        for (int i = 0; i < 2; ++i) won ? gm->Victory() : gm->GameOver();
        EXPECT_EQ(client->calls, (std::vector<std::string>{"isInterAdReady", "showInter()"}))
            << (won ? "victory" : "game over");
    }
}

}  // namespace
}  // namespace parapet
