#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreServices.h"
#include "engine/core/EngineModule.h"
#include "engine/core/SceneSource.h"
#include "engine/routine/InvokeScheduler.h"
#include "engine/routine/RoutineScheduler.h"

namespace parapet {

class AssetDatabase;
class AudioBackend;
class ComponentRegistry;
class InputSystem;
class KeyValueStore;
class ProjectSettings;
class Scene;
class SceneManager;
class Platform;

struct EngineConfig {
    EngineConfig();
    ~EngineConfig();
    EngineConfig(EngineConfig&&) noexcept;
    EngineConfig& operator=(EngineConfig&&) noexcept;

    std::string contentRoot;  // folder holding project.json, scenes/, prefabs/, Resources/ ...
    uint32_t seed = 1;
    bool headless = true;
    bool developer = false;                // developer shortcuts (they erase saved progress)
    std::unique_ptr<KeyValueStore> store;  // in memory when empty
    std::unique_ptr<AudioBackend> audio;   // null backend when empty
    std::unique_ptr<Platform> platform;    // desktop services when empty
};

// All engine services for one run (or one test). It sits above every service it wires and
// makes each one current (InputSystem::Current(), AssetDatabase::Current() and the rest), so the
// services reach each other without naming it; the ground floor reaches it only through
// CoreServices and SceneSource.
class Engine final : public CoreServices, private SceneSource {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; with none the program stops with a message saying so.
    static Engine& Current() { return static_cast<Engine&>(CoreServices::Current()); }
    static bool HasCurrent() { return CoreServices::HasCurrent(); }

    // One frame in the engine's frame order, of the given real length.
    void Frame(int64_t unscaledTicks);
    void FrameSeconds(double seconds) { Frame(Time::ToTicks(seconds)); }
    // Headless frames are exactly 1/60 s.
    void Step(int frames = 1);

    RoutineScheduler& routines() { return routineScheduler; }
    InvokeScheduler& invokes() { return invokeScheduler; }
    SceneManager& scenes() override { return *sceneManager; }
    InputSystem& input() { return *inputSystem; }
    AssetDatabase& assets() { return *assetDatabase; }
    ComponentRegistry& components() { return *registry; }
    ProjectSettings& project() override { return *projectSettings; }
    KeyValueStore& store() { return *keyValueStore; }
    AudioBackend& audio() { return *audioBackend; }
    Platform& platform() { return *platformServices; }
    const std::string& contentRoot() const { return root; }
    bool headless() const { return isHeadless; }
    bool developer() const { return isDeveloper; }
    uint64_t FixedStepCount() const { return clockState.fixedSteps; }

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules)
            if (T* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    void NotifySceneUnloading(Scene& scene);

    // Tells every active component that the app lost or regained focus (once per change).
    void SetApplicationFocus(bool focused);
    bool hasFocus() const { return focus; }

    // The game or the window asked the app loop to stop (Platform::Quit asks too).
    bool quitRequested = false;
    bool QuitRequested() const;

    // The ground floor's hooks.
    bool StopRoutine(RoutineHandle handle, const Component& owner) override;
    bool IsRoutineRunning(RoutineHandle handle) const override;
    void StopRoutines(const Component& owner) override;
    void ScheduleCall(Component& owner, std::string_view operation, float delaySeconds,
                      float repeatRate) override;
    void CancelCall(const Component& owner, std::string_view operation) override;
    void CancelCalls(const Component& owner) override;
    bool IsCallPending(const Component& owner, std::string_view operation) const override;

private:
    // Scenes for the scene manager, from the content's scenes folder.
    bool SceneExists(std::string_view name) const override;
    std::string ScenePath(std::string_view name) const override;
    std::shared_ptr<SceneDocument> ReadScene(const std::string& path,
                                             const std::string& label) const override;
    std::shared_ptr<SceneDocument> ParseScene(std::string_view text,
                                              std::string_view label) const override;
    bool BuildScene(const SceneDocument& doc, Scene& scene) const override;
    void SceneUnloading(Scene& scene) override { NotifySceneUnloading(scene); }

    std::string root;
    bool isHeadless;
    bool isDeveloper;
    RoutineScheduler routineScheduler;
    InvokeScheduler invokeScheduler;
    std::unique_ptr<KeyValueStore> keyValueStore;
    std::unique_ptr<AudioBackend> audioBackend;
    std::unique_ptr<Platform> platformServices;
    std::unique_ptr<ProjectSettings> projectSettings;
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<AssetDatabase> assetDatabase;
    std::unique_ptr<InputSystem> inputSystem;
    std::unique_ptr<SceneManager> sceneManager;
    std::vector<std::unique_ptr<EngineModule>> modules;
    bool focus = true;

    // The services' own Current() accessors, as the engine before this one had them.
    struct Wired {
        InputSystem* input;
        AssetDatabase* assets;
        ComponentRegistry* components;
        AudioBackend* audio;
        Platform* platform;
    };
    Wired previous;
};

}  // namespace parapet
