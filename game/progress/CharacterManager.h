#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace parapet {

class BuyCharacterBtn;

// The battle's spawn points for characters bought on the character buttons: shown together
// after a button's click, hidden together once a character is placed at one of them.
class CharacterManager final : public Component {
public:
    static inline CharacterManager* Instance = nullptr;

    std::vector<Ref<GameObject>> spawnPoints;
    Ref<BuyCharacterBtn> currentBtnPicked;

    void TurnListSpawn(bool enable);
    void SpawnCharacter(BuyCharacterBtn* button);
    void SpawnCharacterFromPoint(Vector3 pos);

    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
