/*
 * Wires one run's services together and drives them through a fixed frame order. The constructor
 * fills the config's empty slots, makes the services current, lets each part install its
 * components, loaders and modules, and then creates the scene manager, which reads scenes through
 * the private SceneSource methods here. Frame goes from input through fixed steps, updates,
 * routines, animation and drawing to destruction and a pending scene switch, all on the one
 * clockState. The destructor puts back the services that were current before, so engines that
 * overlap must end in reverse order of creation.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

// Defined here because the header only forward-declares the store, audio and platform types, and
// unique_ptr needs the whole type to delete what it owns.
EngineConfig::EngineConfig() = default;
EngineConfig::~EngineConfig() = default;
EngineConfig::EngineConfig(EngineConfig&&) noexcept = default;
EngineConfig& EngineConfig::operator=(EngineConfig&&) noexcept = default;

// The steps depend on each other: the parts reach components(), assets() and input() while they
// install, so those must exist by then, while scenes() cannot be used until the last step has run.
Engine::Engine(EngineConfig config)
    : CoreServices(config.seed),
      root(std::move(config.contentRoot)),
      isHeadless(config.headless),
      isDeveloper(config.developer),
      keyValueStore(std::move(config.store)),
      audioBackend(std::move(config.audio)),
      platformServices(std::move(config.platform)) {
    // Empty slots are filled before PlayerPrefs and the SetCurrent calls below take raw pointers
    // to these services.
    if (!keyValueStore) keyValueStore = std::make_unique<MemoryKeyValueStore>();
    if (!audioBackend) audioBackend = std::make_unique<NullAudioBackend>();
    if (!platformServices) platformServices = std::make_unique<Platform>();
    PlayerPrefs::SetStore(keyValueStore.get());
    projectSettings = std::make_unique<ProjectSettings>();
    // Without a content root the settings stay as constructed; a root of "content" reads
    // content/project.json.
    if (!root.empty()) projectSettings->Load(root + "/project.json");
    registry = std::make_unique<ComponentRegistry>();
    assetDatabase = std::make_unique<AssetDatabase>(root);
    inputSystem = std::make_unique<InputSystem>();
    // The services reach each other through their own Current(), never through the engine.
    previous = {InputSystem::HasCurrent() ? &InputSystem::Current() : nullptr,
                AssetDatabase::HasCurrent() ? &AssetDatabase::Current() : nullptr,
                ComponentRegistry::HasCurrent() ? &ComponentRegistry::Current() : nullptr,
                AudioBackend::HasCurrent() ? &AudioBackend::Current() : nullptr,
                Platform::HasCurrent() ? &Platform::Current() : nullptr};
    InputSystem::SetCurrent(inputSystem.get());
    AssetDatabase::SetCurrent(assetDatabase.get());
    ComponentRegistry::SetCurrent(registry.get());
    AudioBackend::SetCurrent(audioBackend.get());
    Platform::SetCurrent(platformServices.get());
    InstallEngineParts(*this);
    // The scene manager is handed this engine and the settings by reference, so the destructor
    // resets it while both still exist.
    sceneManager =
        std::make_unique<SceneManager>(static_cast<SceneSource&>(*this), *projectSettings);
}

Engine::~Engine() {
    // Scenes go first, while the modules, schedulers and current services that their components
    // may reach are still there.
    sceneManager->UnloadAll();
    // Routines and delayed calls are tied to component pointers, so what is left of them is
    // dropped once the scenes are unloaded.
    routineScheduler.Clear();
    invokeScheduler.Clear();
    // Last added first: a module may still reach the ones it was installed after.
    while (!modules.empty()) modules.pop_back();
    sceneManager.reset();
    assetDatabase.reset();  // templates go while the registry still exists
    // PlayerPrefs holds a plain pointer, and keyValueStore is only destroyed after this body, so
    // the pointer is cleared first.
    PlayerPrefs::SetStore(nullptr);
    InputSystem::SetCurrent(previous.input);
    AssetDatabase::SetCurrent(previous.assets);
    ComponentRegistry::SetCurrent(previous.components);
    AudioBackend::SetCurrent(previous.audio);
    Platform::SetCurrent(previous.platform);
    // What the run left in process-wide state goes back to its start for the next engine.
    RunState::ResetAll();
}

bool Engine::StopRoutine(RoutineHandle handle, const Component& owner) {
    return routineScheduler.Stop(handle, &owner);
}
bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    return routineScheduler.IsRunning(handle);
}
void Engine::StopRoutines(const Component& owner) {
    routineScheduler.StopAll(&owner);
}
void Engine::ScheduleCall(Component& owner, std::string_view operation, float delaySeconds,
                          float repeatRate) {
    invokeScheduler.Schedule(&owner, operation, delaySeconds, repeatRate);
}
void Engine::CancelCall(const Component& owner, std::string_view operation) {
    invokeScheduler.Cancel(&owner, operation);
}
void Engine::CancelCalls(const Component& owner) {
    invokeScheduler.CancelAll(&owner);
}
bool Engine::IsCallPending(const Component& owner, std::string_view operation) const {
    return invokeScheduler.IsInvoking(&owner, operation);
}

bool Engine::SceneExists(std::string_view name) const {
    // The name is checked before it becomes part of a file path.
    if (!AssetDatabase::IsSafeName(name)) return false;
    // With an error_code a failed lookup reads as "no such scene" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

std::string Engine::ScenePath(std::string_view name) const {
    return assetDatabase->Path("scenes/" + std::string(name) + ".json");
}

std::shared_ptr<SceneDocument> Engine::ReadScene(const std::string& path,
                                                 const std::string& label) const {
    // Static reads only: this runs on the background loader's thread.
    auto text = AssetDatabase::ReadFile(path);
    if (!text) {
        Log::Error("Scene file ", path, " could not be read");
        return nullptr;
    }
    return SceneLoader::Parse(*text, label);
}

std::shared_ptr<SceneDocument> Engine::ParseScene(std::string_view text,
                                                  std::string_view label) const {
    return SceneLoader::Parse(text, label);
}

bool Engine::BuildScene(const SceneDocument& doc, Scene& scene) const {
    return SceneLoader::Build(doc, scene);
}

// The order of adding is the order in which each pass of a frame calls the modules, and the
// reverse of the order in which they are destroyed.
void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules.push_back(std::move(module));
}

void Engine::NotifySceneUnloading(Scene& scene) {
    for (auto& m : modules) m->SceneUnloading(scene);
}

void Engine::SetApplicationFocus(bool focused) {
    // focus starts out true, so a first call with true does nothing. Losing focus gives each
    // active component OnApplicationFocus(false) and then OnApplicationPause(true).
    if (focus == focused) return;
    focus = focused;
    for (Scene* s : {&sceneManager->persistent(), &sceneManager->active()}) {
        s->ForEachActiveComponent([focused](Component& c) {
            c.OnApplicationFocus(focused);
            c.OnApplicationPause(!focused);
        });
    }
}

bool Engine::QuitRequested() const {
    return quitRequested || platformServices->quitRequested();
}

void Engine::Step(int frames) {
    // The quit is checked before each frame: when the third of ten frames asks for it, that frame
    // still finishes and the other seven are skipped.
    for (int i = 0; i < frames && !QuitRequested(); ++i) Frame(Time::kTicksPerSecond / 60);
}

void Engine::Frame(int64_t unscaledTicks) {
    // The active scene is looked up each time: a step may have switched it.
    auto forScenes = [&](auto&& f) {
        f(sceneManager->persistent());
        f(sceneManager->active());
    };

    // 1. input
    const int fixedStepsDue = clockState.BeginFrame(unscaledTicks);
    inputSystem->BeginFrame(Time::ToSeconds(clockState.unscaledTicks));
    // Headless frames do not follow the real clock: a background load must finish on the same
    // frame in every run, not whenever its thread happens to.
    if (isHeadless) sceneManager->WaitForBackgroundLoads();
    sceneManager->PollAsync();

    // 2. fixed steps
    for (int step = 0; step < fixedStepsDue; ++step) {
        clockState.inFixedStep = true;
        // Fixed time moves on before the step's code runs, but fixedSteps only after it. With 10
        // steps done and 2 due, the routines are ticked with 10 and 11 here, and the Update tick
        // below gets 12.
        clockState.fixedTimeTicks += Time::kFixedStepTicks;
        forScenes([](Scene& s) { s.RunPhase(FramePhase::FixedUpdate); });
        routineScheduler.Tick(RoutineScheduler::Phase::FixedStep, clockState,
                              clockState.fixedSteps);
        forScenes([&](Scene& s) {
            for (auto& m : modules) m->FixedStep(s);
            s.MergeAdded();
        });
        ++clockState.fixedSteps;
        clockState.inFixedStep = false;
    }

    // 3. Start, 4. Update
    forScenes([](Scene& s) { s.RunStarts(); });
    // Both scenes have run their starts by now, and neither has begun its Update.
    for (auto& m : modules) m->BeginUpdate();
    forScenes([](Scene& s) { s.RunPhase(FramePhase::Update); });

    // 5. routines and delayed calls that are due
    routineScheduler.Tick(RoutineScheduler::Phase::Update, clockState, clockState.fixedSteps);
    invokeScheduler.Tick(clockState);
    RunTimedDestroys();

    // 6. animation
    forScenes([&](Scene& s) {
        for (auto& m : modules) m->Animate(s);
    });

    // 7. LateUpdate
    forScenes([](Scene& s) { s.RunPhase(FramePhase::LateUpdate); });

    // 8. render
    for (auto& m : modules) m->Render();
    // A separate pass, so that no module presents before all of them have rendered.
    for (auto& m : modules) m->Present();

    // 9. end of frame
    routineScheduler.Tick(RoutineScheduler::Phase::EndOfFrame, clockState, clockState.fixedSteps);

    // 10. destruction, then a pending scene switch
    forScenes([](Scene& s) { s.ApplyDestroys(); });
    // Last in the frame, so a pending switch never changes the active scene between two phases
    // above.
    sceneManager->ApplyPendingLoad();
}

}  // namespace parapet
