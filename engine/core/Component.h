#pragma once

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

class Component : public Object {
public:
    Component() = default;
    // Copies carry the editable state only; lifecycle flags start fresh.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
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
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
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
    friend class Engine;

    const OperationTable& Table();

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool started = false;
    bool startQueued = false;
    bool destroyQueued = false;
    std::unique_ptr<OperationTable> table;
};

}  // namespace parapet

// GameObject completes the component's templates.
#include "engine/core/GameObject.h"
