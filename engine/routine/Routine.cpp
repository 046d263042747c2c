#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace parapet {

namespace {

RoutineWait& Prepare(Routine::Handle h, RoutineWait::Kind kind) {
    const Clock& clock = CoreServices::Current().clock();
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.invert = false;
    w.predicate = nullptr;
    w.frame = clock.frameCount;
    // The fixed step to resume in: the next one, or the one after the step running now.
    w.fixedStep = clock.fixedSteps + (clock.inFixedStep ? 1 : 0);
    w.duringEndOfFrame =
        RoutineScheduler::Current().CurrentPhase() == RoutineScheduler::Phase::EndOfFrame;
    return w;
}

// Routine frames by size class (64 bytes each); the largest ones go straight to the heap. The
// lists only grow to the most frames alive at once, a block at a time, each block as large as
// all before it: a battle that keeps a few more routines alive than ever before takes frames
// already made instead of allocating in the middle of a frame. Routines run on the game thread
// only.
// Under AddressSanitizer every frame is its own allocation, so a use after the end is caught.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 32;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[kFrameClasses] = {};
std::size_t framesMade[kFrameClasses] = {};
constexpr std::size_t kFirstBlock = 16;

// Fills an empty list with a new block of frames of class c.
void AddBlock(std::size_t c) {
    const std::size_t bytes = (c + 1) * kFrameClass;
    const std::size_t count = std::max(kFirstBlock, framesMade[c]);
    const std::size_t blockBytes = count * bytes;
    auto* block = static_cast<char*>(::operator new(blockBytes));
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(block + i * bytes);
        f->next = freeFrames[c];
        freeFrames[c] = f;
    }
    framesMade[c] += count;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

std::size_t FrameClass(std::size_t size) {
    return (size + kFrameClass - 1) / kFrameClass - 1;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kFrameClasses) return ::operator new(size);
    if (!freeFrames[c]) AddBlock(c);
    FreeFrame* f = freeFrames[c];
    freeFrames[c] = f->next;
    return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kFrameClasses) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
}

// A member of Component, defined here: starting a routine needs the scheduler, which the ground
// floor does not know.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner || !owner->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '",
                   owner ? owner->name() : name(), "' is inactive!");
        return {};
    }
    routinesStarted = true;
    return RoutineScheduler::Current().Start(this, std::move(routine));
}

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
    return RoutineScheduler::Current().StartChild(parent.promise().id, Release());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Seconds);
    w.deadline = CoreServices::Current().clock().timeTicks + Time::ToTicks(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Realtime);
    w.deadline = CoreServices::Current().clock().unscaledTicks + Time::ToTicks(seconds);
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
    return !RoutineScheduler::Current().IsRunning(routine);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
    // Polled each frame: the awaited routine belongs to someone else and may be stopped.
    RoutineWait& w = Prepare(h, RoutineWait::Kind::Predicate);
    RoutineHandle awaited = routine;
    w.predicate = [awaited] { return !RoutineScheduler::Current().IsRunning(awaited); };
}

}  // namespace parapet
