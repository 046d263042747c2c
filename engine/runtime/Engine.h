#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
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

// A part of the engine that takes its turn in the frame (physics, animation, drawing, UI).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void FixedStep(Scene&) {}  // after FixedUpdate and the fixed-step routines
    virtual void BeginUpdate() {}      // after Start, before Update (pointer events)
    virtual void Animate(Scene&) {}    // after Update and the due routines
    virtual void Render() {}           // after LateUpdate, in the order the modules were added
    virtual void Present() {}          // after every module has drawn (screenshots, flip)
    virtual void SceneUnloading(Scene&) {}
};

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

// All engine services for one run (or one test). The static accessors of Time, Random, Input,
// SceneManager, Resources and the rest read the current engine.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame in the engine's frame order, of the given real length.
    void Frame(int64_t unscaledTicks);
    void FrameSeconds(double seconds) { Frame(Time::ToTicks(seconds)); }
    // Headless frames are exactly 1/60 s.
    void Step(int frames = 1);

    Clock& clock() { return clockState; }
    Random& random() { return rng; }
    RoutineScheduler& routines() { return routineScheduler; }
    InvokeScheduler& invokes() { return invokeScheduler; }
    SceneManager& scenes() { return *sceneManager; }
    InputSystem& input() { return *inputSystem; }
    AssetDatabase& assets() { return *assetDatabase; }
    ComponentRegistry& components() { return *registry; }
    ProjectSettings& project() { return *projectSettings; }
    KeyValueStore& store() { return *keyValueStore; }
    AudioBackend& audio() { return *audioBackend; }
    Platform& platform() { return *platformServices; }
    const std::string& contentRoot() const { return root; }
    bool headless() const { return isHeadless; }
    bool developer() const { return isDeveloper; }
    uint64_t FixedStepCount() const { return fixedSteps; }

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules)
            if (T* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    void NotifySceneUnloading(Scene& scene);

    void ScheduleDestroy(Object* object, float delaySeconds);

    // Tells every active component that the app lost or regained focus (once per change).
    void SetApplicationFocus(bool focused);
    bool hasFocus() const { return focus; }

    bool quitRequested = false;

private:
    void RunTimedDestroys();

    std::string root;
    bool isHeadless;
    bool isDeveloper;
    Clock clockState;
    Random rng;
    uint64_t fixedSteps = 0;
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
    struct TimedDestroy {
        RefBase target;
        int64_t due;
    };
    std::vector<TimedDestroy> timedDestroys;
    Engine* previous = nullptr;
    bool focus = true;
};

}  // namespace parapet
