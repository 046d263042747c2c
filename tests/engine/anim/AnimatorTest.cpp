/*
 * Drives an Animator by calling Advance with chosen step lengths and checks the current state, the
 * parameters, the events received and the pose of the parts. Clips and controllers are parsed from
 * JSON inside the tests. A clip has to be registered with Clip before Figure is called, because
 * parsing the controller looks clips up by name. A step first tests the transitions against the
 * time already reached and then moves the time on, which explains many of the numbers below. Step
 * runs whole engine frames where the frame loop itself matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Counts the animation events it receives.
class Receiver : public Component {
public:
    int shots = 0;
    // The name added here is what the "function" field of a clip event refers to; an event with
    // another name does not reach this component.
    void Operations(OperationTable& ops) override {
        ops.Add("Shoot", [this] { ++shots; });
    }
};

// A figure with an arm (and a hand on it) whose clips and controllers are written in the test.
class AnimatorTest : public test::EngineFixture {
protected:
    // Registers three placeholder sprites under names of their own, so sprite keys can be resolved
    // and a test can tell by assetName which one is showing.
    AnimatorTest() {
        for (const char* name : {"poseA", "poseB", "poseStart"}) {
            auto s = Sprite::MakePlaceholder();
            s->SetAssetName(name);
            engine().assets().Add(Sprite::kKind, name, s);
        }
    }
    // Parses a clip, resolving its sprite keys through the asset database, and registers it under
    // the given name. The ASSERT leaves this helper only, so a test goes on after a clip that
    // failed to parse.
    void Clip(std::string_view name, std::string_view json) {
        auto clip = AnimationClip::Parse(
            json, name, [this](std::string_view s) { return engine().assets().Load<Sprite>(s); });
        ASSERT_TRUE(clip);
        clip->SetAssetName(name);
        engine().assets().Add(AnimationClip::kKind, name, clip);
    }
    // Clips are looked up while parsing, so one registered later is not picked up by this
    // controller.
    std::shared_ptr<AnimatorController> Controller(std::string_view json) {
        return AnimatorController::Parse(json, "test.controller.json", [this](std::string_view c) {
            return engine().assets().Load<AnimationClip>(c);
        });
    }
    // Builds a fresh figure on each call and points receiver and armRenderer at its parts. Earlier
    // figures stay in the scene, but their counts can then be read only through pointers the test
    // kept itself.
    Animator* Figure(std::string_view controllerJson) {
        GameObject* go = Create("Figure");
        receiver = go->AddComponent<Receiver>();
        GameObject* arm = Create("Arm");
        arm->transform().SetParent(&go->transform());
        // A position and a sprite that no clip here uses, so a part put back to its starting look
        // is told apart from one left at zero or at its last key.
        arm->transform().SetLocalPosition({0.3f, 0.7f, 0});
        armRenderer = arm->AddComponent<SpriteRenderer>();
        armRenderer->SetSprite(engine().assets().Load<Sprite>("poseStart"));
        GameObject* hand = Create("Hand");
        hand->transform().SetParent(&arm->transform());
        auto* a = go->AddComponent<Animator>();
        a->controller = Controller(controllerJson);
        return a;
    }
    std::string State(const Animator& a) {
        return std::string(a.GetCurrentAnimatorStateInfo().name);
    }

    Receiver* receiver = nullptr;
    SpriteRenderer* armRenderer = nullptr;
};

// Going to Shoot needs the trigger; coming back needs no condition, only the exit time. Exit times
// count in clip lengths, so 1.0 is 0.5 s for a half-second clip.
constexpr const char* kShootController = R"({
  "parameters": [{"name": "shoot", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Shoot", "clip": "shoot"}],
  "transitions": [
    {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "shoot", "mode": "if"}]},
    {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}]})";

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndExitTimeLeadsBack) {
    Clip("idle", R"({"length": 1, "loop": true})");
    Clip("shoot", R"({"length": 0.5, "loop": false})");
    Animator* a = Figure(kShootController);
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Idle");
    a->SetTrigger("shoot");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Shoot");
    EXPECT_FALSE(a->GetBool("shoot"));  // consumed by the transition
    // The step that entered Shoot already spent 0.1 s there, so this one reaches 0.55 s of 0.5 s.
    // The way out was tested before the time moved on, so it is the next step, however short, that
    // leaves.
    a->Advance(0.45f);                  // past the end: the clip holds its last pose
    EXPECT_EQ(State(*a), "Shoot");
    a->Advance(0.01f);
    EXPECT_EQ(State(*a), "Idle");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Idle");  // not shot again

    // Set and reset between two steps, the trigger is not seen by a transition.
    a->SetTrigger("shoot");
    a->ResetTrigger("shoot");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Idle");
    a->SetFloat("nothing", 1);
    EXPECT_TRUE(log.Contains("parameter 'nothing' does not exist"));
}

TEST_F(AnimatorTest, ConditionModesOnFloatsAndBools) {
    Clip("idle", R"({"length": 1, "loop": true})");
    struct Case {
        const char* type;
        const char* mode;
        float value, threshold;
        bool leaves;
    };
    // The rows at the threshold show that greater and less are strict: 0.1 against 0.1 satisfies
    // neither.
    const Case cases[] = {
        {"float", "greater", 0.5f, 0.1f, true},
        {"float", "greater", 0.1f, 0.1f, false},
        {"float", "less", 0.05f, 0.1f, true},
        {"float", "less", 0.1f, 0.1f, false},
        {"float", "equals", 2.0f, 2.0f, true},
        {"float", "equals", 2.5f, 2.0f, false},
        {"float", "notEqual", 2.5f, 2.0f, true},
        {"float", "notEqual", 2.0f, 2.0f, false},
        {"bool", "if", 1, 0, true},
        {"bool", "if", 0, 0, false},
        {"bool", "ifNot", 0, 0, true},
        {"bool", "ifNot", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.value << " vs " << c.threshold);
        // The parameter starts at the value that fails "if" or "ifNot", so the bool rows that
        // leave do so because of the SetBool call. std::to_string writes 0.1f as 0.100000, which
        // reads back as the same float, so the rows at the threshold really compare equal values.
        Animator* a = Figure(std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                             R"(", "default": )" + (c.mode == std::string("ifNot") ? "1" : "0") +
                             R"(}], "states": [{"name": "Idle", "clip": "idle"}, {"name": "Go"}],
            "transitions": [{"from": "Idle", "to": "Go", "conditions": [{"parameter": "p",
            "mode": ")" + c.mode +
                             R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}");
        if (std::string(c.type) == "bool")
            a->SetBool("p", c.value != 0.0f);
        else
            a->SetFloat("p", c.value);
        // One short step is enough, as the transition has no exit time and is tested before time
        // moves.
        a->Advance(0.02f);
        EXPECT_EQ(State(*a), c.leaves ? "Go" : "Idle");
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsAndHeldFlagsDoNotRestart) {
    Clip("idle", R"({"length": 1, "loop": true})");
    Clip("die", R"({"length": 1, "loop": false})");
    Clip("hit", R"({"length": 0.2, "loop": false})");
    Animator* a = Figure(R"({
      "parameters": [{"name": "isDead", "type": "bool"}, {"name": "hit", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Hit", "clip": "hit"},
                 {"name": "Die", "clip": "die"}],
      "transitions": [
        {"from": "Any", "to": "Die", "conditions": [{"parameter": "isDead", "mode": "if"}]},
        {"from": "Any", "to": "Hit", "conditions": [{"parameter": "hit", "mode": "if"}]},
        {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})");
    a->SetTrigger("hit");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Hit");
    // A trigger may enter the state that is already playing. The restart leaves 0.05 s of 0.2 s,
    // or 0.25; without it the time would be 0.15 s, or 0.75.
    a->SetTrigger("hit");  // a second hit starts the hit again
    a->Advance(0.05f);
    EXPECT_EQ(State(*a), "Hit");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4);
    // The flag stays true, so the transition from Any matches on each of the four steps, yet Die
    // must not be entered again from itself. Four times 0.25 s adds up to the full length; a
    // restart on each step would leave 0.25.
    a->SetBool("isDead", true);
    for (int i = 0; i < 4; ++i) a->Advance(0.25f);
    EXPECT_EQ(State(*a), "Die");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-4);  // never restarted
}

// In a looping state the exit time is a point in each round, and the transition opens for the step
// after the one that crosses it. A condition that becomes true later in the round has to wait for
// the next crossing.
TEST_F(AnimatorTest, ExitTimeOfALoopingStateWaitsForItsPointInTheRound) {
    Clip("idle", R"({"length": 1, "loop": true})");
    Animator* a = Figure(R"({
      "parameters": [{"name": "tired", "type": "bool"}],
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Rest"}],
      "transitions": [{"from": "Idle", "to": "Rest", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "tired", "mode": "if"}]}]})");
    for (int i = 0; i < 6; ++i) a->Advance(0.1f);  // 0.6 s: this round's 0.5 has gone by
    a->SetBool("tired", true);
    for (int i = 0; i < 9; ++i) a->Advance(0.1f);  // up to 1.5 s
    EXPECT_EQ(State(*a), "Idle");
    a->Advance(0.1f);  // the step that reached 1.5 opened the way
    EXPECT_EQ(State(*a), "Rest");
}

TEST_F(AnimatorTest, EventsFireOncePerRoundEvenWhenAFrameStepsOverThem) {
    Clip("idle", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Shoot"}]})");
    Animator* a = Figure(R"({"states": [{"name": "Idle", "clip": "idle"}]})");
    auto* second = a->gameObject().AddComponent<Receiver>();  // every component hears it
    a->Advance(0.4f);
    EXPECT_EQ(receiver->shots, 0);
    a->Advance(0.1f);  // lands exactly on it
    EXPECT_EQ(receiver->shots, 1);
    // An event belongs to the step that reaches it: starting from exactly 0.5 does not fire it a
    // second time.
    a->Advance(0.1f);
    EXPECT_EQ(receiver->shots, 1);
    a->Advance(2.0f);  // 0.6 → 2.6 passes 1.5 and 2.5
    EXPECT_EQ(receiver->shots, 3);
    EXPECT_EQ(second->shots, 3);

    // A clip that plays once fires once; an event at 0 fires as the state starts.
    Clip("once", R"({"length": 0.5, "events": [{"time": 0, "function": "Shoot"},
                                            {"time": 0.3, "function": "Shoot"},
                                            {"time": 0.4, "function": "Nobody"}]})");
    // Figure has moved receiver to the new figure, so the count starts from zero again; second
    // still belongs to the first one.
    Animator* b = Figure(R"({"states": [{"name": "Once", "clip": "once"}]})");
    // The event at 0 needs no time to be crossed; the step that starts the state fires it.
    b->Advance(0.01f);
    EXPECT_EQ(receiver->shots, 1);
    // The clip does not loop, so these steps pass 0.3 and 0.4 once and then stay at the end. That
    // adds one shot and one log line for the event without a receiver.
    for (int i = 0; i < 10; ++i) b->Advance(0.5f);
    EXPECT_EQ(receiver->shots, 2);
    EXPECT_EQ(log.Count("event 'Nobody' of clip 'once' has no receiver"), 1);

    // The engine advances animators with the frame's time.
    Animator* c = Figure(R"({"states": [{"name": "Idle", "clip": "idle"}]})");
    (void)c;
    // Sixty frames cross 0.5 once and stop short of 1.5. The two older figures advance as well,
    // but they count on receivers of their own.
    Step(60);
    EXPECT_EQ(receiver->shots, 1);
}

TEST_F(AnimatorTest, ClipLengthByNameFirstOfEqualNamesAndZeroWhenMissing) {
    Clip("fx/Die", R"({"length": 1.5})");
    Clip("other/Die", R"({"length": 3})");
    Clip("idle", R"({"length": 1, "loop": true})");
    Animator* a = Figure(R"({"states": [{"name": "Idle", "clip": "idle"},
        {"name": "A", "clip": "fx/Die"}, {"name": "B", "clip": "other/Die"}]})");
    // A clip is found by the part of its name after the slash. Both "fx/Die" and "other/Die"
    // match, and the first one gives 1.5 rather than 3.
    EXPECT_FLOAT_EQ(a->GetClipLength("Die"), 1.5f);
    EXPECT_FLOAT_EQ(a->GetClipLength("idle"), 1.0f);
    EXPECT_FLOAT_EQ(a->GetClipLength("Run"), 0.0f);
    EXPECT_FLOAT_EQ(Animator::ClipLength(a, "Die"), 1.5f);
    // The static form takes a null animator and answers 0, so callers need no check of their own.
    EXPECT_FLOAT_EQ(Animator::ClipLength(nullptr, "Die"), 0.0f);
    auto* bare = Create("Bare")->AddComponent<Animator>();
    EXPECT_FALSE(bare->isInitialized());
    EXPECT_FLOAT_EQ(Animator::ClipLength(bare, "Die"), 0.0f);
    // Without a controller the name is not looked up and the step has nothing to play.
    bare->SetTrigger("x");  // no controller: nothing happens, nothing breaks
    bare->Advance(0.1f);
}

TEST_F(AnimatorTest, TracksPoseThePartsAndOtherStatesPutThemBack) {
    Clip("wave", R"({"length": 1, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0]], [1, [2, 4]]]},
      {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
      {"path": "Arm", "property": "localScale", "keys": [[0, [1, 1]], [1, [3, 1]]]},
      {"path": "Arm", "property": "sprite", "keys": [[0, "poseA"], [0.5, "poseB"]]},
      {"path": "Arm", "property": "color", "keys": [[0, "#ff000080"], [1, [0, 0, 1, 1]]]},
      {"path": "Arm/Hand", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "Leg", "property": "localPosition", "keys": [[0, [0, 0]]]}]})");
    Clip("still", R"({"length": 1, "loop": true})");
    // With no defaultState given, the first state listed is the one that starts, here Wave.
    Animator* a = Figure(R"({"states": [{"name": "Wave", "clip": "wave"},
                                          {"name": "Still", "clip": "still"}]})");
    Transform* arm = a->transform().Find("Arm");
    Transform* hand = a->transform().Find("Arm/Hand");
    // A quarter of the way through the one-second clip: position (0.5, 1), angle 90 / 4 = 22.5,
    // scale 1 + 2 / 4 = 1.5, and red down from 1 to 0.75.
    a->Advance(0.25f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5);
    EXPECT_NEAR(arm->localEulerAngles().z, 22.5f, 1e-4);
    EXPECT_NEAR(arm->localScale().x, 1.5f, 1e-5);
    EXPECT_EQ(armRenderer->sprite->assetName(), "poseA");
    EXPECT_NEAR(armRenderer->color.r, 0.75f, 1e-3);
    // The hex alpha 80 is 128 / 255, about 0.502 and not 0.5, so the real value is near 0.6265
    // against the 0.625 written here; the wider tolerance covers that.
    EXPECT_NEAR(armRenderer->color.a, 0.5f + 0.5f * 0.25f / 1.0f, 2e-3);
    EXPECT_TRUE(hand->gameObject().activeSelf());
    a->Advance(0.5f);
    EXPECT_EQ(armRenderer->sprite->assetName(), "poseB");  // stepped, not blended
    EXPECT_FALSE(hand->gameObject().activeSelf());
    // The time would be 1.75 s, but the clip does not loop and keeps its last keys.
    a->Advance(1.0f);  // held at the end
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-5);
    EXPECT_TRUE(log.Contains("animates 'Leg', which this object does not have"));

    // Still has no tracks, so nothing in it writes the arm. The values below are those Figure gave
    // the parts before the first pose, which the Animator has to have kept in order to write them
    // back.
    a->Play("Still");
    a->Advance(0.1f);
    EXPECT_NEAR(arm->localPosition().x, 0.3f, 1e-5);
    EXPECT_NEAR(arm->localPosition().y, 0.7f, 1e-5);
    EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 1e-5);
    EXPECT_EQ(armRenderer->sprite->assetName(), "poseStart");
    EXPECT_EQ(armRenderer->color, Color::white());
    EXPECT_TRUE(hand->gameObject().activeSelf());
}

// Tracks are bound to their parts once; a part destroyed, replaced or moved elsewhere in the
// hierarchy is found again by its path (and one that left the path is let go).
TEST_F(AnimatorTest, BindingFollowsPartsThatAreReplacedOrMoved) {
    Clip("lift", R"({"length": 1, "loop": true, "tracks": [
      {"path": "Arm/Hand", "property": "localPosition", "keys": [[0, [1, 0]], [1, [1, 0]]]},
      {"path": "Leg", "property": "localEulerAngles.z", "keys": [[0, 30], [1, 30]]}]})");
    Animator* a = Figure(R"({"states": [{"name": "Lift", "clip": "lift"}]})");
    Transform* hand = a->transform().Find("Arm/Hand");
    a->Advance(0.1f);
    EXPECT_NEAR(hand->localPosition().x, 1.0f, 1e-5);

    // The hand moves to the root: out of the path, left alone from now on.
    hand->SetParent(&a->transform(), false);
    // A marker the track does not contain: a binding that still held the old hand would pull it
    // back to 1.
    hand->SetLocalPosition({5, 0, 0});
    a->Advance(0.1f);
    EXPECT_NEAR(hand->localPosition().x, 5.0f, 1e-5);

    // A new hand and a late leg take the paths.
    GameObject* newHand = Create("Hand");
    newHand->transform().SetParent(a->transform().Find("Arm"), false);
    // The leg was missing when the tracks were first bound, so the Animator has to look again once
    // the hierarchy changes, not only at the start.
    GameObject* leg = Create("Leg");
    leg->transform().SetParent(&a->transform(), false);
    a->Advance(0.1f);
    EXPECT_NEAR(newHand->transform().localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(leg->transform().localEulerAngles().z, 30.0f, 1e-5);
    EXPECT_NEAR(hand->localPosition().x, 5.0f, 1e-5);

    // The new hand destroyed at the end of a frame: nothing is written through what is gone
    // (ASan would see it), and the next hand is found.
    Object::Destroy(newHand);
    // Destroy takes effect at the end of a frame, so a frame has to run before the part is really
    // gone.
    Step();
    // A step while no object sits at the path, so the binding has to cope with finding nothing
    // before the third hand appears.
    a->Advance(0.1f);
    GameObject* third = Create("Hand");
    third->transform().SetParent(a->transform().Find("Arm"), false);
    a->Advance(0.1f);
    EXPECT_NEAR(third->transform().localPosition().x, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, HeldPosesComeBackAndAPartMovedAwayTakesItsChildrenOutOfThePath) {
    // Every part found; the hand's track holds one value, the arm's moves.
    Clip("hold", R"({"length": 1, "loop": true, "tracks": [
      {"path": "Arm/Hand", "property": "localPosition", "keys": [[0, [2, 0]], [0.5, [2, 0]]]},
      {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})");
    Animator* a = Figure(R"({"states": [{"name": "Hold", "clip": "hold"}]})");
    Transform* arm = a->transform().Find("Arm");
    Transform* hand = a->transform().Find("Arm/Hand");
    // Half of the one-second clip: 90 * 0.5 = 45 degrees. The hand's two keys are equal, so its
    // value does not change between frames.
    a->Advance(0.5f);
    EXPECT_NEAR(hand->localPosition().x, 2.0f, 1e-5);
    EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-4);

    // Moved by someone else, a held part is put back at the next frame.
    hand->SetLocalPosition({7, 0, 0});
    a->Advance(0.1f);
    EXPECT_NEAR(hand->localPosition().x, 2.0f, 1e-5);

    // Some unrelated object changing parents leaves the bindings as they are.
    GameObject* other = Create("Other");
    Create("Stray")->transform().SetParent(&other->transform(), false);
    a->Advance(0.1f);
    // 0.5 + 0.1 + 0.1 = 0.7 s, and 90 * 0.7 = 63 degrees.
    EXPECT_NEAR(arm->localEulerAngles().z, 63.0f, 1e-3);

    // The arm goes to another object, its hand with it: both are out of the paths now.
    arm->SetParent(&other->transform(), false);
    // The hand is still a child of the arm; its path from the figure is broken one level higher.
    // The values 7 and 5 differ from what the tracks would write, so a stale binding would show.
    hand->SetLocalPosition({7, 0, 0});
    arm->SetLocalEulerAngles({0, 0, 5});
    a->Advance(0.1f);
    EXPECT_NEAR(hand->localPosition().x, 7.0f, 1e-5);
    EXPECT_NEAR(arm->localEulerAngles().z, 5.0f, 1e-5);
}

// Paints the arm green whenever its object is switched on.
class Painter : public Component {
public:
    SpriteRenderer* arm = nullptr;
    // arm is null until the test assigns it, which happens after AddComponent has returned, so
    // being enabled before that paints nothing.
    void OnEnable() override {
        if (arm) arm->SetColor({0, 1, 0, 1});
    }
};

// Pictures, tints and switches that hold one value are written again after anyone else changed
// them, at the next frame, whatever changed in the figure.
TEST_F(AnimatorTest, SteadyLooksChangedBySomeoneElseComeBackAtTheNextFrame) {
    // The arm's angle moves on every step while the other three tracks hold one value. Skipping
    // writes of unchanged values must therefore not depend on the whole figure standing still.
    Clip("steady", R"({"length": 1, "loop": true, "tracks": [
      {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
      {"path": "Arm", "property": "sprite", "keys": [[0, "poseA"], [1, "poseA"]]},
      {"path": "Arm", "property": "color", "keys": [[0, "#ff0000ff"], [1, "#ff0000ff"]]},
      {"path": "Arm/Hand", "property": "active", "keys": [[0, true], [1, true]]}]})");
    Animator* a = Figure(R"({"states": [{"name": "Steady", "clip": "steady"}]})");
    GameObject& hand = a->transform().Find("Arm/Hand")->gameObject();
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"picture", [&] { armRenderer->SetSprite(engine().assets().Load<Sprite>("poseB")); }},
        {"tint",
         [&] {
             armRenderer->SetColor({0, 0, 1, 1});
         }},
        {"switch", [&] { hand.SetActive(false); }},
        {"tint changed and changed back",
         [&] {
             // Passes through the track's own red on the way but ends on blue, so having seen red
             // once must not count as unchanged.
             armRenderer->SetColor({0, 0, 1, 1});
             armRenderer->SetColor(red);
             armRenderer->SetColor({0, 0, 1, 1});
         }},
        {"arm taken out and put back",
         [&] {
             Transform* arm = a->transform().Find("Arm");
             // Painted while it is outside the path, so the tint has to be written again once the
             // arm is found there.
             arm->SetParent(nullptr, false);
             armRenderer->SetColor({0, 0, 1, 1});
             arm->SetParent(&a->transform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first step undoes what the previous case changed and the second finds nothing left
        // to undo, so each change starts from a settled figure.
        a->Advance(0.1f);
        a->Advance(0.1f);  // settled: nothing changed since the last frame
        c.change();
        a->Advance(0.1f);
        EXPECT_EQ(armRenderer->sprite->assetName(), "poseA");
        EXPECT_EQ(armRenderer->color, red);
        EXPECT_TRUE(hand.activeSelf());
    }

    // Switching the hand back on paints the arm, after the tint was written: that frame ends
    // green, and the next one writes the tint again.
    hand.AddComponent<Painter>()->arm = armRenderer;
    a->Advance(0.1f);
    // The clip's active track switches the hand back on within the next step, so Painter runs in
    // the middle of Advance and not from the test.
    hand.SetActive(false);
    a->Advance(0.1f);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_EQ(armRenderer->color, (Color{0, 1, 0, 1}));
    a->Advance(0.1f);
    EXPECT_EQ(armRenderer->color, red);
}

TEST_F(AnimatorTest, DeactivatingPutsStateAndParametersBack) {
    Clip("idle", R"({"length": 1, "loop": true})");
    Clip("shoot", R"({"length": 0.5, "loop": false})");
    Animator* a = Figure(kShootController);
    a->SetTrigger("shoot");
    a->Advance(0.1f);
    ASSERT_EQ(State(*a), "Shoot");
    // Leaves a second trigger pending. If it outlived the switch-off, the first step afterwards
    // would go from Idle straight to Shoot.
    a->SetTrigger("shoot");
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_FALSE(a->GetBool("shoot"));
}

// A controller taken away (or swapped) after it was bound: switching the object off and on and
// playing on touch nothing of the old one (AddressSanitizer watches), and a new one is bound.
TEST_F(AnimatorTest, AControllerTakenAwayOrSwappedIsLetGoSafely) {
    Clip("idle", R"({"length": 1, "loop": true})");
    Clip("shoot", R"({"length": 0.5, "loop": false})");
    Animator* a = Figure(kShootController);
    a->Advance(0.1f);
    // The test holds no other reference to the old controller, so it may be gone from here on.
    // Switching the object off puts state and parameters back, which must not read them from it.
    a->controller = nullptr;
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    a->Advance(0.1f);
    EXPECT_FALSE(a->isInitialized());

    a->controller = Controller(kShootController);
    // Set before the new controller has had a step, and still expected to count: binding later
    // must not wipe it.
    a->SetTrigger("shoot");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Shoot");
    // Swapped while in Shoot, a state the new controller does not have, so play starts at its own
    // first state.
    a->controller = Controller(R"({"states": [{"name": "Rest", "clip": "idle"}]})");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Rest");
}

TEST_F(AnimatorTest, BadDataIsLoggedWithFileAndFieldAndTheRestLoads) {
    // Faults are dropped at the smallest level that still makes sense. The unknown property costs
    // its whole track, the unreadable key costs just that key and leaves two, and the event
    // without a function is left out. No sprite lookup is passed, as no sprite track is present.
    auto clip = AnimationClip::Parse(R"({"loop": true, "tracks": [
        {"path": "Arm", "property": "glow", "keys": [[0, 1]]},
        {"path": "Arm", "property": "localPosition", "keys": [[0, [1, 2]], [0.5, "far"], [0.8, [0, 0]]]}],
        "events": [{"time": 0.2}]})",
                                     "bad.clip.json", nullptr);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].keys.size(), 2u);
    EXPECT_TRUE(clip->events.empty());
    EXPECT_FLOAT_EQ(clip->length, 0.8f);  // from the last key
    EXPECT_TRUE(log.Contains("bad.clip.json: tracks[0]: field 'property'"));
    EXPECT_TRUE(log.Contains("bad.clip.json: tracks[1]: field 'keys'[1]"));
    EXPECT_TRUE(log.Contains("bad.clip.json: events[0]"));
    EXPECT_TRUE(log.Contains("bad.clip.json: field 'length'"));
    // Text that is not JSON at all gives a null clip instead of a partly filled one.
    EXPECT_FALSE(AnimationClip::Parse("{not json", "broken.clip.json", nullptr));
    EXPECT_TRUE(log.Contains("broken.clip.json: not valid JSON"));

    // Emptied so that the checks below can match only what the controller logs.
    log.Clear();
    auto c =
        Controller(R"({"parameters": [{"name": "go", "type": "bool"}, {"name": "x", "type": "int"}],
        "defaultState": "Nowhere",
        "states": [{"name": "Idle", "clip": "no_such_clip"}, {"name": "Run"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "if"}]},
                        {"from": "Idle", "to": "Jump"},
                        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "go", "mode": "if"}]}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parameters.size(), 1u);
    // A state whose clip is missing is kept without one, so transitions that name it still have
    // their target.
    EXPECT_EQ(c->states.size(), 2u);
    // The unknown default falls back to the first state.
    EXPECT_EQ(c->defaultState, 0);
    // A condition on an unknown parameter drops the whole transition; dropping the condition alone
    // would leave one that is open at once. The second goes because Jump does not exist, so the
    // one on "go" remains.
    ASSERT_EQ(c->transitions.size(), 1u);
    EXPECT_TRUE(log.Contains("test.controller.json: parameters[1]: field 'type'"));
    EXPECT_TRUE(
        log.Contains("test.controller.json: states[0]: field 'clip': missing clip 'no_such_clip'"));
    EXPECT_TRUE(log.Contains("test.controller.json: field 'defaultState'"));
    EXPECT_TRUE(log.Contains("transitions[0]: conditions[0]: field 'parameter'"));
    EXPECT_TRUE(log.Contains("transitions[1]: field 'to'"));
}

}  // namespace
}  // namespace parapet
