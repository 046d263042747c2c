#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Engine.h"

namespace parapet {

namespace {

RoutineWait& Prepare(Routine::Handle h, RoutineWait::Kind kind) {
    Engine& engine = Engine::Current();
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.invert = false;
    w.predicate = nullptr;
    w.frame = engine.clock().frameCount;
    // The fixed step to resume in: the next one, or the one after the step running now.
    w.fixedStep = engine.FixedStepCount() + (engine.clock().inFixedStep ? 1 : 0);
    w.duringEndOfFrame = engine.routines().CurrentPhase() == RoutineScheduler::Phase::EndOfFrame;
    return w;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine ended with an exception: ", e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::await_suspend(Handle parent) {
    return Engine::Current().routines().StartChild(parent.promise().id, Release());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Seconds);
    w.deadline = Engine::Current().clock().timeTicks + Time::ToTicks(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Realtime);
    w.deadline = Engine::Current().clock().unscaledTicks + Time::ToTicks(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Prepare(h, RoutineWait::Kind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    Prepare(h, RoutineWait::Kind::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    Prepare(h, RoutineWait::Kind::FixedStep);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Predicate);
    w.predicate = std::move(predicate);
    w.invert = invert;
}

bool WaitForRoutine::await_ready() const {
    return !Engine::Current().routines().IsRunning(routine);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
    // Polled each frame: the awaited routine belongs to someone else and may be stopped.
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Predicate);
    RoutineHandle awaited = routine;
    w.predicate = [awaited] { return !Engine::Current().routines().IsRunning(awaited); };
}

}  // namespace parapet
