/*
 * Copies each template into the persistent scene unless an object of that name is already there,
 * so a later run adds only what is missing.
 */
#include "game/ui/frontend/MenuKeptObjects.h"

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "game/ui/frontend/SettingsValues.h"

namespace parapet {

void MenuKeptObjects::Awake() {
    // A scene load may follow an erase of the saved game.
    SettingsValues::Invalidate();
    Scene& kept = CoreServices::Current().scenes().persistent();
    bool made = false;
    for (const Ref<GameObject>& entry : keptObjects) {
        const GameObject* original = entry.Get();
        // An empty entry is skipped too.
        if (!original || kept.Find(original->name())) continue;
        GameObject* copy = Instantiate(*original);
        // The lookup above goes by name, so a copy under another name would be made again next
        // time.
        copy->SetName(original->name());
        SceneManager::DontDestroyOnLoad(copy);
        made = true;
    }
    // Language and text size are applied only after a copy was made.
    if (!made) return;
    SettingsValues::ApplyTextSize();
    SettingsValues::ApplyLanguage();
}

void MenuKeptObjects::Reflect(Fields& f) {
    f("keptObjects", keptObjects);
}

}  // namespace parapet
