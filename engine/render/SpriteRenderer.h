#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace parapet {

class RenderModule;

// Draws a sprite at its object's transform, tinted by `color` (alpha included). Sprites draw in
// the order of their sorting layer (project.json's "sortingLayers"; set in scene data or with
// SetSortingLayerName), then `sortingOrder`, then creation. `mainTextureOffset` shifts the picture
// inside its rectangle as a fraction of its size, wrapping around, so a layer can scroll and
// repeat.
class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    // Read them here; change them through the setters below. The sprite pass keeps what it
    // made of the renderer until a setter (or the transform) says it changed, so a change is
    // drawn from the next frame on.
    const std::shared_ptr<Sprite>& sprite = spriteValue;
    const Color& color = colorValue;
    const Vector2& mainTextureOffset = offsetValue;
    const int& sortingOrder = orderValue;
    const bool& flipX = flipXValue;
    const bool& flipY = flipYValue;

    void SetSprite(std::shared_ptr<Sprite> s);
    void SetColor(Color c) {
        if (std::memcmp(&c, &colorValue, sizeof c) == 0) return;  // bits: NaN is a change too
        colorValue = c;
        Changed();
    }
    void SetMainTextureOffset(Vector2 offset);
    void SetSortingOrder(int order);
    void SetFlipX(bool on);
    void SetFlipY(bool on);

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The renderer's own material, made on first use (a copy of the shared one when there is
    // one), so changing it changes this renderer only. Its colour multiplies `color`.
    const std::shared_ptr<Material>& material();
    // The material as it is shared with other renderers (copies of a template share theirs).
    const std::shared_ptr<Material>& sharedMaterial() const { return materialUsed; }
    void SetSharedMaterial(std::shared_ptr<Material> m);

    const std::string& sortingLayerName() const { return layerName; }
    void SetSortingLayerName(std::string_view name);
    // The index of the sorting layer among the project's ("Default" when the name is unknown,
    // with a warning).
    int sortingLayerIndex() const;
    // The sprite's world-space bounding box; false without a sprite.
    bool GetWorldBounds(Vector2& min, Vector2& max) const;
    // Drawn in the last frame that was drawn.
    bool isVisible() const;

    // The world matrix, recomputed only when the transform chain changed.
    const Transform::Matrix& WorldMatrix() const {
        const Transform& t = xf ? *xf : transform();
        const unsigned long long v = t.HierarchyVersion();
        if (v != matrixVersion) {
            world = t.LocalToWorld();
            matrixVersion = v;
        }
        return world;
    }

private:
    friend class SpritePass;
    void ResolveLayer() const;
    // Tells the sprite pass this renderer's picture, tint, order or offset changed.
    void Changed();

    std::shared_ptr<Sprite> spriteValue;
    Color colorValue;
    Vector2 offsetValue;
    int orderValue = 0;
    bool flipXValue = false;
    bool flipYValue = false;

    std::shared_ptr<Material> materialUsed;
    bool ownsMaterial = false;
    mutable int layerIndex = -1;
    const Transform* xf = nullptr;  // this object's transform, kept while registered
    mutable unsigned long long matrixVersion = 0;
    mutable Transform::Matrix world{};

    std::string layerName = "Default";
    mutable bool layerWarned = false;
    RenderModule* registeredWith = nullptr;
    int registryIndex = -1;
    int changedIndex = -1;  // its place in the sprite pass's list of changed renderers
    int watchIndex = -1;    // its place in the pass's list of renderers with a material
};

}  // namespace parapet
