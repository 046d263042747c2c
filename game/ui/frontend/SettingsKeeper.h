#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Kept across loads: holds every scene's two channels to the sound and music switches and the
// volumes of the settings, so the battle plays at the volumes the player chose too.
class SettingsKeeper final : public Component {
public:
    void LateUpdate() override;
};

}  // namespace parapet
