#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Routine;

// The victory panel: reveals the stars one by one from the fortress's remaining health, stores
// them, then offers home, restart and (when there is one) the next level.
class Menu_Victory final : public Component {
public:
    Ref<GameObject> Menu;
    Ref<GameObject> Restart;
    Ref<GameObject> Next;
    Ref<GameObject> Star1;
    Ref<GameObject> Star2;
    Ref<GameObject> Star3;

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    Routine RevealStars();
};

}  // namespace parapet
