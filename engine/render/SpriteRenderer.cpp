/*
 * Holds how one sprite looks and tells the sprite pass when that changes. The setters, except the
 * one for the shared material, compare with the stored value first and call Changed() only on a
 * difference, so the pass can keep what it made of an untouched renderer. Enabling resolves the
 * sorting layer and registers with the current render module; disabling or destroying takes the
 * renderer out through that same stored pointer.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpritePass.h"

namespace parapet {

// Registration, list indices and the cached matrix keep their defaults, so the copy is in no pass
// until its own OnEnable. The public references also keep their default initializers, which bind
// them to this object's fields; a defaulted copy would bind them to those of `other`. ownsMaterial
// stays false, so material() on the copy clones first.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      spriteValue(other.spriteValue),
      colorValue(other.colorValue),
      offsetValue(other.offsetValue),
      orderValue(other.orderValue),
      flipXValue(other.flipXValue),
      flipYValue(other.flipYValue),
      materialUsed(other.materialUsed),
      layerName(other.layerName) {}

const std::shared_ptr<Material>& SpriteRenderer::material() {
    if (!ownsMaterial) {
        materialUsed =
            materialUsed ? std::make_shared<Material>(*materialUsed) : std::make_shared<Material>();
        ownsMaterial = true;
        Changed();
    }
    return materialUsed;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    materialUsed = std::move(m);
    // Giving up ownership makes the next material() call clone `m` instead of handing out the
    // shared object for editing.
    ownsMaterial = false;
    Changed();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == spriteValue) return;
    spriteValue = std::move(s);
    Changed();
}

void SpriteRenderer::SetMainTextureOffset(Vector2 offset) {
    if (offset.x == offsetValue.x && offset.y == offsetValue.y) return;
    offsetValue = offset;
    Changed();
}

void SpriteRenderer::SetSortingOrder(int order) {
    if (order == orderValue) return;
    orderValue = order;
    Changed();
}

void SpriteRenderer::SetFlipX(bool on) {
    if (on == flipXValue) return;
    flipXValue = on;
    Changed();
}

void SpriteRenderer::SetFlipY(bool on) {
    if (on == flipYValue) return;
    flipYValue = on;
    Changed();
}

void SpriteRenderer::Changed() {
    // Either side may be absent, for example before the renderer is attached or while it is
    // disabled, so each is told only when present.
    if (gameObjectPtr()) Transform::AppearanceChanged(transform());
    if (registeredWith) registeredWith->spritePass().MarkChanged(this);
}

SpriteRenderer::~SpriteRenderer() {
    if (registeredWith) registeredWith->spritePass().Remove(this);
}

void SpriteRenderer::Reflect(Fields& f) {
    // Data may be written into a live renderer (a reload): it is read again at the next frame.
    Changed();
    f("sprite", spriteValue);
    f("color", colorValue);
    f("flipX", flipXValue);
    f("flipY", flipYValue);
    f("sortingLayerName", layerName);
    f("sortingOrder", orderValue);
    f("mainTextureOffset", offsetValue);
}

void SpriteRenderer::OnEnable() {
    if (registeredWith) return;
    ResolveLayer();  // scene data may have named it since
    xf = &transform();
    registeredWith = RenderModule::Current();
    if (registeredWith) registeredWith->spritePass().Add(this);
}

void SpriteRenderer::OnDisable() {
    if (registeredWith) registeredWith->spritePass().Remove(this);
    // Cleared so the destructor does not remove it a second time and a later OnEnable registers
    // again.
    registeredWith = nullptr;
}

void SpriteRenderer::ResolveLayer() const {
    layerIndex = -1;
    if (!CoreServices::HasCurrent()) {
        layerIndex = 0;
        return;
    }
    const ProjectSettings& project = CoreServices::Current().project();
    layerIndex = project.SortingLayerIndex(layerName);
    if (layerIndex < 0) {
        // Falls back to index 0 when the project has no "Default" either. The result is then not
        // negative, so sortingLayerIndex() does not resolve again on each call.
        layerIndex = std::max(0, project.SortingLayerIndex("Default"));
        if (std::exchange(layerWarned, true)) return;
        Log::Warning("'", gameObjectPtr() ? gameObject().name() : name(),
                     "': unknown sorting layer '", layerName, "'; drawing it in Default");
    }
}

void SpriteRenderer::SetSortingLayerName(std::string_view n) {
    if (layerName == n) return;
    layerName.assign(n);
    ResolveLayer();
    Changed();
}

int SpriteRenderer::sortingLayerIndex() const {
    if (layerIndex < 0) ResolveLayer();
    return layerIndex;
}

bool SpriteRenderer::GetWorldBounds(Vector2& min, Vector2& max) const {
    if (!sprite) return false;
    const Transform::Matrix& m = WorldMatrix();
    const Vector2 lo = sprite->localMin(), hi = sprite->localMax();
    // All four corners are needed because a rotation can make any of them the extreme: a square
    // from -0.5 to 0.5 turned by 45 degrees spans about -0.71 to 0.71.
    const Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = m.Apply({corners[i].x, corners[i].y, 0.0f});
        if (i == 0) {
            min = max = {p.x, p.y};
        } else {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    }
    return true;
}

bool SpriteRenderer::isVisible() const {
    return registeredWith && registeredWith->spritePass().WasDrawn(*this);
}

}  // namespace parapet
