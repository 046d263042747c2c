#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

// Makes the objects that live for the whole run (the game settings, the localization table, the
// level catalogue, the ad manager, the kept black screen) from their templates, once: the splash
// makes them, and a scene started directly (a battle from the command line, a test) makes the
// ones still missing. Then puts the player's saved language and text size into effect.
class MenuKeptObjects final : public Component {
public:
    std::vector<Ref<GameObject>> keptObjects;  // templates; each copy keeps its template's name

    void Awake() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
