/*
 * Hands out ready-made copies of templates in turn, so that play need not create them. The static
 * calls go to the instance that Awake sets, and Start then fills the pool from the preload list.
 * Two maps keyed by the template's instance id hold the copies and the index of the next one to
 * hand out, so a key must be added to or removed from both together.
 */
#include "game/effects/SpawnSystemHelper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"

namespace parapet {

namespace {

// Also called with a null template, which is reported as "null" with ID 0.
void LogNotPreloaded(const GameObject* sourceObj) {
    Log::Error("[Kovi_SpawnSystem.GetNextPoolObject()] Object hasn't been preloaded: ",
               sourceObj ? sourceObj->name() : std::string("null"),
               " (ID:", sourceObj ? sourceObj->GetInstanceID() : 0, ")");
}

}  // namespace

void SpawnSystemHelper::Awake() {
    if (instance)
        Log::Warning(
            "Kovi_SpawnSystem: There should only be one instance of Kovi_SpawnSystem per Scene!");
    instance = this;
}

void SpawnSystemHelper::Start() {
    allObjectsLoaded = false;
    size_t count = objectsToPreload.size();
    if (objectsToPreloadTimes.size() != count) {
        // Templates and counts pair up by index: with 5 templates and 3 counts, the last 2
        // templates are not preloaded.
        count = std::min(count, objectsToPreloadTimes.size());
        Log::Error("Kovi_SpawnSystem: objectsToPreload has ", objectsToPreload.size(),
                   " entries but objectsToPreloadTimes has ", objectsToPreloadTimes.size(),
                   "; only the first ", count, " are preloaded");
    }
    for (size_t i = 0; i < count; ++i) {
        const GameObject* source = objectsToPreload[i].Get();
        if (!source) {
            Log::Error("Kovi_SpawnSystem: objectsToPreload[", i, "] has no template");
            continue;
        }
        PreloadObject(source, objectsToPreloadTimes[i]);
    }
    // Set even when entries were skipped: it means the list has been worked through, not that each
    // template has copies.
    allObjectsLoaded = true;
}

GameObject* SpawnSystemHelper::GetNextObject(const GameObject* sourceObj, bool activateObject) {
    SpawnSystemHelper* pool = instance.Get();
    if (!pool) {
        LogNotPreloaded(sourceObj);
        return nullptr;
    }
    return pool->NextObject(sourceObj, activateObject);
}

GameObject* SpawnSystemHelper::NextObject(const GameObject* sourceObj, bool activateObject) {
    const int key = sourceObj ? sourceObj->GetInstanceID() : 0;
    const auto cursor = poolCursors.find(key);
    if (!sourceObj || cursor == poolCursors.end()) {
        LogNotPreloaded(sourceObj);
        return nullptr;
    }
    // The cursor was found and both maps share their keys, so this finds the existing entry rather
    // than adding one.
    std::vector<Ref<GameObject>>& copies = instantiatedObjects[key];
    if (copies.empty()) {
        // Preloaded with no copies: a mistake in the preload list.
        Log::Error("[Kovi_SpawnSystem.GetNextPoolObject()] Object was preloaded with no copies: ",
                   sourceObj->name(), " (ID:", key, ")");
        return nullptr;
    }
    const int i = cursor->second;
    // Advances before the copy is looked at, so a destroyed copy costs one turn and does not block
    // the rotation. Three copies go 0, 1, 2, 0. Copies still in use are not skipped.
    cursor->second = i + 1 >= static_cast<int>(copies.size()) ? 0 : i + 1;
    GameObject* copy = copies[static_cast<size_t>(i)].Get();
    if (activateObject && copy) copy->SetActive(true);
    return copy;
}

void SpawnSystemHelper::PreloadObject(const GameObject* sourceObj, int poolSize) {
    if (SpawnSystemHelper* pool = instance.Get()) pool->addObjectToPool(sourceObj, poolSize);
}

void SpawnSystemHelper::UnloadObjects(const GameObject* sourceObj) {
    if (SpawnSystemHelper* pool = instance.Get()) pool->removeObjectsFromPool(sourceObj);
}

bool SpawnSystemHelper::AllObjectsLoaded() {
    SpawnSystemHelper* pool = instance.Get();
    return pool && pool->allObjectsLoaded;
}

void SpawnSystemHelper::addObjectToPool(const GameObject* sourceObject, int number) {
    if (!sourceObject) return;
    const int key = sourceObject->GetInstanceID();
    std::vector<Ref<GameObject>>& copies = instantiatedObjects[key];
    // Leaves an existing cursor alone, so preloading a template again just lengthens its rotation.
    // A number of 0 still registers the key, which NextObject reports as a separate error.
    poolCursors.try_emplace(key, 0);
    const Vector3 rotation = sourceObject->transform().eulerAngles();
    for (int i = 0; i < number; ++i) {
        GameObject* copy = Instantiate(*sourceObject, Vector3(0.0f, 100.0f, 0.0f), rotation);
        copy->SetActive(false);
        copies.emplace_back(copy);
    }
}

void SpawnSystemHelper::removeObjectsFromPool(const GameObject* sourceObject) {
    const int key = sourceObject ? sourceObject->GetInstanceID() : 0;
    const auto pool = instantiatedObjects.find(key);
    if (!sourceObject || pool == instantiatedObjects.end()) {
        Log::Warning(
            "[Kovi_SpawnSystem.removeObjectsFromPool()] There aren't any preloaded object for: ",
            sourceObject ? sourceObject->name() : std::string("null"), " (ID:", key, ")");
        return;
    }
    std::vector<Ref<GameObject>>& copies = pool->second;
    // The list keeps copies that were handed out, so those still in use are destroyed too.
    while (!copies.empty()) {
        GameObject* copy = copies.back().Get();
        copies.pop_back();
        if (copy) Object::Destroy(copy);
    }
    // Ends the life of the vector behind `copies`, so it must come after the loop.
    instantiatedObjects.erase(pool);
    poolCursors.erase(key);
}

void SpawnSystemHelper::Reflect(Fields& f) {
    f("objectsToPreload", objectsToPreload);
    f("objectsToPreloadTimes", objectsToPreloadTimes);
    f("hideObjectsInHierarchy", hideObjectsInHierarchy);
}

}  // namespace parapet
