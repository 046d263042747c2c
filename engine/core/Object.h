#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parapet {

class GameObject;

// Base of everything that lives in a scene or as a template. Each object has a run-unique id and a
// slot in the handle table that Ref<T> points at, so a destroyed object reads as empty.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId; }
    const std::string& name() const { return objectName; }
    void SetName(std::string_view n) { objectName.assign(n); }

    // Destroy at the end of the frame (or at once for objects outside any scene).
    static void Destroy(Object* object);
    static void Destroy(Object* object, float delaySeconds);

    // One slot of the handle table.
    struct HandleEntry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    uint32_t HandleSlot() const { return slot; }
    uint32_t HandleGeneration() const { return generation; }
    // The live object in a handle slot, or nullptr when it was destroyed. Inline: every Ref
    // read comes through here, thousands of times a frame.
    static Object* FromHandle(uint32_t slot, uint32_t generation) {
        if (slot >= handleCount) return nullptr;
        const HandleEntry& entry = handleEntries[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }

protected:
    // Called by Destroy; GameObject and Component decide what destruction means for them.
    virtual void RequestDestroy(float delaySeconds);

private:
    // The handle table's slots as they are now (slot 0 is the empty handle and holds nothing).
    static inline const HandleEntry* handleEntries = nullptr;
    static inline uint32_t handleCount = 0;

    void Register();

    int instanceId;
    uint32_t slot = 0;
    uint32_t generation = 0;
    std::string objectName;
};

}  // namespace parapet
