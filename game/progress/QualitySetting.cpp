/*
 * Keeps the choice as one saved integer; SetLow stores it before calling Apply, because Apply
 * reads the stored value back.
 */
#include "game/progress/QualitySetting.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/PlayerPrefs.h"

namespace parapet {

bool QualitySetting::IsLow() {
    return PlayerPrefs::GetInt(kQuality, 1) == 0;
}

void QualitySetting::SetLow(bool low) {
    PlayerPrefs::SetInt(kQuality, low ? 0 : 1);
    Apply();
}

void QualitySetting::Apply() {
    ParticleSystem::countScale = IsLow() ? 0.5f : 1.0f;
}

}  // namespace parapet
