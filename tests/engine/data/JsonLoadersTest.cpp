/*
 * Feeds oversized numbers, wrong types and very deep nesting to the loaders of JSON text, and
 * checks that each fault is logged under its source's name while the sound parts still load.
 * Loaders() wraps each entry point as a function taking only the text, so one test can run the
 * same bad input through them all or pick one by name. The log and the engine come from the shared
 * fixture and last for a whole test, so the log is cleared before each load that is judged by it.
 * Scene cases use the Counts component, whose fields cover the number kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/SynthLoader.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The values are fixed because scene text can give a stance as a number: 1.0 must read as Alert.
enum class Stance { Idle = 0, Alert = 1 };

// The number-holding field kinds of scene data.
class Counts : public Component {
public:
    // The defaults are part of the tests. A refused count must leave this 7 in place, which
    // neither a zeroed nor a converted value would match.
    int count = 7;
    float speed = 1.0f;
    LayerMask mask;
    Stance stance = Stance::Idle;
    Vector2 offset;
    // The names given here are the member names in the JSON and the ones quoted in the logged
    // errors.
    void Reflect(Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("mask", mask);
        f("stance", stance);
        f("offset", offset);
    }
};

class JsonLoadersTest : public test::EngineFixture {
protected:
    // Scene text names its components by type, so Counts has to be registered before any test
    // loads a scene that holds one.
    JsonLoadersTest() { engine().components().Register<Counts>("Counts"); }

    // Gives an empty directory on each call. The process id in the name keeps test processes
    // running side by side apart, and removing the directory first drops whatever an earlier call
    // with the same name left there.
    static std::string TempDir(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                          ("parapet_json_" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    // Creates the missing parent directories first, since opening an output stream does not. The
    // temporary stream closes at the end of the statement, so the text is on disk before a loader
    // opens the file.
    static void Write(const std::string& path, std::string_view text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    struct Loader {
        const char* name;
        std::function<void(const std::string& text)> load;
        std::string label;  // what every logged line must name
    };
    // Every loader of outside data text, each given the text through its ordinary entry point.
    std::vector<Loader> Loaders() {
        // The paths are made once here and captured by value, because the functions run after this
        // method has returned. Calling Loaders() again empties both directories.
        const std::string project = TempDir("project") + "/project.json";
        const std::string content = TempDir("sheet");
        return {
            {"scene", [this](const std::string& t) { LoadScene(t, "Numbers"); }, "Numbers.json"},
            {"prefab", [](const std::string& t) { SceneLoader::LoadTemplate(t, "Shield.json"); },
             "Shield.json"},
            {"fields",
             [](const std::string& t) {
                 // A fresh component for each text, so nothing read from an earlier one carries
                 // over.
                 Counts c;
                 SceneLoader::ApplyFields(t, "level_3.json", c);
             },
             "level_3.json"},
            {"project settings",
             [project](const std::string& t) {
                 // The two loaders that read from disk get their text through a real file,
                 // rewritten on each call.
                 Write(project, t);
                 ProjectSettings().Load(project);
             },
             project},
            {"sprite sheet",
             [content](const std::string& t) {
                 // The sheet is found from the content root and its fixed place below it, so a new
                 // SpriteLibrary is made for each text and has no sheet from the call before.
                 Write(content + "/art/sprites.json", t);
                 SpriteLibrary(content).Load("wall");
             },
             content + "/art/sprites.json"},
            {"clip",
             [](const std::string& t) { AnimationClip::Parse(t, "Walk.clip.json", nullptr); },
             "Walk.clip.json"},
            {"controller",
             [](const std::string& t) {
                 AnimatorController::Parse(t, "Archer.controller.json", nullptr);
             },
             "Archer.controller.json"},
            {"sound recipe", [](const std::string& t) { SynthLoader::FromJson("hit", t); },
             "Synth recipe 'hit'"},
            {"input script",
             [](const std::string& t) {
                 InputScript script;
                 script.Load(t, "tour.json");
             },
             "tour.json"},
        };
    }
};

// A number too large for a double is well-formed JSON that the library refuses with an
// exception of its own (not a parse error): each loader names the file and goes on.
TEST_F(JsonLoadersTest, ANumberBeyondADoubleIsLoggedWithTheFileByEveryLoader) {
    // The texts put the number in different places: inside a scene or clip, inside an input
    // script, in a bare array and as the whole document. The largest double is about 1.8e308, so
    // 1e400 overflows. No text has to suit its loader, as reading the number already fails.
    const std::string texts[] = {
        R"({"objects": [{"name": "A", "position": [1e400, 0]}], "length": 1e400})",
        R"({"time": 1e400, "events": [{"time": 1e400, "type": "click"}]})",
        "[1e400]",
        "-1e400",
    };
    // Nine loaders with four texts each make 36 loads, so the trace names both the loader and the
    // text.
    for (const Loader& loader : Loaders()) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(loader.name) + ": " + text);
            // Without this, a message left by the previous text would satisfy the check for this
            // one, as the label is the same for all four.
            log.Clear();
            EXPECT_NO_THROW(loader.load(text));
            EXPECT_TRUE(log.Contains(loader.label + ": unusable JSON: number overflow"))
                << (log.Lines().empty() ? "" : log.Lines()[0].text);
        }
    }
}

// Whole-number fields take integers, and floats without a fraction, that fit; anything else is
// an error naming the field, and the object's other fields still load.
TEST_F(JsonLoadersTest, IntegerFieldsAreCheckedBeforeTheyAreConverted) {
    struct Case {
        const char* field;     // member and value
        const char* expected;  // what the log says
    };
    // The values sit just past different limits. 4294967296 is one more than 32 bits hold,
    // 18446744073709551615 is the largest unsigned 64-bit number, and 4e19 is beyond even that.
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const Case cases[] = {
        {R"("count": 4e19)",
         "field 'count': expected a whole number from -2147483648 to "
         "2147483647, got 4e+19"},
        {R"("count": -4e19)", "field 'count': expected a whole number"},
        {R"("count": 9999999999)", "got 9999999999"},
        {R"("count": 18446744073709551615)", "got 18446744073709551615"},
        {R"("count": 2.5)", "got 2.5"},
        {R"("mask": 4294967296)", "field 'mask': expected layer bits from 0 to 4294967295"},
        {R"("mask": -1)", "field 'mask': expected layer bits"},
        {R"("stance": 1e10)", "field 'stance': expected a name or a whole number"},
        {R"("speed": 1e39)", "field 'speed': expected a number that fits a float, got 1e+39"},
        {R"("offset": [1e39, 0])", "field 'offset': expected [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        log.Clear();
        // Each case is spliced in after a sound "speed": 3, giving for example {"type": "Counts",
        // "speed": 3, "count": 2.5}. The 3 shows later that the other fields were still read.
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [)") +
                                 R"({"type": "Counts", "speed": 3, )" + c.field + "}]}]}";
        EXPECT_FALSE(LoadScene(text, "Numbers"));
        EXPECT_TRUE(log.Contains("Numbers.json: object 'A': component 'Counts'"));
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // The component must exist even though one of its fields was refused: a bad field costs
        // the field, not the component.
        const Counts* counts = scene().Find("A")->GetComponent<Counts>();
        ASSERT_NE(counts, nullptr);
        // A refused count keeps its default and is not clamped to the nearest limit.
        if (std::string_view(c.field).starts_with("\"count\"")) {
            EXPECT_EQ(counts->count, 7);
        }
        // The speed case is left out because its text holds "speed" twice, and the logged 1e+39
        // shows that the second one is the value read.
        if (!std::string_view(c.field).starts_with("\"speed\"")) {
            EXPECT_EQ(counts->speed, 3.0f);
        }
    }

    // In range they read exactly, written either way.
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "layer": 8.0, "components": [
        {"type": "Counts", "count": -2147483648, "mask": 4294967295, "stance": 1.0}]}]})"));
    const Counts* counts = scene().Find("A")->GetComponent<Counts>();
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(counts->count, -2147483647 - 1);
    // All 32 bits set, the largest mask accepted, one below the refused case above.
    EXPECT_EQ(counts->mask.value, 4294967295u);
    EXPECT_EQ(counts->stance, Stance::Alert);
    EXPECT_EQ(scene().Find("A")->layer, 8);

    // The object's own numbers too.
    log.Clear();
    // Both faults sit in one object and both must be logged, so the first does not end the reading
    // of the rest.
    EXPECT_FALSE(LoadScene(R"({"objects": [{"name": "B", "layer": 4e19, "scale": 1e39}]})"));
    EXPECT_TRUE(log.Contains("object 'B': field 'layer': unknown layer 4e+19"));
    EXPECT_TRUE(log.Contains("object 'B': field 'scale'"));
    // The refused scale leaves the object at its default size.
    EXPECT_EQ(scene().Find("B")->transform().localScale(), Vector3(1, 1, 1));
}

// Children nested far deeper than any real file are cut off with an error instead of
// exhausting the stack; the levels above the cut still load.
TEST_F(JsonLoadersTest, DeeplyNestedChildrenAreCutOff) {
    constexpr int kLevels = 50000;
    // Each level opens an object and its children array and is closed by one "]}". The last "]}"
    // closes the objects array and the document, so the text is well formed and only its depth is
    // at fault.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kLevels; ++i) text += R"({"name": "a", "children": [)";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    text += "]}";
    EXPECT_FALSE(LoadScene(text, "Deep"));
    // The path in the message joins the names of the nested objects, all called "a" here, so only
    // its start is compared.
    EXPECT_TRUE(log.Contains("Deep.json: object 'a/a/a/"));
    EXPECT_TRUE(log.Contains("children nested deeper than 64 levels are left out"));
    EXPECT_NE(scene().Find("a"), nullptr);
    // One error for the whole cut, not one for each of the thousands of levels left out.
    EXPECT_EQ(log.ErrorCount(), 1);
}

// A deeply nested value where a loader expects something else is named by its kind: writing it
// out, or copying it, would exhaust the stack.
TEST_F(JsonLoadersTest, DeeplyNestedValuesAreNamedByTheirKind) {
    // An array holding an array and so on, 200000 deep. Its first element is again an array, which
    // is why the clip and controller cases below report element 0.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* loader;  // of Loaders()
        std::string text;
        const char* expected;
    };
    // Each text puts the deep value where a name, a number or an object belongs. The messages say
    // "an array" or give only the element's place, and never quote the value.
    const Case cases[] = {
        {"scene", R"({"objects": [{"name": "A", "prefab": )" + deep + "}]}",
         "field 'prefab': missing template an array"},
        {"scene", R"({"objects": [{"name": "A", "layer": )" + deep + "}]}",
         "field 'layer': unknown layer an array"},
        {"scene",
         R"({"objects": [{"name": "A", "components": [{"type": "Counts", "mask": [)" + deep +
             "]}]}]}",
         "field 'mask': unknown layer an array"},
        {"scene",
         R"({"objects": [{"name": "A", "components": [{"type": "Counts", "stance": )" + deep +
             "}]}]}",
         "field 'stance': expected a name or a number, got an array"},
        {"clip", R"({"length": 1, "tracks": )" + deep + "}", "tracks[0]: expected an object"},
        {"controller", R"({"states": )" + deep + "}", "states[0]: field 'name'"},
        {"sound recipe", R"({"voice": {"wave": )" + deep + R"(}, "notes": [{"frequency": 1}]})",
         "voice.wave: unknown wave an array"},
    };
    // Built once for the whole table, since each call clears and remakes the temporary
    // directories.
    std::vector<Loader> loaders = Loaders();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loader) + ": " + c.expected);
        // Comparing with a string_view compares the characters. Two const char* would compare
        // addresses, which need not be equal for equal text.
        const auto loader = std::find_if(loaders.begin(), loaders.end(), [&](const Loader& l) {
            return l.name == std::string_view(c.loader);
        });
        // Stops the test on a loader name that is not in the list, before the end iterator is
        // dereferenced.
        ASSERT_NE(loader, loaders.end());
        log.Clear();
        loader->load(c.text);
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

// A bad seed costs the whole recipe, unlike a bad field of a scene component: the result is null.
// A whole number written as a float, such as 7.0, is accepted.
TEST_F(JsonLoadersTest, RecipeWholeNumbersAreChecked) {
    const char* const recipes[] = {
        R"({"seed": 4e19, "notes": [{"frequency": 440}]})",
        R"({"seed": 18446744073709551615, "notes": [{"frequency": 440}]})",
        R"({"seed": 0.5, "notes": [{"frequency": 440}]})",
    };
    for (const char* recipe : recipes) {
        SCOPED_TRACE(recipe);
        log.Clear();
        EXPECT_EQ(SynthLoader::FromJson("hit", recipe), nullptr);
        EXPECT_TRUE(
            log.Contains("Synth recipe 'hit': seed: must be a whole number from 0 to "
                         "2147483647"));
    }
    EXPECT_NE(SynthLoader::FromJson("hit", R"({"seed": 7.0, "notes": [{"frequency": 440}]})"),
              nullptr);
}

// Values of the wrong type deep in a clip, a controller or a sheet cost that item only.
TEST_F(JsonLoadersTest, MistypedItemsAreLoggedAndTheRestLoads) {
    // Only the last key, [1, 10], is sound in the first track. The time "a" is no number and 1e39
    // does not fit a float, so one key of three remains.
    log.Clear();
    auto clip = AnimationClip::Parse(R"({"length": 1, "tracks": [
        {"property": "localEulerAngles.z", "keys": [["a", 1], [0.5, 1e39], [1, 10]]},
        {"property": "localPosition", "keys": [[0, [1, "b"]]]}],
        "events": [{"time": "soon", "function": "Shoot"}, {"time": 0.5, "function": "Hit"}]})",
                                     "Walk.clip.json", nullptr);
    ASSERT_NE(clip, nullptr);
    // The second track's only key is bad, and the track goes with it.
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].keys.size(), 1u);
    // The event at "soon" is dropped, so "Hit" moves up to index 0. The messages still count by
    // position in the text, hence events[0] for the dropped one.
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].function, "Hit");
    EXPECT_TRUE(log.Contains("Walk.clip.json: tracks[0]: field 'keys'[0]"));
    EXPECT_TRUE(log.Contains("Walk.clip.json: tracks[0]: field 'keys'[1]"));
    EXPECT_TRUE(log.Contains("Walk.clip.json: tracks[1]"));
    EXPECT_TRUE(log.Contains("Walk.clip.json: events[0]"));

    log.Clear();
    auto controller = AnimatorController::Parse(R"({"states": [{"name": "Idle", "speed": 1e39},
        {"name": "Run"}], "parameters": [{"name": "speed", "type": "float", "default": 1e39}],
        "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1e39}]})",
                                                "Archer.controller.json", nullptr);
    ASSERT_NE(controller, nullptr);
    // Both states stay: a speed that does not fit costs the field and not the state, whose loss
    // would also leave the transition from "Idle" without its source.
    EXPECT_EQ(controller->states.size(), 2u);
    EXPECT_TRUE(log.Contains("Archer.controller.json: states[0]: field 'speed'"));
    EXPECT_TRUE(log.Contains("Archer.controller.json: parameters[0]: field 'default'"));
    EXPECT_TRUE(log.Contains("Archer.controller.json: transitions[0]: field 'exitTime'"));
}

}  // namespace
}  // namespace parapet
