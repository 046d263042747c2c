#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// One level button of the world map: its number, its stars, and whether it is locked, the next
// to play or passed. Pressing it starts the level.
class Level final : public Component {
public:
    int world = 1;  // 1-based
    int level = 1;  // 1-based, counted over all worlds
    bool isUnlock = false;
    Ref<Text> numberTxt;
    Ref<GameObject> imgLock;
    Ref<GameObject> imgOpen;
    Ref<GameObject> imgPass;
    Ref<GameObject> starGroup;
    Ref<GameObject> star1;
    Ref<GameObject> star2;
    Ref<GameObject> star3;
    // Shown, with the lock, on a button whose level the catalogue does not hold yet.
    Ref<GameObject> imgSoon;

    void Play();
    void Play(std::string _levelSceneName);

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void SetInteractable(bool value);
};

}  // namespace parapet
