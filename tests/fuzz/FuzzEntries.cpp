#include "tests/fuzz/FuzzEntries.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthLoader.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputRecord.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/ads/AdsManager.h"
#include "game/battle/LevelWave.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/localization/TextTransformation.h"

namespace parapet::fuzz {

namespace {

std::string_view AsText(Bytes input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

std::span<const std::byte> AsBytes(Bytes input) {
    return std::as_bytes(input);
}

// One engine for the whole fuzzing run: making one per input would cost more than the input.
// It is never destroyed: at exit the statics it leans on (the object handle table) may be gone
// already, and the process ends anyway. The pointer keeps it reachable for the leak checker.
Engine& TheEngine() {
    static Engine* const engine = [] {
        Log::SetStderrEnabled(false);
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        auto made = std::make_unique<Engine>(std::move(config));
        RegisterGameComponents(made->components());
        return made.release();
    }();
    return *engine;
}

// The run's localization manager, kept in the persistent scene.
LocalizationManager& Manager() {
    static LocalizationManager* manager = [] {
        GameObject* go = SceneManager::GetActiveScene().CreateGameObject("Localization");
        go->SetActive(false);
        auto* m = go->AddComponent<LocalizationManager>();
        m->enableLocalization = true;
        go->SetActive(true);
        return m;
    }();
    return *manager;
}

// Up to five values, one per line after the first line.
std::vector<std::string_view> Lines(std::string_view text, size_t most) {
    std::vector<std::string_view> lines;
    while (lines.size() < most) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

void SceneFile(Bytes input) {
    Engine& engine = TheEngine();
    // Played for a few frames too: Start and the first updates read what the file set.
    engine.scenes().LoadFromText("Fuzzed", AsText(input));
    engine.Step(3);
}

void PrefabFile(Bytes input) {
    TheEngine();
    ObjectTree tree = SceneLoader::LoadTemplate(AsText(input), "Fuzzed.json");
    if (tree.empty()) return;
    // A copy in the scene, as game code makes one, then gone again.
    tree.front()->SetActive(true);
    // Held by handle: the copy may destroy itself (a second copy of a run-wide singleton).
    Ref<GameObject> copy(ObjectCloner::Instantiate(*tree.front()));
    TheEngine().Step(1);
    if (copy) Object::Destroy(copy.Get());
    TheEngine().Step(1);
}

void LevelFile(Bytes input) {
    TheEngine();
    LevelWave level;
    level.LoadFromText(AsText(input), "levels/level_01.json", 1);
    (void)level.TotalEnemies();
}

void LocalizationTable(Bytes input) {
    Engine& engine = TheEngine();
    LocalizationManager& manager = Manager();
    auto table = std::make_shared<TextAsset>();
    table->text.assign(AsText(input));
    engine.assets().Add(TextAsset::kKind, LocalizationManager::kTableName, table);
    manager.alllocalizedData = {};
    manager.localizedMessages.clear();
    manager.LoadLocalizedText();
    manager.setupLocalization(Languages::Chinese);
    const std::string values[] = {"1", "12", "[0;1=a;b]", "{2}", "-3"};
    for (const LocalizedData& entry : manager.alllocalizedData.languages) {
        (void)manager.GetLocalizedValue(entry.Key, values);
        (void)OsselLocalizedText::GetLocalizedValue(entry.Key, values[0], values[1], values[2]);
    }
}

void TableText(Bytes input) {
    TheEngine();
    LocalizationManager& manager = Manager();
    const std::vector<std::string_view> lines = Lines(AsText(input), 6);
    const std::string text(lines[0]);
    manager.localizedMessages.clear();
    manager.localizedMessages["K"] = {text, text};
    TextValue v[kTextValueCount];
    for (size_t i = 1; i < lines.size(); ++i) v[i - 1] = lines[i];
    const std::string filled =
        OsselLocalizedText::GetLocalizedValue("K", v[0], v[1], v[2], v[3], v[4]);
    (void)LocalizationManager::ParsePluralization(text, v);
    (void)OsselLocalizedText::ParsePluralization(text, v);
    (void)ApplyTextTransformation(filled, TextTransformation::ToUpper);
    (void)ApplyTextTransformation(text, TextTransformation::ToLower);
}

void SoundRecipe(Bytes input) {
    TheEngine();  // for its quiet log
    std::optional<SynthRecipe> recipe = SynthLoader::ParseRecipe("fuzzed", AsText(input));
    if (!recipe) return;
    // Rendering a minute of sound per input would starve the search: short ones only.
    float end = 0.0f;
    for (const SynthRecipe::Note& note : recipe->notes)
        end = std::max(end, note.start + note.duration + note.voice.envelope.release);
    if (recipe->song) {
        const long long frames = Synthesizer::SongFrames(*recipe->song);
        end = static_cast<float>(frames) / AudioClip::kFrequency;
    }
    if (end <= 2.0f) (void)Synthesizer::Build("fuzzed", *recipe);
}

void WavClip(Bytes input) {
    TheEngine();  // for its quiet log
    (void)AudioClip::LoadWav("fuzzed", AsBytes(input));
}

void OggClip(Bytes input) {
    TheEngine();  // for its quiet log
    (void)AudioClip::LoadOgg("fuzzed", AsBytes(input));
}

void ScriptedInput(Bytes input) {
    Engine& engine = TheEngine();
    InputScript script;
    if (!script.Load(std::string(AsText(input)), "fuzzed.json")) return;
    InputSystem& system = engine.input();
    system.SetScript(std::move(script));
    for (int frame = 0; frame < 8; ++frame) system.BeginFrame(frame * 0.5);
    system.SetScript(InputScript{});
    system.BeginFrame(0);
}

void ClipFile(Bytes input) {
    TheEngine();  // for its quiet log
    (void)AnimationClip::Parse(AsText(input), "fuzzed.clip.json", nullptr);
}

void ControllerFile(Bytes input) {
    TheEngine();  // for its quiet log
    (void)AnimatorController::Parse(AsText(input), "fuzzed.controller.json", nullptr);
}

void AdConfiguration(Bytes input) {
    TheEngine();  // for its quiet log
    (void)AdsManager::ReadParamData(AsText(input), "ad settings", {});
    (void)AdsManager::ReadParamBool(AsText(input), "ad flag", {});
    (void)AdsManager::ReadParamLong(AsText(input), "ad value", {});
}

void ReplayRecord(Bytes input) {
    Engine& engine = TheEngine();
    InputRecord record;
    std::string error;
    if (!record.Read(AsText(input), "fuzzed.rec", error)) return;
    // A record whose header is whole writes out as one that reads back to the same text (one
    // cut inside its header is not played at all).
    if (record.started) {
        const std::string text = record.Text();
        InputRecord again;
        if (!again.Read(text, "again.rec", error) || again.Text() != text) std::abort();
    }
    InputSystem& system = engine.input();
    size_t fed = 0;
    for (const InputRecord::Frame& frame : record.frames) {
        if (++fed > 64) break;
        for (const InputRecord::Event& e : frame.events)
            if (!e.isFocus && !e.isHandBack) system.Queue(e.input);
        system.BeginFrame(static_cast<double>(fed) / 60.0);
    }
    system.BeginFrame(0);
}

Entry EntryByName(std::string_view name) {
    struct Named {
        std::string_view name;
        Entry entry;
    };
    static constexpr Named kEntries[] = {
        {"scene", SceneFile},     {"prefab", PrefabFile},
        {"level", LevelFile},     {"localization", LocalizationTable},
        {"text", TableText},      {"recipe", SoundRecipe},
        {"wav", WavClip},         {"ogg", OggClip},
        {"input", ScriptedInput}, {"adconfig", AdConfiguration},
        {"clip", ClipFile},       {"controller", ControllerFile},
        {"replay", ReplayRecord},
    };
    for (const Named& n : kEntries)
        if (n.name == name) return n.entry;
    return nullptr;
}

}  // namespace parapet::fuzz
