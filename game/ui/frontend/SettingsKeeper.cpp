/*
 * Sets both channel volumes again on each late update, so a changed setting or a new sound manager
 * is followed without notification.
 */
#include "game/ui/frontend/SettingsKeeper.h"

#include "game/audio/SoundManager.h"
#include "game/ui/frontend/SettingsValues.h"

namespace parapet {

void SettingsKeeper::LateUpdate() {
    SoundManager* sm = SoundManager::Instance;
    if (!sm) return;
    SoundManager::SoundVolume(SettingsValues::EffectsVolumeNow());
    SoundManager::MusicVolume(SettingsValues::MusicVolumeNow(sm->musicsGameVolume));
}

}  // namespace parapet
