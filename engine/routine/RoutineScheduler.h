#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace parapet {

struct Clock;

// Runs the routines of every component. A routine stopped while it runs (it ended the battle,
// whose broadcast stopped it) is destroyed when it next suspends, never from inside itself.
// Stopping a routine stops the child it awaits (and that child's child). Only the component that
// started a routine can stop it by handle: a handle copied into another component (Instantiate
// copies fields) stops nothing there.
class RoutineScheduler {
public:
    enum class Phase { FixedStep, Update, EndOfFrame };

    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;

    // The scheduler of the running engine (the latest one made that still lives).
    static RoutineScheduler& Current();

    RoutineHandle Start(Component* owner, Routine routine);
    // Starts a child of the routine with this id; false when the child already finished.
    bool StartChild(uint32_t parentId, Routine::Handle child);
    // Stops the routine if `owner` started it; false otherwise.
    bool Stop(RoutineHandle handle, const Component* owner);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    void Tick(Phase phase, const Clock& clock, uint64_t fixedStepCount);
    Phase CurrentPhase() const { return phase; }
    void Clear();
    size_t Count() const;

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t id = 0;
        uint32_t parent = 0;  // a routine waiting for this one
        bool running = false;
        bool stopRequested = false;
        bool done = false;
        Entry* nextSpare = nullptr;  // in the chain of ended entries
    };

    Entry* Find(uint32_t id);
    const Entry* Find(uint32_t id) const;
    uint32_t Add(Component* owner, Routine::Handle handle, uint32_t parent);
    // Resumes one routine and, when it ends, the parents waiting for it. Returns false when the
    // routine has ended.
    bool Resume(uint32_t id);
    bool Resume(Entry& e);
    void Finish(Entry& e);
    // Ends a routine asked to stop, with the children it awaits.
    void StopEntry(Entry& e);
    bool Ready(const Entry& e, Phase phase, const Clock& clock, uint64_t fixedStepCount) const;
    void Compact();

    // How many routines each component has running: most components stopped (every one
    // switched off, every health bar hit) have none, and that is answered at one look.
    // Open addressing with linear probing; it grows only past its most entries ever.
    class LiveCounts {
    public:
        void Add(const Component* owner);
        void Remove(const Component* owner);
        bool Has(const Component* owner) const;
        void Clear();

    private:
        struct Slot {
            const Component* owner = nullptr;
            uint32_t count = 0;
        };
        size_t Home(const Component* owner) const;
        void Grow();
        std::vector<Slot> slots;
        size_t used = 0;
    };

    std::vector<std::unique_ptr<Entry>> entries;
    // Who started each entry, side by side with `entries` (left as it was when an entry ends):
    // stopping a component's routines reads this one list instead of every entry.
    std::vector<const Component*> owners;
    LiveCounts live;         // of entries not done, by owner (ownerless ones are not counted)
    size_t ended = 0;        // entries finished since the last compaction
    Entry* spare = nullptr;  // ended entries, chained, for the next routines
    RoutineScheduler* previous = nullptr;
    uint32_t nextId = 1;
    int depth = 0;
    Phase phase =
        Phase::Update;  // Tick/Start nesting; compaction waits until the outermost returns
};

}  // namespace parapet
