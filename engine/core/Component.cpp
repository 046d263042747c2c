/*
 * Carries a component through enabling, disabling and teardown, and passes its routines, delayed
 * calls and destroy requests on to the current CoreServices or its scene. The enableCalled and
 * awoken flags pair each OnEnable with one OnDisable and let OnDestroy run once. Each flag changes
 * before its callback runs, so a callback that re-enters finds the step already done. Operations
 * called by name go through a table built on first use.
 */
#include "engine/core/Component.h"

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace parapet {

void OperationTable::Add(std::string_view name, std::function<void()> op) {
    // The wrapper drops the argument, so handlers with and without one share a single signature in
    // the table.
    ops.emplace_back(std::string(name), [op = std::move(op)](const OpArg&) { op(); });
}

void OperationTable::AddWithArg(std::string_view name, Operation op) {
    ops.emplace_back(std::string(name), std::move(op));
}

// Linear search in the order of adding, so the first of two equal names wins. The pointer leads
// into the vector and is good only until the next Add.
const OperationTable::Operation* OperationTable::Find(std::string_view name) const {
    for (const auto& [n, op] : ops)
        if (n == name) return &op;
    return nullptr;
}

// Owner, lifecycle flags, phase slots and table keep their defaults: a copy belongs to no object
// yet and builds its own table from its own Operations.
Component::Component(const Component& other) : Object(other), isEnabled(other.isEnabled) {}

Component::~Component() {
    // A component may outlive the engine; Current() would then abort the program.
    if (CoreServices::HasCurrent()) {
        CoreServices::Current().StopRoutines(*this);
        CoreServices::Current().CancelCalls(*this);
    }
}

// Reached only by components that do not override the call: the scene stops calling it.
void Component::FixedUpdate() {
    phaseOverrides &= static_cast<uint8_t>(~(1u << static_cast<unsigned>(FramePhase::FixedUpdate)));
}
void Component::Update() {
    // Clears one bit of the mask: 0b111 with Update's bit 1 removed leaves 0b101.
    phaseOverrides &= static_cast<uint8_t>(~(1u << static_cast<unsigned>(FramePhase::Update)));
}
void Component::LateUpdate() {
    phaseOverrides &= static_cast<uint8_t>(~(1u << static_cast<unsigned>(FramePhase::LateUpdate)));
}

// May be called again on the same component: each step checks and clears its own flag, so a second
// call with `destroying` set adds only what is still left, normally OnDestroy.
void Component::Retire(bool destroying) {
    if (enableCalled) {
        enableCalled = false;
        RunsInFrameChanged();
        OnDisable();
    }
    // Comes after OnDisable, so routines and calls started by that callback are stopped too.
    if (routinesStarted) StopAllCoroutines();
    if (callsScheduled) CancelInvoke();
    routinesStarted = callsScheduled = false;
    if (destroying && awoken) {
        awoken = false;
        OnDestroy();
    }
}

void Component::RunsInFrameChanged() const {
    if (owner)
        if (Scene* scene = owner->scene()) scene->RunsInFrameChanged(*this);
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // On an inactive object only the wish is recorded; ActivateComponent reads isEnabled when the
    // object wakes.
    if (!owner || !owner->activeInHierarchy()) return;
    if (value && !enableCalled) {
        enableCalled = true;
        RunsInFrameChanged();
        OnEnable();
        // Start runs once in a lifetime, so enabling again after it has run queues nothing.
        if (!started && owner->scene()) owner->scene()->QueueStart(this);
    } else if (!value && enableCalled) {
        enableCalled = false;
        RunsInFrameChanged();
        OnDisable();
    }
}

// StartCoroutine is defined beside the routine scheduler (engine/routine/Routine.cpp).

void Component::StopCoroutine(RoutineHandle handle) {
    // Warns only when the routine is still running under another component; an empty handle or a
    // finished routine passes silently.
    if (CoreServices::HasCurrent() && handle &&
        !CoreServices::Current().StopRoutine(handle, *this) &&
        CoreServices::Current().IsRoutineRunning(handle))
        Log::Warning("StopCoroutine: '", owner ? owner->name() : name(),
                     "' did not start the routine it was asked to stop; it runs on");
}

void Component::StopAllCoroutines() {
    if (CoreServices::HasCurrent()) CoreServices::Current().StopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    InvokeRepeating(operation, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatRate) {
    if (!HasOperation(operation)) {
        Log::Error("Trying to Invoke method: ", owner ? owner->name() : name(), ".", operation,
                   " couldn't be called.");
        return;
    }
    // Set so that Retire knows there are calls to cancel; without it they would outlast the
    // object's deactivation.
    callsScheduled = true;
    CoreServices::Current().ScheduleCall(*this, operation, delaySeconds, repeatRate);
}

void Component::CancelInvoke() {
    if (CoreServices::HasCurrent()) CoreServices::Current().CancelCalls(*this);
}

void Component::CancelInvoke(std::string_view operation) {
    if (CoreServices::HasCurrent()) CoreServices::Current().CancelCall(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return CoreServices::HasCurrent() && CoreServices::Current().IsCallPending(*this, operation);
}

const OperationTable& Component::Table() {
    // Built on first lookup because Operations is virtual and a base constructor could not reach
    // the override. Later lookups reuse the same table.
    if (!table) {
        table = std::make_unique<OperationTable>();
        Operations(*table);
    }
    return *table;
}

bool Component::HasOperation(std::string_view operation) {
    return Table().Find(operation) != nullptr;
}

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
    const OperationTable::Operation* op = Table().Find(operation);
    if (!op) {
        Log::Error("'", owner ? owner->name() : name(), "' has no operation named '", operation,
                   "'");
        return false;
    }
    (*op)(arg);
    return true;
}

void Component::RequestDestroy(float delaySeconds) {
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("Destroying the Transform of '", owner ? owner->name() : name(),
                   "' is not allowed; destroy the object instead");
        return;
    }
    // A zero or negative delay falls through and is queued at once.
    if (delaySeconds > 0.0f) {
        CoreServices::Current().ScheduleDestroy(this, delaySeconds);
        return;
    }
    if (owner && owner->scene()) {
        owner->scene()->QueueDestroy(this);
    } else {
        // With no scene there is no end-of-frame step to wait for: RemoveQueuedComponents frees
        // this component inside the call, so nothing here may touch a member afterwards.
        destroyQueued = true;
        RunsInFrameChanged();
        if (owner) owner->RemoveQueuedComponents();
    }
}

}  // namespace parapet
