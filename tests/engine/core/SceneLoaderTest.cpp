/*
 * Loads scenes from JSON text and from content files, then checks the resulting objects, the
 * logged errors and which scene is current. Sample has fields of many kinds and lists them in
 * Reflect, which ties JSON keys to members; the fixture registers it so that "type": "Sample" can
 * be resolved. Errors fall into two groups: a bad field or component is logged while the other
 * objects still load, whereas unreadable text or an unknown scene name leaves the current scene in
 * place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The values have a gap, so a loader that used the position in the name table instead of the value
// would give 1 for Angry and fail.
enum class Mood { Calm = 0, Angry = 3 };
// The unnamed parameter only selects the overload by type. The table is static because the
// returned span does not own it.
std::span<const EnumName> EnumNames(Mood) {
    static constexpr EnumName names[] = {{"Calm", 0}, {"Angry", 3}};
    return names;
}

struct Spawn {
    std::string name;
    int count = 1;
    float rate = 0.5f;
    // Lets a struct that is not a component be read as an element of a list, with the same calls a
    // component uses.
    void Reflect(Fields& f) {
        f("name", name);
        f("count", count);
        f("rate", rate);
    }
};

// One field of every kind.
class Sample : public Component {
public:
    bool flag = false;
    int number = 0;
    float speed = 1.0f;
    std::string label;
    Vector2 offset;
    Vector3 point;
    Color tint;
    LayerMask mask;
    Mood mood = Mood::Calm;
    std::vector<Spawn> spawns;
    std::vector<int> numbers;
    // A reference to a scene object, written in JSON as {"ref": "B"}; a path such as "B/Hand"
    // reaches a child.
    Ref<GameObject> target;
    Ref<Transform> hand;
    std::shared_ptr<TextAsset> text;
    void Reflect(Fields& f) override {
        f("flag", flag);
        f("number", number);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("point", point);
        f("tint", tint);
        f("mask", mask);
        f("mood", mood);
        f("spawns", spawns);
        f("numbers", numbers);
        f("target", target);
        f("hand", hand);
        f("text", text);
    }
};

class SceneLoaderTest : public test::EngineFixture {
protected:
    // Has to come before a scene that uses the type is loaded, since an unregistered type is
    // reported as unknown.
    SceneLoaderTest() { engine().components().Register<Sample>("Sample"); }
    // Gives null both when the object is missing and when it has no Sample, so callers check
    // before they dereference.
    Sample* SampleOn(std::string_view object) {
        GameObject* go = scene().Find(object);
        return go ? go->GetComponent<Sample>() : nullptr;
    }
};

TEST_F(SceneLoaderTest, EveryFieldKindLoads) {
    auto text = std::make_shared<TextAsset>();
    text->text = "hello";
    // The asset is added under its name before the load, because the "text" field below looks it
    // up by "Greeting".
    engine().assets().Add(TextAsset::kKind, "Greeting", text);
    ASSERT_TRUE(LoadScene(R"(
    // comments are allowed
    {"objects": [
      {"name": "A", "layer": "Enemy", "tag": "Enemy", "position": [1, 2], "rotation": 30,
       "scale": 2, "components": [{"type": "Sample", "flag": true, "number": 4, "speed": 2.5,
        "label": "hi", "offset": [1, -1], "point": {"x": 1, "y": 2, "z": 3}, "tint": "#ff000080",
        "mask": ["Ground", "Enemy"], "mood": "Angry", "numbers": [1, 2, 3],
        "spawns": [{"name": "goblin", "count": 3}, {"rate": 2}],
        "target": {"ref": "B"}, "hand": {"ref": "B/Hand"}, "text": "Greeting"}]},
      {"name": "B", "children": [{"name": "Hand"}]}
    ]})"));
    EXPECT_EQ(log.ErrorCount(), 0);
    Sample* s = SampleOn("A");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->number, 4);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->offset, Vector2(1, -1));
    EXPECT_EQ(s->point, Vector3(1, 2, 3));
    // The last two hex digits of "#ff000080" are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s->mask, LayerMask::GetMask({"Ground", "Enemy"}));
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(s->spawns.size(), 2u);
    EXPECT_EQ(s->spawns[0].count, 3);
    // The second spawn gives only a rate, so keys may be left out of a list element.
    EXPECT_FLOAT_EQ(s->spawns[1].rate, 2.0f);
    // A comes before B in the file, so a reference may point at an object that is defined later.
    EXPECT_EQ(s->target.Get(), scene().Find("B"));
    ASSERT_TRUE(s->hand);
    EXPECT_EQ(s->hand->gameObject().name(), "Hand");
    ASSERT_TRUE(s->text);
    EXPECT_EQ(s->text->text, "hello");
    GameObject& a = s->gameObject();
    EXPECT_EQ(a.layer, LayerMask::NameToLayer("Enemy"));
    // A single rotation number turns the object about z, in degrees.
    EXPECT_EQ(a.transform().localEulerAngles().z, 30.0f);
    // A single scale number applies to all three axes.
    EXPECT_EQ(a.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(SceneLoaderTest, BadDataIsReportedWithFileObjectAndFieldAndTheRestLoads) {
    struct Case {
        const char* component;  // the JSON of A's component list
        const char* expected;   // what the log line must say
    };
    // Each entry breaks object A in one way; the expected text shows how the message narrows down,
    // as in "spawns[0]: field 'count'" for a bad value inside a list.
    const Case cases[] = {
        {R"([{"type": "Nope"}])", "object 'A': component 'Nope': unknown component type"},
        {R"([{"type": "Sample", "speeed": 2}])", "component 'Sample': unknown field 'speeed'"},
        {R"([{"type": "Sample", "number": "four"}])",
         "field 'number': expected a whole number, got a string"},
        {R"([{"type": "Sample", "mood": "Sleepy"}])", "field 'mood': unknown value \"Sleepy\""},
        {R"([{"type": "Sample", "mask": ["Nowhere"]}])", "field 'mask': unknown layer"},
        {R"([{"type": "Sample", "target": {"ref": "Ghost"}}])", "no object 'Ghost' in this file"},
        {R"([{"type": "Sample", "text": "NoSuchText"}])", "field 'text': missing TextAsset"},
        {R"([{"type": "Sample", "spawns": [{"count": 1.5}]}])",
         "spawns[0]: field 'count': expected a whole number"},
    };
    for (const Case& c : cases) {
        // Without this a message from an earlier case could satisfy the checks of this one.
        log.Clear();
        // B is intact and follows the broken A, so finding its number 9 proves that loading went
        // on past the error.
        std::string text = std::string(R"({"objects": [{"name": "A", "components": )") +
                           c.component + R"(}, {"name": "B", "components": [{"type": "Sample",
                           "number": 9}]}]})";
        // False means that something was reported, not that nothing was loaded: B is still
        // expected in the scene.
        EXPECT_FALSE(LoadScene(text, "Broken")) << c.component;
        EXPECT_TRUE(log.Contains("Broken.json")) << c.component;
        EXPECT_TRUE(log.Contains(c.expected))
            << c.component << "\nlog: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        ASSERT_NE(SampleOn("B"), nullptr) << c.component;
        EXPECT_EQ(SampleOn("B")->number, 9);
    }
}

TEST_F(SceneLoaderTest, SyntaxErrorKeepsTheCurrentScene) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Keep"}]})", "First"));
    // The text ends in the middle of an object, so parsing fails and the scene "First" is not
    // replaced. The file name in the message is built from the scene name.
    EXPECT_FALSE(engine().scenes().LoadFromText("Second", R"({"objects": [ {"name": )"));
    EXPECT_TRUE(log.Contains("Second.json: not valid JSON"));
    EXPECT_EQ(scene().name(), "First");
    EXPECT_NE(scene().Find("Keep"), nullptr);
}

TEST_F(SceneLoaderTest, MissingSceneNameIsLoggedAndTheSceneStays) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Keep"}]})", "First"));
    SceneManager::LoadScene("NoSuchScene");
    // A name with path parts ends the same way as an unknown one: logged, and no switch.
    SceneManager::LoadScene("../../etc/passwd");
    Step();
    EXPECT_EQ(log.Count("couldn't be loaded"), 2);
    EXPECT_EQ(scene().name(), "First");
}

TEST_F(SceneLoaderTest, ScenesLoadByNameIndexAndInTheBackground) {
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    GameObject* keeper = Create("Keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, which is how the test tells a surviving
    // object from a new one with the same name.
    Ref<GameObject> keep(keeper);
    Ref<GameObject> first(scene().Find("GameManager"));
    ASSERT_TRUE(first);
    SceneManager::LoadScene(scene().buildIndex());  // reload by build index
    // LoadScene only asks for the switch; the step carries it out.
    Step();
    // The reload destroyed the old GameManager and built another, while the keeper was carried
    // over.
    EXPECT_FALSE(first);
    EXPECT_TRUE(keep);
    EXPECT_NE(scene().Find("GameManager"), nullptr);

    Ref<GameObject> second(scene().Find("GameManager"));
    auto op = SceneManager::LoadSceneAsync("Playing");
    // Starts below zero so that a first progress of 0 passes the check that progress does not
    // fall.
    float last = -1.0f;
    // The cap of 600 frames keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 600 && !op->isDone; ++i) {
        EXPECT_GE(op->progress, last);
        last = op->progress;
        Step();
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(keep);
    EXPECT_EQ(scene().name(), "Playing");
}

TEST_F(SceneLoaderTest, TemplatesComeFromPrefabFilesOnce) {
    EXPECT_EQ(engine().assets().LoadTemplate("NoSuchPrefab"), nullptr);
    EXPECT_TRUE(log.Contains("Missing template 'NoSuchPrefab'"));
    // A path that climbs out with ".." gives null, although "Playing" can be loaded as a scene by
    // its name.
    EXPECT_EQ(engine().assets().LoadTemplate("../scenes/Playing"), nullptr);
    EXPECT_EQ(Resources::LoadText("../project"), nullptr);
}

}  // namespace
}  // namespace parapet
