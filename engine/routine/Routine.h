#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace parapet {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : uint8_t {
        None,
        Seconds,
        Realtime,
        NextFrame,
        EndOfFrame,
        FixedStep,
        Predicate,
        Child,
    };
    Kind kind = Kind::None;
    bool invert = false;            // WaitWhile: resume when the predicate turns false
    bool duringEndOfFrame = false;  // suspended in the end-of-frame pass
    int frame = 0;                  // frame it suspended in
    int64_t deadline = 0;           // ticks, for Seconds and Realtime
    uint64_t fixedStep = 0;         // fixed step it suspended in
    uint32_t child = 0;             // routine id, for Child
    std::function<bool()> predicate;
};

// A routine: a C++20 coroutine started on a component with StartCoroutine. It runs at once up to
// its first co_await, then resumes where the frame order says.
//   co_await WaitForSeconds(1.0f);   co_await NextFrame();   co_await WaitForEndOfFrame();
//   co_await WaitForFixedUpdate();   co_await WaitUntil(pred);   co_await OtherRoutine();
// Never make a coroutine of a capturing lambda: pass values as parameters.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        uint32_t id = 0;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from free lists kept per size, so starting a routine in a running battle
        // allocates nothing once the lists hold enough.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Awaitables. Seconds are game seconds (stopped while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p, bool invert_ = false)
        : predicate(std::move(p)), invert(invert_) {}
    std::function<bool()> predicate;
    bool invert;
    bool await_ready() const { return predicate() != invert; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil(std::move(p), true) {}
};

// Waits for a routine started elsewhere with StartCoroutine.
struct WaitForRoutine {
    explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
    RoutineHandle routine;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace parapet
