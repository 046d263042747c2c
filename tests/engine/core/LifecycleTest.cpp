/*
 * Loads or creates small scenes, steps frames and checks which lifecycle callbacks ran, in what
 * order, and when objects really go away. Recorder components append their calls to one shared
 * list, which the fixture clears before a test and the tests clear again before the part they
 * measure. The fixture also registers Recorder by name, so that scene text can ask for it. Later
 * tests cover copying an object with its references and the arithmetic of nested transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// One list for all recorders, so calls from different objects appear in the order in which they
// happened.
std::vector<std::string> events;

// Writes every lifecycle call to `events` as "<object>.<call>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The name is read at the moment of the call, so a copied object reports as "Root(Clone)" even
    // in its Awake.
    void Note(const char* what) { events.push_back(gameObject().name() + "." + what); }
};

class LifecycleTest : public test::EngineFixture {
protected:
    LifecycleTest() {
        events.clear();
        engine().components().Register<Recorder>("Recorder");
    }
    static int Count(const std::string& e) {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

TEST_F(LifecycleTest, FirstFrameRunsInTheEngineOrder) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})"));
    // Awake and OnEnable run inside LoadScene, before any frame; Start waits for the first step.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    events.clear();
    // 1/60 s does not reach the 0.02 s fixed step on the first frame; the second frame does.
    Step(2);
    // Two frames gather about 0.033 s, enough for one fixed step of 0.02 s but not two. In its
    // frame FixedUpdate comes before Update.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate",
                                                "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "active": false,
        "components": [{"type": "Recorder"}], "children": [{"name": "B",
        "components": [{"type": "Recorder"}]}]}]})"));
    // B is active in itself, but an inactive parent keeps it asleep as well.
    Step();
    EXPECT_TRUE(events.empty());
    GameObject* a = scene().Find("A");
    EXPECT_EQ(a, nullptr);  // Find sees active objects only
    std::vector<GameObject*> roots;
    // The list of roots includes inactive objects, which is how the test gets hold of A.
    scene().GetRootGameObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    roots[0]->SetActive(true);
    // The calls run inside SetActive, not in the next frame, and a parent finishes both of its own
    // before its child begins.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    events.clear();
    roots[0]->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "B.OnDisable"}));
    roots[0]->SetActive(true);
    EXPECT_EQ(Count("A.Awake"), 0);  // Awake happens once
    EXPECT_EQ(Count("A.OnEnable"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* a = Create("A");
    a->AddComponent<Recorder>();
    Transform* child = &Create("Child")->transform();
    child->SetParent(&a->transform());
    child->gameObject().AddComponent<Recorder>();
    // A Ref turns false once its object is gone, so it can be tested after the destruction, when
    // the raw pointers may no longer be used.
    Ref<GameObject> ref(a), childRef(&child->gameObject());
    Step();
    events.clear();
    Object::Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Destroy was asked between frames, so this step is the frame at whose end both objects go.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Count("A.OnDisable"), 1);
    EXPECT_EQ(Count("A.OnDestroy"), 1);
    EXPECT_EQ(Count("Child.OnDestroy"), 1);
    EXPECT_EQ(Count("A.Update"), 1);  // the frame it was destroyed in still updated it
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* a = Create("A");
    Ref<GameObject> ref(a);
    Object::Destroy(a, 0.5f);
    // 29 frames make about 0.483 s and 31 make 0.517 s. Both stay a frame away from the 0.5 s
    // limit, where rounding would decide the result.
    Step(29);
    EXPECT_TRUE(ref);
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObject) {
    GameObject* a = Create("A");
    auto* r = a->AddComponent<Recorder>();
    Step();
    r->SetEnabled(false);
    events.clear();
    Step(3);
    EXPECT_EQ(Count("A.Update"), 0);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Count("A.OnEnable"), 1);
    EXPECT_EQ(Count("A.Update"), 1);
}

// An object kept across loads before its first frame moves to the kept objects' scene while its
// start is still due in the scene it came from: it starts there and then takes every call.
TEST_F(LifecycleTest, ObjectKeptBeforeItsFirstFrameStartsAndUpdates) {
    GameObject* a = Create("A");
    auto* r = a->AddComponent<Recorder>();
    SceneManager::DontDestroyOnLoad(a);
    // Drops the Awake and OnEnable already recorded when the component was added.
    events.clear();
    Step(3);
    EXPECT_EQ(Count("A.Start"), 1);
    EXPECT_EQ(Count("A.Update"), 3);
    EXPECT_EQ(Count("A.LateUpdate"), 3);
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(Count("A.Update"), 3);
    r->SetEnabled(true);
    Step();
    // Three updates before the pause and one after it: the moved component leaves and rejoins the
    // walk without being called twice.
    EXPECT_EQ(Count("A.Update"), 4);
}

// A template with a reference into itself: the copy's reference points into the copy.
class Pointer : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> child;
    int value = 0;
    // The names given here are the keys used for these fields in the scene text below.
    void Reflect(Fields& f) override {
        f("target", target);
        f("child", child);
        f("value", value);
    }
};

TEST_F(LifecycleTest, InstantiateCopiesAndRemapsReferences) {
    engine().components().Register<Pointer>("Pointer");
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Root", "active": false, "components": [
        {"type": "Pointer", "target": {"ref": "Root"}, "child": {"ref": "Root/Hand"}, "value": 7},
        {"type": "Recorder"}], "children": [{"name": "Hand"}]},
        {"name": "Other", "components": [{"type": "Pointer", "target": {"ref": "Root"}}]}]})"));
    std::vector<GameObject*> roots;
    scene().GetRootGameObjects(roots);
    GameObject& original = *roots[0];
    // The root is activated first so that its copy is active and wakes at once. Clearing the list
    // then leaves only the copy's calls to compare.
    original.SetActive(true);
    events.clear();
    GameObject* copy = Instantiate(original, Vector3(3, 4, 0), Vector3(0, 0, 90));
    EXPECT_EQ(events, (std::vector<std::string>{"Root(Clone).Awake", "Root(Clone).OnEnable"}));
    auto* p = copy->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->target.Get(), copy);
    ASSERT_TRUE(p->child);
    // Checked through the parent, because the original hand and the copied one share a name.
    EXPECT_EQ(p->child->parent(), &copy->transform());
    EXPECT_EQ(copy->transform().position(), Vector3(3, 4, 0));
    // A reference to an object outside the copied tree stays as it was.
    auto* other = roots[1]->GetComponent<Pointer>();
    EXPECT_EQ(other->target.Get(), &original);
}

TEST_F(LifecycleTest, TransformMirrorsAndParents) {
    GameObject* parent = Create("P");
    GameObject* child = Create("C");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 180, 0});  // facing right
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 2, 0});
    Vector3 p = child->transform().position();
    // The half turn about Y makes the local x of 1 count as -1, so x is 10 - 1 = 9, while y stays
    // 2.
    EXPECT_NEAR(p.x, 9.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // Keeping the world position while moving to a new parent.
    GameObject* other = Create("O");
    other->transform().SetPosition({-5, -5, 0});
    // With true the local position is worked out anew: (9, 2) seen from (-5, -5) is (14, 7). The
    // way there and back adds rounding, hence the wider tolerance below.
    child->transform().SetParent(&other->transform(), true);
    p = child->transform().position();
    EXPECT_NEAR(p.x, 9.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace parapet
