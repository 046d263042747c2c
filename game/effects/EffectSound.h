#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace parapet {

class AudioClip;

// The sound of a pooled effect: played through the sound manager on the first frame after
// each switch-on, so the pool's copies, switched on and off as the scene starts, stay silent.
class EffectSound final : public Component {
public:
    std::shared_ptr<AudioClip> sound;
    float volume = 1.0f;

    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    bool pending = false;
};

}  // namespace parapet
