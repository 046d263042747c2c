#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace parapet {

class GameObject;
class Transform;
class Fields;
class Collider2D;
class Routine;

// The value handed to a named operation (a button handler or an animation event may carry one).
struct OpArg {
    float number = 0.0f;
    std::string text;
    bool present = false;
};

// A component's operations by name: delayed calls, animation events and button handlers go
// through this one table.
class OperationTable {
public:
    using Operation = std::function<void(const OpArg&)>;

    void Add(std::string_view name, std::function<void()> op);
    void AddWithArg(std::string_view name, Operation op);
    const Operation* Find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Operation>> ops;
};

// Handle to a started routine; StopCoroutine takes it.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// ---- Lifecycle and the mutation rule (the one place they are written down) ------------------
//
// Lifecycle of a component, in the order the engine calls it:
//   Awake       once, the first time its object is active in the hierarchy (at once: inside
//               AddComponent, Instantiate, SetActive(true) or the scene's activation).
//   OnEnable    each time it becomes active and enabled, right after Awake the first time.
//   Start       once, before its first FixedUpdate/Update/LateUpdate, at frame step 3 (or in the
//               pass of Starts already running when it was woken by a Start).
//   FixedUpdate each fixed step (frame step 2); Update (step 4); LateUpdate (step 7): only while
//               started, active and enabled. A component that does not override one of these is
//               dropped from that phase's list after its first call and never called again (so
//               an override never calls Component::Update() and the like, and an empty override
//               is a cost every frame: leave it out).
//   OnTriggerEnter2D / Stay / Exit  in each fixed step's trigger pass, after the physics step,
//               to every component of an active object whose collider met another.
//   Animation events: during step 6, as the object's animator passes their time.
//   Routines resume at steps 2, 5 and 9 as their waits say; delayed calls (Invoke) at step 5.
//   OnApplicationFocus / OnApplicationPause  when the window's focus changes, between frames.
//   OnDisable   each time it stops being active and enabled (SetEnabled(false), SetActive(false)
//               on it or a parent, or before OnDestroy).
//   OnDestroy   once, when it is destroyed, if Awake ran; also for every object of a scene
//               that is unloaded. During its own teardown an object is already marked as
//               destroyed: it cannot wake again, and Find no longer sees it.
// Deactivating an object (or destroying it) stops its routines and cancels its delayed calls;
// disabling one component does not. Teardown is always Component::Retire: OnDisable, stop
// routines, cancel delayed calls, then OnDestroy when the component goes away.
//
// The mutation rule. The engine walks objects and components in every frame phase, trigger
// dispatch, routine and delayed-call steps, animation events, application focus changes and
// broadcasts to listeners. Any callback run by such a walk may make any structural change; each
// one has a fixed outcome, and no walk is ever corrupted by it:
//   create / Instantiate / AddComponent   applied at once (Awake, OnEnable run inside the call);
//                                         the newcomer's Start comes at the next step 3, so it
//                                         takes no part in the walk that created it.
//   SetActive / SetEnabled                applied at once (OnEnable / OnDisable inside the call);
//                                         the walk skips whatever is no longer active.
//   SetParent                             applied at once.
//   DontDestroyOnLoad                     applied at once; the object leaves its scene's running
//                                         walk and joins the kept scene's next one.
//   Destroy (object or component)         deferred to frame step 10: the object keeps running
//                                         for the rest of the frame, then its teardown runs and
//                                         it is freed. Destroys asked during teardown are taken
//                                         in the same step.
// Walks only read lists by index up to the length they started with; removals leave empty
// slots that are compacted when no walk is running, so nothing is freed, moved or shrunk under a
// walk. Scene loads (LoadScene) are always deferred to the end of the frame; the immediate
// LoadNow/LoadFromText are for start-up and tests, never for callbacks. A component kept across
// a frame is held by Ref<T>; a raw pointer is good only until the next step 10.
// ----------------------------------------------------------------------------------------------

// The per-frame calls a component may take part in; each has its own list in the scene.
enum class FramePhase : uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };

class Component : public Object {
public:
    Component() = default;
    // Copies carry the editable state only; lifecycle flags start fresh.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    // Kept beside the owner: an object's transform is made with it and never changes, and the
    // per-frame code asks for it more than for anything else.
    Transform& transform() const { return *ownerTransform; }
    GameObject* gameObjectPtr() const { return owner; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool DestroyQueued() const { return destroyQueued; }

    template <class T>
    T* GetComponent() const;

    // Lifecycle, called by the engine in its frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The window lost or regained focus; the app went to the background or came back.
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    // The editable fields, by the names scene data uses.
    virtual void Reflect(Fields&) {}
    // The operations callable by name.
    virtual void Operations(OperationTable&) {}

    // Routines: run on this component, stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed and repeating calls by operation name.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Calls an operation of this component by name; logs and returns false if there is none.
    bool CallOperation(std::string_view operation, const OpArg& arg = {});
    bool HasOperation(std::string_view operation);

protected:
    void RequestDestroy(float delaySeconds) override;

private:
    friend class GameObject;
    friend class Scene;

    const OperationTable& Table();
    // The one teardown sequence: OnDisable (if OnEnable ran), stop routines, cancel delayed
    // calls, and OnDestroy (if Awake ran) when `destroying`.
    void Retire(bool destroying);
    bool RunsInFrame() const { return enableCalled && started && !destroyQueued; }
    // Tells the scene's phase lists after RunsInFrame() may have changed.
    void RunsInFrameChanged() const;

    GameObject* owner = nullptr;
    Transform* ownerTransform = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool started = false;
    bool startQueued = false;
    bool destroyQueued = false;
    // It has started a routine or scheduled a delayed call since it last retired: only then
    // does retiring walk the battle's routines and calls (pooled objects retire by the hundred).
    bool routinesStarted = false;
    bool callsScheduled = false;
    // The per-frame calls this component may override; the base versions clear their bit.
    uint8_t phaseOverrides = 0b111;
    int32_t phaseSlot[3] = {-1, -1, -1};  // index in its scene's list of each phase
    std::unique_ptr<OperationTable> table;
};

}  // namespace parapet

// GameObject completes the component's templates.
#include "engine/core/GameObject.h"
