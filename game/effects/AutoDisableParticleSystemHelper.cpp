/*
 * Polls a particle system from a coroutine and retires its object when the particles are gone.
 */
#include "game/effects/AutoDisableParticleSystemHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Routine.h"

namespace parapet {

void AutoDisableParticleSystemHelper::OnEnable() {
    StartCoroutine(CheckIfAlive());
}

Routine AutoDisableParticleSystemHelper::CheckIfAlive() {
    while (true) {
        // Waiting comes before the first look, so the effect gets half a second to start; in turn,
        // the object may outlast its particles by about as long.
        co_await WaitForSeconds(0.5f);
        const ParticleSystem* system = GetComponent<ParticleSystem>();
        if (!system)
            Log::Warning("AutoDisableParticleSystemHelper on '", gameObject().name(),
                         "': no ParticleSystem on the object; switching it off");
        // A missing system falls through to the switch-off, so the object does not linger and the
        // warning is logged once per activation.
        if (system && system->IsAlive(true)) continue;
        if (OnlyDeactivate)
            gameObject().SetActive(false);
        else
            Object::Destroy(&gameObject());
        co_return;
    }
}

void AutoDisableParticleSystemHelper::Reflect(Fields& f) {
    f("OnlyDeactivate", OnlyDeactivate);
}

}  // namespace parapet
