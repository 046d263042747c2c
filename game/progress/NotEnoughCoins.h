#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

// The popup a purchase offers when the coins fall short and a rewarded video could make them up.
// One per scene that has a shop; it stays up until its close button.
class NotEnoughCoins final : public Component {
public:
    static inline NotEnoughCoins* Instance = nullptr;

    Ref<GameObject> Panel;

    void ShowUp();
    void Close();
    // ShowUp on the scene's popup; a scene without one logs it and shows nothing.
    static void ShowUpIfPresent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
