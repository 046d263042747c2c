#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace parapet {

// The battle scene's object pool. Copies of each template in the preload list are made, inactive,
// when the scene starts; callers take them in strict rotation and give them back by deactivating
// them. Templates are keyed by their own instance id: pass the template itself, not a copy.
class SpawnSystemHelper final : public Component {
public:
    // The scene's pool; the newest one wins. Empty once it is gone.
    static inline Ref<SpawnSystemHelper> instance;

    std::vector<Ref<GameObject>> objectsToPreload;
    std::vector<int> objectsToPreloadTimes;
    bool hideObjectsInHierarchy = false;  // an editor aid; no effect on play
    bool allObjectsLoaded = false;
    std::unordered_map<int, std::vector<Ref<GameObject>>> instantiatedObjects;
    std::unordered_map<int, int> poolCursors;

    // The next copy in rotation (activated when asked), or nullptr with a logged error when the
    // template has no copies. A copy destroyed by someone else comes back as nullptr in its turn.
    static GameObject* GetNextObject(const GameObject* sourceObj, bool activateObject = true);
    static void PreloadObject(const GameObject* sourceObj, int poolSize = 1);
    static void UnloadObjects(const GameObject* sourceObj);
    static bool AllObjectsLoaded();

    void addObjectToPool(const GameObject* sourceObject, int number);
    void removeObjectsFromPool(const GameObject* sourceObject);

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    GameObject* NextObject(const GameObject* sourceObj, bool activateObject);
};

}  // namespace parapet
