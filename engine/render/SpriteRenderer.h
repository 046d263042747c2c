#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace parapet {

class RenderModule;

// Draws a sprite at its object's transform, tinted by `color` (alpha included). Sprites draw in
// the order of their sorting layer (project.json's "sortingLayers"), then `sortingOrder`, then
// creation. `mainTextureOffset` shifts the picture inside its rectangle as a fraction of its
// size, wrapping around, so a layer can scroll and repeat.
class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Vector2 mainTextureOffset;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The index of `sortingLayerName` among the project's sorting layers ("Default" when the
    // name is unknown, with a warning once).
    int sortingLayerIndex() const;
    // The sprite's world-space bounding box; false without a sprite.
    bool GetWorldBounds(Vector2& min, Vector2& max) const;
    // Drawn in the last frame that was drawn.
    bool isVisible() const;

    // The world matrix, recomputed only when the transform chain changed.
    const Transform::Matrix& WorldMatrix() const;

private:
    friend class SpritePass;
    void ResolveLayer() const;

    RenderModule* registeredWith = nullptr;
    int registryIndex = -1;
    mutable unsigned long long matrixVersion = 0;
    mutable Transform::Matrix world{};
    mutable std::string resolvedLayerName;
    mutable int layerIndex = -1;
    int visibleFrame = -1;
};

}  // namespace parapet
