#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace parapet {

class Component;
class Object;
class ProjectSettings;
class SceneManager;
struct RoutineHandle;

// What the ground floor (engine/core) needs from the engine that runs it, so that nothing here
// includes a higher folder. The Engine (engine/runtime) derives from it, becomes current while it
// lives and answers the hooks with the services it owns (routines, delayed calls, scenes).
class CoreServices {
public:
    explicit CoreServices(uint32_t seed);
    virtual ~CoreServices();
    CoreServices(const CoreServices&) = delete;
    CoreServices& operator=(const CoreServices&) = delete;

    // The running engine; with none it stops the program with a message saying so.
    static CoreServices& Current();
    static bool HasCurrent();
    // Stops the program with the same message when a service (input, assets, audio...) is
    // asked for while no engine runs. The services' own Current() accessors call it.
    [[noreturn]] static void NoEngine(const char* service);

    Clock& clock() { return clockState; }
    Random& random() { return rng; }
    virtual SceneManager& scenes() = 0;
    virtual ProjectSettings& project() = 0;

    // A component's routines and delayed calls.
    virtual bool StopRoutine(RoutineHandle handle, const Component& owner) = 0;
    virtual bool IsRoutineRunning(RoutineHandle handle) const = 0;
    virtual void StopRoutines(const Component& owner) = 0;
    virtual void ScheduleCall(Component& owner, std::string_view operation, float delaySeconds,
                              float repeatRate) = 0;
    virtual void CancelCall(const Component& owner, std::string_view operation) = 0;
    virtual void CancelCalls(const Component& owner) = 0;
    virtual bool IsCallPending(const Component& owner, std::string_view operation) const = 0;

    // Destroy(object, delay): applied by RunTimedDestroys once the game time has come.
    void ScheduleDestroy(Object* object, float delaySeconds);

protected:
    void RunTimedDestroys();

    Clock clockState;
    Random rng;

private:
    struct TimedDestroy {
        RefBase target;
        int64_t due;
    };
    std::vector<TimedDestroy> timedDestroys;
    CoreServices* previous = nullptr;
};

}  // namespace parapet
