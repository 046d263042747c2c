#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class ArrowProjectile;
class CanvasGroup;

// The first instructions of a battle: an overlay that fades in `delayShow` seconds into the
// battle and goes away for good as soon as the first arrow is in flight or the battle is over.
class Tutorial final : public Component {
public:
    float delayShow = 3.0f;
    Ref<CanvasGroup> canvasG;

    void ShowTutorial();
    void CheckFireOrNot();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    std::vector<ArrowProjectile*> arrows;  // kept so the periodic test does not allocate
};

}  // namespace parapet
