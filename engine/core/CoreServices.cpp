/*
 * Keeps track of which engine is current and holds destroys until their game time comes. Engines
 * nest: each remembers the one before it and restores it when it ends, so they must end in reverse
 * order of creation.
 */
#include "engine/core/CoreServices.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Object.h"

namespace parapet {

namespace {
CoreServices* current = nullptr;
}

CoreServices::CoreServices(uint32_t seed) : rng(seed), previous(current) {
    current = this;
}

CoreServices::~CoreServices() {
    current = previous;
}

CoreServices& CoreServices::Current() {
    if (!current) NoEngine("the engine");
    return *current;
}

void CoreServices::NoEngine(const char* service) {
    std::fprintf(stderr,
                 "parapet: no engine is running (%s was asked for). Scenes, time, input, random "
                 "numbers and routines need one: create an Engine first (main does; tests use "
                 "EngineFixture).\n",
                 service);
    std::abort();
}

bool CoreServices::HasCurrent() {
    return current != nullptr;
}

void CoreServices::ScheduleDestroy(Object* object, float delaySeconds) {
    timedDestroys.push_back({RefBase(object), clockState.timeTicks + Time::ToTicks(delaySeconds)});
}

void CoreServices::RunTimedDestroys() {
    if (timedDestroys.empty()) return;
    // Index loop: a destroy may ask for more (they wait for their own time).
    for (size_t i = 0; i < timedDestroys.size(); ++i) {
        TimedDestroy& d = timedDestroys[i];
        if (d.due > clockState.timeTicks || d.due < 0) continue;
        // Marked before Destroy runs, because Destroy may add an entry and move the vector,
        // leaving d dangling. The mark also lets the sweep below drop the entry, even when the
        // target is already gone.
        d.due = -1;
        if (Object* o = d.target.GetObject()) Object::Destroy(o);
    }
    std::erase_if(timedDestroys, [](const TimedDestroy& d) { return d.due < 0; });
}

}  // namespace parapet
