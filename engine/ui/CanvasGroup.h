#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiElementCache.h"

namespace parapet {

// Fades and locks a whole panel: alpha, interactable and blocksRaycasts multiply down the tree.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Fields& f) override;

private:
    UiElementCache::Mark mark;
};

}  // namespace parapet
