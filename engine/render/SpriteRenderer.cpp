#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpritePass.h"

namespace parapet {

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      sprite(other.sprite),
      color(other.color),
      mainTextureOffset(other.mainTextureOffset),
      sortingOrder(other.sortingOrder),
      flipX(other.flipX),
      flipY(other.flipY),
      materialUsed(other.materialUsed),
      layerName(other.layerName) {}

const std::shared_ptr<Material>& SpriteRenderer::material() {
    if (!ownsMaterial) {
        materialUsed =
            materialUsed ? std::make_shared<Material>(*materialUsed) : std::make_shared<Material>();
        ownsMaterial = true;
    }
    return materialUsed;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    materialUsed = std::move(m);
    ownsMaterial = false;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    Changed();
}

void SpriteRenderer::SetColor(Color c) {
    color = c;
    Changed();
}

void SpriteRenderer::SetMainTextureOffset(Vector2 offset) {
    mainTextureOffset = offset;
    Changed();
}

void SpriteRenderer::SetSortingOrder(int order) {
    sortingOrder = order;
    Changed();
}

void SpriteRenderer::SetFlipX(bool on) {
    flipX = on;
    Changed();
}

void SpriteRenderer::SetFlipY(bool on) {
    flipY = on;
    Changed();
}

void SpriteRenderer::Changed() {
    if (registeredWith) registeredWith->spritePass().MarkChanged(this);
}

SpriteRenderer::~SpriteRenderer() {
    if (registeredWith) registeredWith->spritePass().Remove(this);
}

void SpriteRenderer::Reflect(Fields& f) {
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("sortingLayerName", layerName);
    f("sortingOrder", sortingOrder);
    f("mainTextureOffset", mainTextureOffset);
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
}

int SpriteRenderer::sortingLayerIndex() const {
    if (layerIndex < 0) ResolveLayer();
    return layerIndex;
}

bool SpriteRenderer::GetWorldBounds(Vector2& min, Vector2& max) const {
    if (!sprite) return false;
    const Transform::Matrix& m = WorldMatrix();
    const Vector2 lo = sprite->localMin(), hi = sprite->localMax();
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
