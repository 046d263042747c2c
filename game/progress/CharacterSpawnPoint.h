#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/IGetTouchEvent.h"

namespace parapet {

class CharacterManager;

// A place on the wall where a bought character can stand; touching it places the character.
class CharacterSpawnPoint final : public Component, public IGetTouchEvent {
public:
    Ref<CharacterManager> characterManager;

    void TouchEvent() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
