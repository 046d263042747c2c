// The Android side of the ad bridge against a real JVM, with the platform's helper and listener
// played by stand-ins written in Java (java/com/game/vantabridge/).
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/VantaAdsitem.h"
#include "game/ads/android/GameAndroidAdClient.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// One JVM for the whole run: a process cannot make a second one.
JavaVM* TheVm() {
    // The static's initialiser runs once, and its result is kept for the rest of the process. A
    // failed start is kept as null too, and SetUp() checks for that before anything uses the
    // pointer.
    static JavaVM* vm = [] {
        // The options hold a pointer into this string, so it has to live until JNI_CreateJavaVM
        // returns.
        std::string classPath = std::string("-Djava.class.path=") + PARAPET_ADS_JAVA_CLASSES;
        // JNI declares the option text as a plain char*, hence the casts. -Xrs cuts down the JVM's
        // own use of signals, which leaves those such as SIGINT and SIGTERM to the test process.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        // The empty braces leave ignoreUnrecognized false, so a JVM that does not know an option
        // refuses to start instead of dropping it.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must match the number of entries in `options`.
        args.nOptions = 2;
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// GetEnv answers only for a thread attached to the JVM; on another thread `env` stays null. The
// thread that created the JVM is attached, so these helpers belong on the test's thread.
JNIEnv* Env() {
    void* env = nullptr;
    TheVm()->GetEnv(&env, JNI_VERSION_1_8);
    return static_cast<JNIEnv*>(env);
}

// The stand-in helper's knobs and its record of calls.
struct Helper {
    // Looked up at each use, because FindClass returns a local reference, which must not be kept
    // in a static or shared between threads. With no Java method on the stack it goes to the
    // system class loader, which searches the class path given above.
    static jclass Class() { return Env()->FindClass("com/game/vantabridge/GameAdHelper"); }
    // "Z" is JNI's signature for boolean. The field is static, so the value stays until the next
    // call, across tests.
    static void SetReady(bool ready) {
        JNIEnv* env = Env();
        jclass c = Class();
        env->SetStaticBooleanField(c, env->GetStaticFieldID(c, "ready", "Z"), ready);
    }
    // `field` must name a static String of the helper; for another name GetStaticFieldID returns
    // null and leaves an exception pending.
    static void SetText(const char* field, const char* value) {
        JNIEnv* env = Env();
        jclass c = Class();
        env->SetStaticObjectField(c, env->GetStaticFieldID(c, field, "Ljava/lang/String;"),
                                  env->NewStringUTF(value));
    }
    // The calls so far as Java prints a list ("[a, b]"), and a fresh list after.
    static std::string TakeCalls() {
        JNIEnv* env = Env();
        jclass c = Class();
        jobject list =
            env->GetStaticObjectField(c, env->GetStaticFieldID(c, "calls", "Ljava/util/List;"));
        // The methods are looked up on the list's own class, so the concrete kind of List does not
        // matter.
        jclass listClass = env->GetObjectClass(list);
        auto text = static_cast<jstring>(env->CallObjectMethod(
            list, env->GetMethodID(listClass, "toString", "()Ljava/lang/String;")));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // Copied before the release, after which `chars` is no longer valid.
        std::string out(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->CallVoidMethod(list, env->GetMethodID(listClass, "clear", "()V"));
        return out;
    }
};

class GameAndroidAdClientTest : public test::EngineFixture {
protected:
    // Borrowed from the installed client; not to be used after TearDown() has installed null.
    GameAndroidAdClient* bridge = nullptr;
    // What the handlers from Listen() heard, in order, each entry as the event's short name with
    // its parameter in brackets.
    std::vector<std::string> heard;

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test reaches Env() with a
        // null JVM.
        ASSERT_NE(TheVm(), nullptr) << "the JVM did not start";
        // The knobs are static fields in a JVM shared by the whole run, so each test starts by
        // setting all three; otherwise a throwFrom left by one test would break the next.
        Helper::SetReady(true);
        Helper::SetText("throwFrom", "");
        Helper::SetText("rewardScript", "show,reward,close");
        auto made = std::make_unique<GameAndroidAdClient>(TheVm());
        bridge = made.get();
        IGameAdClient::Install(std::move(made));
        // Emptied after the bridge is built, so that TakeCalls() in a test returns only the test's
        // own calls.
        Helper::TakeCalls();
        AdsManager::AdResult.TakeAll();
    }
    void TearDown() override {
        AdsManager::AdResult.TakeAll();
        IGameAdClient::Install(nullptr);
    }
    // The handler holds the fixture and the bare `name` pointer, so pass a literal. It also checks
    // that the event names the bridge as its sender.
    void Listen(GameAdEvent& event, const char* name) {
        event.Add(this, [this, name](IGameAdClient& sender, const GameAdEventArgs& args) {
            EXPECT_EQ(&sender, bridge);
            heard.push_back(std::string(name) + "(" + args.param + ")");
        });
    }
    // Listening to every event the bridge tests know lets a stray callback show up as an extra
    // entry. An empty expectation, as for hideBanner, means something only because of this.
    void ListenToAll() {
        Listen(bridge->onRewardAdLoadEvent, "load");
        Listen(bridge->onRewardAdShowEvent, "rewardShow");
        Listen(bridge->onRewardAdCloseEvent, "rewardClose");
        Listen(bridge->onRewardEvent, "reward");
        Listen(bridge->onInterAdShowEvent, "interShow");
        Listen(bridge->onInterAdCloseEvent, "interClose");
        Listen(bridge->onVideoAdShowEvent, "videoShow");
        Listen(bridge->onVideoAdCloseEvent, "videoClose");
        Listen(bridge->onBannerAdShowEvent, "bannerShow");
    }
};

TEST_F(GameAndroidAdClientTest, SetUpHandsTheHelperTheBridgesListener) {
    ASSERT_NE(bridge->gameAdHelper, nullptr);
    JNIEnv* env = Env();
    jclass c = Helper::Class();
    jobject last = env->GetStaticObjectField(
        c, env->GetStaticFieldID(c, "last", "Lcom/game/vantabridge/GameAdHelper;"));
    // Two JNI references to one Java object may differ as pointers, so IsSameObject is needed here
    // and not ==.
    EXPECT_TRUE(env->IsSameObject(last, bridge->gameAdHelper));
    EXPECT_EQ(log.ErrorCount(), 0);
}

// One bridge operation with all its expected traces: the Java call, the log line and the callbacks
// in their order.
struct Operation {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*call)(IGameAdClient&);
    // The whole list as Java prints it, brackets included, so one call too many fails as well.
    const char* javaCalls;
    const char* logged;  // "" for the queries, which log only their failures
    std::vector<std::string> events;
};

void PrintTo(const Operation& o, std::ostream* os) {
    *os << o.name;
}

class BridgeOperationTest : public GameAndroidAdClientTest,
                            public ::testing::WithParamInterface<Operation> {};

// Nothing is dispatched by hand: a callback made during the call, on the game's own thread, must
// be heard before the call returns.
TEST_P(BridgeOperationTest, CallsTheHelperMethodOfItsNameAndRaisesItsCallbacks) {
    const Operation& op = GetParam();
    // Has to come before the call, which already raises the events.
    ListenToAll();
    op.call(*bridge);
    EXPECT_EQ(Helper::TakeCalls(), op.javaCalls);
    if (*op.logged) {
        EXPECT_TRUE(log.Contains(op.logged)) << op.logged;
    }
    EXPECT_EQ(heard, op.events);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The showReward row sends "coins" and expects it back in all three events, which shows that the
// parameter survives the way into Java and out again. The query rows check their answer inside the
// lambda, as `call` returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, BridgeOperationTest,
    ::testing::Values(Operation{"showReward",
                                [](IGameAdClient& b) { b.showReward("coins"); },
                                "[showReward(coins)]",
                                "GameAndroidAdClient : showReward ",
                                {"rewardShow(coins)", "reward(coins)", "rewardClose(coins)"}},
                      Operation{"showBanner",
                                [](IGameAdClient& b) { b.showBanner(""); },
                                "[showBanner()]",
                                "GameAndroidAdClient : showBanner ",
                                {"bannerShow()"}},
                      Operation{"hideBanner",
                                [](IGameAdClient& b) { b.hideBanner("b"); },
                                "[hideBanner(b)]",
                                "GameAndroidAdClient : hideBanner ",
                                {}},
                      Operation{"showInter",
                                [](IGameAdClient& b) { b.showInter(""); },
                                "[showInter()]",
                                "GameAndroidAdClient : showInter ",
                                {"interShow()", "interClose()"}},
                      Operation{"openPolicy",
                                [](IGameAdClient& b) { b.openPolicy(); },
                                "[openPolicy()]",
                                "GameAndroidAdClient : openPolicy ",
                                {}},
                      Operation{"isRewardAdReady",
                                [](IGameAdClient& b) { EXPECT_TRUE(b.isRewardAdReady("x")); },
                                "[isRewardAdReady(x)]",
                                "",
                                {}},
                      Operation{"isInterAdReady",
                                [](IGameAdClient& b) { EXPECT_TRUE(b.isInterAdReady()); },
                                "[isInterAdReady()]",
                                "",
                                {}},
                      Operation{"isVideoAdReady",
                                [](IGameAdClient& b) { EXPECT_TRUE(b.isVideoAdReady()); },
                                "[isVideoAdReady()]",
                                "",
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAndroidAdClientTest, CallbacksLogTheirNames) {
    bridge->showInter("");
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :onInterAdShow...vanta3d."));
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :onInterAdClose...vanta3d."));
}

TEST_F(GameAndroidAdClientTest, AJavaExceptionIsLoggedAndSwallowed) {
    Helper::SetText("throwFrom", "showInter");
    // The "Exception caught" line goes to the process's stderr and not to the game's log, so it
    // has to be caught there.
    testing::internal::CaptureStderr();
    bridge->showInter("");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Exception caught: java.lang.IllegalStateException: no fill for "
                           "showInter"),
              std::string::npos)
        << console;
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :showInter :  error.no fill for showInter"));

    // A readiness query that throws answers false.
    Helper::SetText("throwFrom", "isRewardAdReady");
    // The capture must be ended before another can begin. Its text is thrown away here, as only
    // the answer and the log matter.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bridge->isRewardAdReady(""));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :  error.no fill for isRewardAdReady"));

    // The JVM is left with no pending exception: the next call goes through.
    Helper::SetText("throwFrom", "");
    // Checking false and then true proves that the answer comes from Java: false alone could also
    // be the fallback of a failed query.
    Helper::SetReady(false);
    EXPECT_FALSE(bridge->isInterAdReady());
    Helper::SetReady(true);
    EXPECT_TRUE(bridge->isInterAdReady());
}

TEST_F(GameAndroidAdClientTest, CallbacksFromThePlatformsThreadWaitForTheGamesFrame) {
    ListenToAll();
    bridge->showVideo("v");  // the stand-in calls back from a thread of its own
    // Neither the events nor their log lines may appear yet, since game code is not written to run
    // on the platform's thread.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(log.Contains("onVideoAdShow"));
    // Plays the waiting callbacks on the game's thread, in the order in which they were made.
    bridge->DispatchCallbacks();
    EXPECT_EQ(heard, (std::vector<std::string>{"videoShow(v)", "videoClose(v)"}));
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :onVideoAdClose...vanta3d."));
}

// This bridge is built directly and never installed. With a null JVM there is no helper, so a
// query answers false and a show call leaves only a log line.
TEST_F(GameAndroidAdClientTest, WithoutAJvmEveryCallFailsQuietly) {
    GameAndroidAdClient none(nullptr);
    EXPECT_EQ(none.gameAdHelper, nullptr);
    EXPECT_FALSE(none.isRewardAdReady(""));
    none.showReward("");
    EXPECT_TRUE(log.Contains("GameAndroidAdClient :showReward :  error.no ad helper"));
}

// Rewarded videos through the real bridge: the stand-in plays the platform's callbacks in the
// order given, during showReward.
struct VideoScript {
    // Comma-separated callback names. The text is handed to the Java helper as it stands and also
    // labels the row in failures.
    const char* script;
    // Coins expected in the end: 20 whenever the script has a reward, however often it is
    // repeated, otherwise 0.
    int paid;
};

void PrintTo(const VideoScript& v, std::ostream* os) {
    *os << v.script;
}

class BridgeVideoTest : public GameAndroidAdClientTest,
                        public ::testing::WithParamInterface<VideoScript> {};

// Follows one press all the way: button, manager, bridge, Java helper, and the callbacks back to
// the payment.
TEST_P(BridgeVideoTest, ARewardedVideoPaysOnceOrNothing) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
      {"name": "Button", "components": [{"type": "VantaAdsitem"}]}]})"));
    Step();
    // Must be set before the press, because the helper plays the script inside showReward.
    Helper::SetText("rewardScript", GetParam().script);
    const int before = GlobalValue::SavedCoins();
    SceneManager::GetActiveScene().Find("Button")->GetComponent<VantaAdsitem>()->WatchVideoAd();
    // Steps past the one-second delay between the video and its payment.
    StepSeconds(1.5);
    EXPECT_EQ(GlobalValue::SavedCoins() - before, GetParam().paid);
    // Searched for and not compared whole, because readiness queries land in the same list. The
    // empty brackets show that the button passes an empty parameter.
    EXPECT_NE(Helper::TakeCalls().find("showReward()"), std::string::npos);
}

// No name generator is given, so gtest numbers the rows; the scripts contain commas, which test
// names may not.
INSTANTIATE_TEST_SUITE_P(Scripts, BridgeVideoTest,
                         ::testing::Values(VideoScript{"show,reward,close", 20},
                                           VideoScript{"show,close", 0},
                                           VideoScript{"show,close,reward", 20},
                                           VideoScript{"show,reward,close,reward,close", 20}));

}  // namespace
}  // namespace parapet
