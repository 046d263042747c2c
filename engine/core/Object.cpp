#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace parapet {

namespace {

struct HandleTable {
    using Slot = Object::HandleEntry;
    std::vector<Slot> slots{Slot{}};  // slot 0 is the empty handle
    std::vector<uint32_t> freeSlots;
    int nextId = 1;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

// Ids count from 1 again for the next run once every object of this one is gone. Slots keep
// their generations, so a handle kept from an earlier run never reads as a new object.
void RestartIds() {
    HandleTable& t = Table();
    if (t.freeSlots.size() + 1 == t.slots.size()) t.nextId = 1;
}
const bool restartsWithTheRun = RunState::OnReset(&RestartIds);

}  // namespace

Object::Object() : instanceId(Table().nextId++) {
    Register();
}

Object::Object(const Object& other) : instanceId(Table().nextId++), objectName(other.objectName) {
    Register();
}

void Object::Register() {
    HandleTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        handleEntries = t.slots.data();
        handleCount = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
}

Object::~Object() {
    HandleTable& t = Table();
    t.slots[slot].object = nullptr;
    ++t.slots[slot].generation;
    t.freeSlots.push_back(slot);
}

void Object::Destroy(Object* object) {
    Destroy(object, 0.0f);
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object) object->RequestDestroy(delaySeconds);
}

void Object::RequestDestroy(float) {
    Log::Warning("Destroy: '", objectName, "' cannot be destroyed");
}

}  // namespace parapet
