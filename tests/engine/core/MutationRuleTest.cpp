/*
 * Runs a small scene for every pairing of a callback and a structural change, on the asking object
 * and on another: 15 * 10 * 2 = 300 runs. Build fills the global plan and sets a Mutator among
 * bystanders, Driver provokes the callbacks that need an outside push, and the Mutator makes the
 * planned change once, when the planned callback arrives. CheckOutcome then reads the same plan to
 * see what became of the target. Kept objects must be cleared before the next Build. Two smaller
 * tests cover a child that detaches while waking and components without per-frame calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Every structural change, asked from every callback and frame step, on the asking object itself
// and on another one. The walks must survive each (ASan watches) and the change must have the
// outcome the mutation rule in Component.h promises.

enum class When {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnDestroyOfComponent,
    RoutineStep,
    EndOfFrameStep,
    DelayedCall,
    FocusBroadcast,
    TriggerEnter,
    AnimationEvent,
};
// Listed by hand: a new enumerator that is not added here is never run.
constexpr When kAllWhens[] = {
    When::Awake,          When::OnEnable,       When::Start,
    When::FixedUpdate,    When::Update,         When::LateUpdate,
    When::OnDisable,      When::OnDestroy,      When::OnDestroyOfComponent,
    When::RoutineStep,    When::EndOfFrameStep, When::DelayedCall,
    When::FocusBroadcast, When::TriggerEnter,   When::AnimationEvent};
// The enum value is the index, so the names must keep the enum's order, from Awake at 0 to
// AnimationEvent at 14.
const char* Name(When w) {
    constexpr const char* names[] = {"Awake",
                                     "OnEnable",
                                     "Start",
                                     "FixedUpdate",
                                     "Update",
                                     "LateUpdate",
                                     "OnDisable",
                                     "OnDestroy",
                                     "OnDestroy of the component alone",
                                     "routine",
                                     "end-of-frame routine",
                                     "delayed call",
                                     "focus broadcast",
                                     "trigger enter",
                                     "animation event"};
    return names[static_cast<int>(w)];
}

enum class Change {
    Create,
    AddComponent,
    Deactivate,
    Activate,
    Disable,
    Enable,
    Reparent,
    KeepAcrossLoads,
    DestroyObject,
    DestroyComponent,
};
// Like kAllWhens, this has to be extended along with its enum.
constexpr Change kAllChanges[] = {
    Change::Create,        Change::AddComponent,    Change::Deactivate, Change::Activate,
    Change::Disable,       Change::Enable,          Change::Reparent,   Change::KeepAcrossLoads,
    Change::DestroyObject, Change::DestroyComponent};
// Indexed by the enum value as well: Reparent is 6 and picks the seventh name.
const char* Name(Change c) {
    constexpr const char* names[] = {
        "create", "add component", "deactivate",        "activate",       "disable",
        "enable", "reparent",      "keep across loads", "destroy object", "destroy component"};
    return names[static_cast<int>(c)];
}

// Counts its calls; a probe never changes anything.
class Probe : public Component {
public:
    int awakes = 0, starts = 0, updates = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

// Both the order for one run and the record of it. The objects are held by Ref because the change
// may destroy them, and a Ref can still be asked afterwards whether its object exists.
struct Plan {
    When when = When::Update;
    Change change = Change::Create;
    bool onSelf = false;
    // Set by the first matching callback. Later ones, such as the Update of the next frame, then
    // do nothing.
    bool done = false;
    // `other` is the usual target when the change is not on the mutator itself. `sleeper` starts
    // inactive so that it can be activated, `parent` is the new parent for Reparent, and `made`
    // receives what Create makes.
    Ref<GameObject> other, sleeper, parent, made;
    // otherProbe starts enabled so that it can be disabled or destroyed; spareProbe starts
    // disabled so that it can be enabled.
    Ref<Probe> otherProbe, spareProbe;
};
// Global so that Mutator, Driver and the fixture all reach it; Build resets it for each run.
Plan plan;

// Each callback only reports which one it is, and Maybe decides whether this is the planned
// moment. A new entry in When needs a call to Maybe somewhere in this class, or CheckOutcome
// reports that the callback never ran.
class Mutator : public Component {
public:
    void Awake() override { Maybe(When::Awake); }
    void OnEnable() override { Maybe(When::OnEnable); }
    void Start() override {
        // The routine and the delayed call are requested in every run, before Maybe. A change made
        // from Start therefore meets an object that already has both of them pending.
        StartCoroutine(Steps());
        Invoke("Change", 0.0f);
        Maybe(When::Start);
    }
    void FixedUpdate() override { Maybe(When::FixedUpdate); }
    void Update() override { Maybe(When::Update); }
    void LateUpdate() override { Maybe(When::LateUpdate); }
    void OnDisable() override {
        // Torn down alone, a component disables first: its OnDisable asks too.
        if (plan.when != When::OnDestroyOfComponent) Maybe(When::OnDisable);
    }
    // Both are asked because the callback cannot tell whether the whole object or just the
    // component is ending. At most one of them equals plan.when, and Driver chooses the matching
    // kind of destruction.
    void OnDestroy() override {
        Maybe(When::OnDestroy);
        Maybe(When::OnDestroyOfComponent);
    }
    void OnApplicationFocus(bool) override { Maybe(When::FocusBroadcast); }
    void OnTriggerEnter2D(Collider2D&) override { Maybe(When::TriggerEnter); }
    // These strings are how the mutator is called by name: "Change" by the Invoke in Start,
    // "AnimationChange" by the event of the clip made in the fixture. They must match exactly.
    void Operations(OperationTable& ops) override {
        ops.Add("Change", [this] { Maybe(When::DelayedCall); });
        ops.Add("AnimationChange", [this] { Maybe(When::AnimationEvent); });
    }
    // The first wait puts RoutineStep in a frame after Start, and the second puts EndOfFrameStep
    // at the end of a frame, so one routine serves both plans.
    Routine Steps() {
        co_await NextFrame();
        Maybe(When::RoutineStep);
        co_await WaitForEndOfFrame();
        Maybe(When::EndOfFrameStep);
    }

private:
    void Maybe(When w) {
        if (plan.when != w || plan.done) return;
        // Marked before the change is made, because the change can run further callbacks before it
        // returns: SetActive calls OnDisable or OnEnable on the spot. Those calls then find the
        // plan spent.
        plan.done = true;
        GameObject& target = plan.onSelf ? gameObject() : *plan.other;
        switch (plan.change) {
            // Takes no account of onSelf; the new object always goes into the mutator's current
            // scene.
            case Change::Create: {
                GameObject* made = gameObject().scene()->CreateGameObject("Made");
                made->AddComponent<Probe>();
                plan.made = made;
                break;
            }
            case Change::AddComponent:
                target.AddComponent<Probe>();
                break;
            case Change::Deactivate:
                target.SetActive(false);
                break;
            // `other` is already active, so waking another object needs the sleeper.
            case Change::Activate:
                (plan.onSelf ? gameObject() : *plan.sleeper).SetActive(true);
                break;
            case Change::Disable:
                if (plan.onSelf)
                    SetEnabled(false);
                else
                    plan.otherProbe->SetEnabled(false);
                break;
            // otherProbe is already enabled, so the spare one is used here.
            case Change::Enable:
                if (plan.onSelf)
                    SetEnabled(true);
                else
                    plan.spareProbe->SetEnabled(true);
                break;
            case Change::Reparent:
                target.transform().SetParent(&plan.parent->transform());
                break;
            case Change::KeepAcrossLoads:
                SceneManager::DontDestroyOnLoad(&target);
                break;
            case Change::DestroyObject:
                Object::Destroy(&target);
                break;
            // The component may destroy itself from inside its own callback because destruction
            // waits until the end of the frame.
            case Change::DestroyComponent:
                if (plan.onSelf)
                    Object::Destroy(this);
                else
                    Object::Destroy(plan.otherProbe.Get());
                break;
        }
    }
};

// Asks for the trigger callbacks that only happen around an object's activation or end.
class Driver : public Component {
public:
    Ref<GameObject> mutator;
    int frames = 0;
    void Update() override {
        // The count goes up before the mutator is looked at, so it keeps counting frames after the
        // mutator is gone. Acting in the third Update gives an active mutator time to start first.
        if (++frames != 3 || !mutator) return;
        switch (plan.when) {
            // Build left the mutator inactive for these two plans, so a single activation brings
            // both callbacks.
            case When::Awake:
            case When::OnEnable:
                mutator->SetActive(true);
                break;
            case When::OnDisable:
                mutator->SetActive(false);
                break;
            case When::OnDestroy:
                Object::Destroy(mutator.Get());
                break;
            case When::OnDestroyOfComponent:
                Object::Destroy(mutator->GetComponent<Mutator>());
                break;
            // The remaining callbacks come from ordinary frames, or from the focus change in Run.
            default:
                break;
        }
    }
};

class MutationRuleTest : public test::EngineFixture {
protected:
    MutationRuleTest() {
        // A clip whose event calls the mutator a little into the battle.
        auto clip = AnimationClip::Parse(
            R"({"length": 1, "loop": true,
                "events": [{"time": 0.05, "function": "AnimationChange"}]})",
            "mutate", [](std::string_view) { return std::shared_ptr<Sprite>(); });
        clip->SetAssetName("mutate");
        // Stored under the name that the controller's state gives for its clip, so that Load can
        // find it there.
        engine().assets().Add(AnimationClip::kKind, "mutate", clip);
    }
    void Build(When when, Change change, bool onSelf) {
        ASSERT_TRUE(LoadScene(R"({"objects": []})"));
        // Reset after the load, so that any callback the old scene's objects still get during it
        // sees the old plan and cannot use up the new one.
        plan = Plan{};
        plan.when = when;
        plan.change = change;
        plan.onSelf = onSelf;
        GameObject* driver = Create("Driver");
        GameObject* mutator = Create("Mutator");
        // Woken mid-frame from an Update, as a spawned or pooled object is.
        if (when == When::Awake || when == When::OnEnable) mutator->SetActive(false);
        // For the Awake and OnEnable plans the object must already be inactive here. Otherwise the
        // callback would run at once and look for plan.other, which is filled in only further
        // down. For the other plans Awake may run now, since Maybe returns early.
        mutator->AddComponent<Mutator>();
        driver->AddComponent<Driver>()->mutator = mutator;
        if (when == When::TriggerEnter) {
            // Two boxes on top of each other, one a trigger: they meet at the first fixed step.
            mutator->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
            Create("Toucher")->AddComponent<BoxCollider2D>();
        }
        // Six frames of 1/60 s cover 0.1 s of the one-second clip, enough to pass the event at
        // 0.05 s but not to loop round to it again.
        if (when == When::AnimationEvent) {
            auto* animator = mutator->AddComponent<Animator>();
            animator->controller = AnimatorController::Parse(
                R"({"states": [{"name": "Go", "clip": "mutate"}]})", "mutate.controller.json",
                [this](std::string_view c) { return engine().assets().Load<AnimationClip>(c); });
        }
        GameObject* other = Create("Other");
        plan.other = other;
        // With these two probes in place, one added by the change becomes the third, which
        // CheckOutcome relies on.
        plan.otherProbe = other->AddComponent<Probe>();
        plan.spareProbe = other->AddComponent<Probe>();
        plan.spareProbe->SetEnabled(false);
        GameObject* sleeper = Create("Sleeper");
        // Deactivated before the probe is added, so that the probe's Awake and Start wait for the
        // planned activation.
        sleeper->SetActive(false);
        sleeper->AddComponent<Probe>();
        plan.sleeper = sleeper;
        plan.parent = Create("Parent");
        Create("After")->AddComponent<Probe>();  // walked after the change
    }
    // Driver acts in the third of the six frames, which leaves three more for the change to take
    // effect and for updates to be counted.
    void Run() {
        for (int i = 0; i < 6; ++i) {
            // Before the fourth frame, when the mutator has already started. Losing and regaining
            // focus calls it twice, and the plan is spent on the first call.
            if (i == 3 && plan.when == When::FocusBroadcast) {
                engine().SetApplicationFocus(false);
                engine().SetApplicationFocus(true);
            }
            Step();
        }
    }
    // The outcome promised for a change to another object, checked once the frames have run.
    void CheckOutcome(const std::string& label) {
        // Without this, a callback that never came would be reported as a wrong outcome, or pass
        // unnoticed where the target happens to look right.
        ASSERT_TRUE(plan.done) << label << ": the callback never ran";
        switch (plan.change) {
            case Change::Create: {
                ASSERT_TRUE(plan.made) << label;
                const Probe* p = plan.made->GetComponent<Probe>();
                EXPECT_EQ(p->awakes, 1) << label;
                EXPECT_EQ(p->starts, 1) << label;
                EXPECT_GT(p->updates, 0) << label;
                break;
            }
            case Change::AddComponent: {
                std::vector<Probe*> probes;
                plan.other->GetComponents(probes);
                // Two probes from Build and one from the change.
                ASSERT_EQ(probes.size(), 3u) << label;
                EXPECT_EQ(probes[2]->awakes, 1) << label;
                EXPECT_GT(probes[2]->updates, 0) << label;
                break;
            }
            case Change::Deactivate:
                EXPECT_FALSE(plan.other->activeInHierarchy()) << label;
                break;
            case Change::Activate:
                EXPECT_TRUE(plan.sleeper->activeInHierarchy()) << label;
                EXPECT_EQ(plan.sleeper->GetComponent<Probe>()->starts, 1) << label;
                break;
            case Change::Disable:
                EXPECT_FALSE(plan.otherProbe->enabled()) << label;
                break;
            case Change::Enable:
                EXPECT_TRUE(plan.spareProbe->enabled()) << label;
                // The spare probe was disabled from the start, so an update can only have come
                // after the change.
                EXPECT_GT(plan.spareProbe->updates, 0) << label;
                break;
            case Change::Reparent:
                EXPECT_EQ(plan.other->transform().parent(), &plan.parent->transform()) << label;
                break;
            case Change::KeepAcrossLoads: {
                EXPECT_EQ(plan.other->scene(), &engine().scenes().persistent()) << label;
                const int before = plan.otherProbe->updates;
                // One more frame must add exactly one update: none would mean that the object was
                // lost in the move, two that both scenes still walk it.
                Step();
                EXPECT_EQ(plan.otherProbe->updates, before + 1) << label << ": kept, still runs";
                break;
            }
            case Change::DestroyObject:
                EXPECT_FALSE(plan.other) << label;
                break;
            case Change::DestroyComponent:
                // Only the component goes; its object has to remain.
                EXPECT_FALSE(plan.otherProbe) << label;
                EXPECT_TRUE(plan.other) << label;
                break;
        }
    }
    // Kept objects survive the LoadScene in the next Build and would pile up from run to run.
    // Destroy waits for the end of a frame, so the step is needed to be rid of them.
    void ClearKeptObjects() {
        std::vector<GameObject*> kept;
        engine().scenes().persistent().GetRootGameObjects(kept);
        for (GameObject* go : kept) Object::Destroy(go);
        Step();
    }
};

TEST_F(MutationRuleTest, EveryChangeFromEveryCallbackHasItsDocumentedOutcome) {
    for (When when : kAllWhens)
        for (Change change : kAllChanges)
            for (bool onSelf : {false, true}) {
                const std::string label = std::string(Name(change)) + " from " + Name(when) +
                                          (onSelf ? " on itself" : " on another object");
                Build(when, change, onSelf);
                Run();
                // The frame goes on for everyone else.
                const Driver* driver = scene().Find("Driver")->GetComponent<Driver>();
                // Driver is never the target of a change, so six updates mean that no frame passed
                // it over. This is read before CheckOutcome, whose KeepAcrossLoads case steps a
                // seventh frame.
                EXPECT_EQ(driver->frames, 6) << label;
                EXPECT_EQ(log.ErrorCount(), 0)
                    << label << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
                // Changes on the mutator itself are held only to the checks above: the frames went
                // on and nothing was logged as an error.
                if (!onSelf) CheckOutcome(label);
                log.Clear();
                ClearKeptObjects();
            }
}

// Leaves its parent as soon as it wakes, as a pooled effect does when it detaches itself.
class Leaver : public Component {
public:
    Ref<GameObject> to;
    // An empty `to` makes the object a root.
    void Awake() override { transform().SetParent(to ? &to->transform() : nullptr); }
};

TEST_F(MutationRuleTest, AChildLeavingAsItWakesPassesNoSiblingOver) {
    for (bool toAnotherParent : {false, true}) {
        GameObject* parent = Create("Parent");
        GameObject* elsewhere = Create("Elsewhere");
        // Inactive before the children arrive, so that they all wake in the single SetActive
        // below.
        parent->SetActive(false);
        std::vector<Probe*> siblings;
        for (const char* name : {"First", "Second", "Third"}) {
            GameObject* child = Create(name);
            child->transform().SetParent(&parent->transform());
            if (std::string(name) == "First")
                child->AddComponent<Leaver>()->to = toAnotherParent ? elsewhere : nullptr;
            siblings.push_back(child->AddComponent<Probe>());
        }
        // First leaves the list of children while that list is being walked. A walk by plain index
        // would then find Second at index 0, go on to index 1 and wake Third, passing Second over.
        parent->SetActive(true);
        for (const Probe* p : siblings) EXPECT_EQ(p->awakes, 1) << p->gameObject().name();
        // Three children less the one that left, whether it became a root or went to the other
        // parent.
        EXPECT_EQ(parent->transform().childCount(), 2);
    }
}

// A component that overrides none of the per-frame calls is asked once and then left out.
class Quiet : public Component {};
class Busy : public Component {
public:
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

TEST_F(MutationRuleTest, OnlyComponentsThatOverrideACallAreCalledEveryFrame) {
    Busy* busy = Create("Busy")->AddComponent<Busy>();
    Quiet* quiet = Create("Quiet")->AddComponent<Quiet>();
    // Three frames give Quiet time to be asked and left out before it is destroyed.
    Step(3);
    EXPECT_EQ(busy->updates, 3);
    EXPECT_EQ(busy->lates, 3);
    // Destroying a component that left every list, and one still in them, is safe.
    Object::Destroy(quiet);
    Object::Destroy(busy);
    Step(2);
    // The object outlives its component, so it can still be found by name.
    EXPECT_EQ(scene().Find("Busy")->GetComponent<Busy>(), nullptr);
}

}  // namespace
}  // namespace parapet
