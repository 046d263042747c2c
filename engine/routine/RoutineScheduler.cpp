/*
 * Coroutine frames are started, resumed, stopped and destroyed here. Start runs a routine at once
 * up to its first suspension; after that Tick walks the entries in order of id and resumes those
 * whose wait has come due in the given phase. A child that ends resumes its waiting parent
 * straight from Resume. Finished entries only get marked, and Compact moves them to the spare
 * chain once depth is back to 0, so entry pointers and list positions hold through nested calls.
 * The entries, owners and live counts have to change together.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Time.h"

namespace parapet {

namespace {
RoutineScheduler* current = nullptr;
}

// Schedulers stack: each remembers the one before it and puts it back when destroyed, so they must
// go in the reverse order of their creation.
RoutineScheduler::RoutineScheduler() : previous(current) {
    current = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Clear destroys the frames still suspended and frees the listed entries; entries on the spare
    // chain belong to no list and are deleted one by one below.
    Clear();
    while (Entry* e = spare) {
        spare = e->nextSpare;
        delete e;
    }
    current = previous;
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!current) {
        std::fprintf(stderr, "parapet: routines need a running engine; create an Engine first\n");
        std::abort();
    }
    return *current;
}

// Must not be called while a routine is running, since it destroys frames without looking at the
// running flag. nextId is left alone, so a handle from before the call cannot match a later
// routine.
void RoutineScheduler::Clear() {
    for (auto& e : entries)
        if (e->handle) e->handle.destroy();
    entries.clear();
    owners.clear();
    live.Clear();
    ended = 0;
}

// The mask works only because the table size is a power of two (64, then doubled). Callers must
// rule out an empty table first.
size_t RoutineScheduler::LiveCounts::Home(const Component* owner) const {
    // Objects are at least 16 bytes apart; the multiply spreads the rest over the table.
    const auto bits = reinterpret_cast<uintptr_t>(owner) >> 4;
    return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 20) & (slots.size() - 1);
}

void RoutineScheduler::LiveCounts::Add(const Component* owner) {
    if (!owner) return;
    // The table stays at least half empty, which also guarantees that every probe meets a free
    // slot. With 64 slots and 32 owners, (32 + 1) * 2 = 66 exceeds 64, so it grows to 128.
    if ((used + 1) * 2 > slots.size()) Grow();
    size_t i = Home(owner);
    while (slots[i].owner && slots[i].owner != owner) i = (i + 1) & (slots.size() - 1);
    if (!slots[i].owner) {
        slots[i].owner = owner;
        ++used;
    }
    ++slots[i].count;
}

void RoutineScheduler::LiveCounts::Remove(const Component* owner) {
    if (!owner || slots.empty()) return;
    const size_t mask = slots.size() - 1;
    size_t i = Home(owner);
    while (slots[i].owner != owner) {
        if (!slots[i].owner) return;
        i = (i + 1) & mask;
    }
    if (--slots[i].count > 0) return;
    // Emptied: the owners after it in its run move back, so that no search stops short.
    slots[i] = Slot{};
    --used;
    // The run ends at the first empty slot. The distances are masked so that they stay right when
    // a run wraps past the end of the table.
    for (size_t j = (i + 1) & mask; slots[j].owner; j = (j + 1) & mask) {
        // With the hole at 5 and j at 7, an owner whose home is 5 moves (2 >= 2), but one whose
        // home is 6 stays (1 < 2), because a search for it never passes slot 5.
        const size_t home = Home(slots[j].owner);
        // Slot j may move into the hole at i unless its home lies after i, up to j.
        if (((j - home) & mask) >= ((j - i) & mask)) {
            slots[i] = slots[j];
            slots[j] = Slot{};
            i = j;
        }
    }
}

bool RoutineScheduler::LiveCounts::Has(const Component* owner) const {
    if (slots.empty()) return false;
    for (size_t i = Home(owner); slots[i].owner; i = (i + 1) & (slots.size() - 1))
        if (slots[i].owner == owner) return true;
    return false;
}

// The table keeps its size, so refilling it allocates nothing until it outgrows that size.
void RoutineScheduler::LiveCounts::Clear() {
    std::fill(slots.begin(), slots.end(), Slot{});
    used = 0;
}

// Re-adds each owner once per counted routine, because Add raises a count by one. The doubled
// table is at most a quarter full, so these calls to Add do not grow it again.
void RoutineScheduler::LiveCounts::Grow() {
    std::vector<Slot> old(std::max<size_t>(64, slots.size() * 2));
    old.swap(slots);
    used = 0;
    for (const Slot& s : old)
        for (uint32_t n = 0; n < s.count; ++n) Add(s.owner);
}

// A routine asked to stop while it runs still counts until it suspends and is finished.
size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->done; }));
}

// Ids only grow and compaction keeps the order, so the list stays sorted by id.
RoutineScheduler::Entry* RoutineScheduler::Find(uint32_t id) {
    return const_cast<Entry*>(static_cast<const RoutineScheduler*>(this)->Find(id));
}

// An ended entry is still found until the next compaction, so callers check done. Id 0 is never
// handed out at first, which lets it stand for no routine.
const RoutineScheduler::Entry* RoutineScheduler::Find(uint32_t id) const {
    auto it =
        std::lower_bound(entries.begin(), entries.end(), id,
                         [](const std::unique_ptr<Entry>& e, uint32_t v) { return e->id < v; });
    return it != entries.end() && (*it)->id == id ? it->get() : nullptr;
}

uint32_t RoutineScheduler::Add(Component* owner, Routine::Handle handle, uint32_t parent) {
    std::unique_ptr<Entry> e;
    if (!spare) {
        e = std::make_unique<Entry>();
    } else {  // an ended routine's entry, kept so that a running battle allocates none
        e.reset(spare);
        // The chain moves on before the entry is reset, as the reset wipes nextSpare.
        spare = spare->nextSpare;
        *e = Entry{};
    }
    e->handle = handle;
    e->owner = owner;
    e->id = nextId++;
    e->parent = parent;
    // The promise learns its id before the first resume, so the id is there when the body reaches
    // an await.
    handle.promise().id = e->id;
    entries.push_back(std::move(e));
    owners.push_back(owner);
    live.Add(owner);
    return entries.back()->id;
}

// Takes the frame over from the Routine. An empty routine, or one that ends or is stopped before
// its first suspension, gives back an empty handle.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint32_t id = Add(owner, h, 0);
    ++depth;
    const bool alive = Resume(id);
    --depth;
    if (depth == 0) Compact();
    return alive ? RoutineHandle{id} : RoutineHandle{};
}

// Takes ownership of the child's frame, even when the parent is not found. True means that the
// parent stays suspended.
bool RoutineScheduler::StartChild(uint32_t parentId, Routine::Handle child) {
    Entry* parent = Find(parentId);
    if (!parent || !child) {
        if (child) child.destroy();
        return false;
    }
    // The parent id is left at 0 during the first run and set only if the child suspends. A child
    // that ends at once therefore wakes nobody; the false result lets the parent go on instead.
    const uint32_t childId = Add(parent->owner, child, 0);
    Entry* c = Find(childId);
    c->running = true;
    ++depth;
    child.resume();
    --depth;
    c->running = false;
    parent = Find(parentId);
    if (child.done()) {
        Finish(*c);
        return false;  // the parent goes on without suspending
    }
    RoutineWait& w = parent->handle.promise().wait;
    w = RoutineWait{};
    if (c->stopRequested) {
        Finish(*c);
        return true;  // both were stopped; the parent never resumes
    }
    c->parent = parentId;
    w.kind = RoutineWait::Kind::Child;
    w.child = childId;
    return true;
}

bool RoutineScheduler::Resume(uint32_t id) {
    Entry* e = Find(id);
    return e && Resume(*e);
}

bool RoutineScheduler::Resume(Entry& entry) {
    if (entry.done) return false;
    // Entries are held by pointer and only compaction, which waits for the outermost call,
    // takes them out: this one outlives its resumption whatever the routine starts or stops.
    Entry* e = &entry;
    const uint32_t id = e->id;
    e->running = true;
    const Phase saved = phase;
    // The body may start, stop or tick others in here, so the phase is put back afterwards.
    e->handle.resume();
    phase = saved;
    e->running = false;
    if (e->handle.done() || e->stopRequested) {
        // Only a routine that ran to its end wakes its parent; a stopped one does not.
        const bool finishedNormally = e->handle.done() && !e->stopRequested;
        const uint32_t parentId = e->parent;
        Finish(*e);
        if (finishedNormally && parentId) {
            Entry* p = Find(parentId);
            if (p && !p->done && !p->running &&
                p->handle.promise().wait.kind == RoutineWait::Kind::Child &&
                p->handle.promise().wait.child == id) {
                // The wait is cleared before the parent resumes. If the parent ends too, its own
                // parent follows within the same call.
                p->handle.promise().wait = RoutineWait{};
                Resume(parentId);
            }
        }
        return false;
    }
    return true;
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.done = true;
    // The count is looked up by owner, so this comes before the owner is cleared.
    live.Remove(e.owner);
    e.owner = nullptr;
    ++ended;
}

bool RoutineScheduler::Stop(RoutineHandle handle, const Component* owner) {
    Entry* e = Find(handle.id);
    if (!e || e->done || e->owner != owner) return false;
    StopEntry(*e);
    return true;
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner && !live.Has(owner)) return;
    // Nothing is compacted in this loop, so positions stay valid. The owners list keeps the names
    // of ended entries, hence the second check on the entry itself.
    for (size_t i = 0; i < owners.size(); ++i) {
        if (owners[i] != owner) continue;
        Entry& e = *entries[i];
        if (!e.done && e.owner == owner) StopEntry(e);
    }
}

void RoutineScheduler::StopEntry(Entry& e) {
    // The awaited child is read before the parent's frame goes.
    uint32_t child = 0;
    // A running routine waits for nothing, so its stored wait is not followed.
    if (e.handle && !e.running && e.handle.promise().wait.kind == RoutineWait::Kind::Child)
        child = e.handle.promise().wait.child;
    if (e.running)
        e.stopRequested = true;
    else
        Finish(e);
    if (child == 0) return;
    // The parent id is checked so that only a child still tied to this routine is stopped with it.
    if (Entry* c = Find(child); c && !c->done && c->parent == e.id) StopEntry(*c);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->done && !e->stopRequested;
}

bool RoutineScheduler::Ready(const Entry& e, Phase p, const Clock& clock,
                             uint64_t fixedStepCount) const {
    const RoutineWait& w = e.handle.promise().wait;
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::Seconds:
            // A wait that is already over still takes a frame: suspended in frame 10, it resumes
            // in frame 11 at the earliest.
            return p == Phase::Update && clock.frameCount > w.frame &&
                   clock.timeTicks >= w.deadline;
        case K::Realtime:
            return p == Phase::Update && clock.frameCount > w.frame &&
                   clock.unscaledTicks >= w.deadline;
        case K::NextFrame:
            return p == Phase::Update && clock.frameCount > w.frame;
        case K::Predicate:
            // The predicate comes last, so it is called only in Update and only in a later frame.
            return p == Phase::Update && clock.frameCount > w.frame && (w.predicate() != w.invert);
        case K::EndOfFrame:
            // Suspended during the Update of frame 10, it resumes at the end of frame 10;
            // suspended in that end-of-frame pass, it waits for frame 11.
            return p == Phase::EndOfFrame && (clock.frameCount > w.frame || !w.duringEndOfFrame);
        case K::FixedStep:
            return p == Phase::FixedStep && fixedStepCount >= w.fixedStep;
        case K::None:
        case K::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Tick(Phase p, const Clock& clock, uint64_t fixedStepCount) {
    ++depth;
    const Phase saved = phase;
    phase = p;
    // Goes by index because a resumed routine may start others and make the list reallocate. Those
    // are appended and visited in this same pass, where Ready decides whether they are due.
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.done || e.running || e.stopRequested) continue;
        if (Ready(e, p, clock, fixedStepCount)) {
            phase = p;
            Resume(e);
        }
    }
    phase = saved;
    --depth;
    if (depth == 0) Compact();
}

// Slides the live entries down in order, which the search by id relies on. With ids 1, 2, 3 and 2
// ended, 3 moves to position 1 and both lists shrink to two. Run it only at depth 0, as outer
// loops hold indexes and references.
void RoutineScheduler::Compact() {
    if (ended == 0) return;  // nothing to take out: most ticks end no routine
    ended = 0;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->done) {
            entries[i]->nextSpare = spare;
            spare = entries[i].release();
            continue;
        }
        if (out != i) {
            entries[out] = std::move(entries[i]);
            owners[out] = owners[i];
        }
        ++out;
    }
    entries.resize(out);
    owners.resize(out);
}

}  // namespace parapet
