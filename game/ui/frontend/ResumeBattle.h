#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// The home screen's offer after a battle was cut off (the game killed, crashed or the power
// lost): resume it, which loads that level's battle, plays its record again at full speed and
// hands it back paused, or let it go, which deletes its record.
class ResumeBattle final : public Component {
public:
    Ref<GameObject> panel;  // shown while the offer waits; hidden otherwise
    Ref<Text> question;     // "Resume the battle of level N?"

    void Resume();
    void Decline();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
