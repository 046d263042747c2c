#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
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
      flipX(other.flipX),
      flipY(other.flipY),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      mainTextureOffset(other.mainTextureOffset) {}

SpriteRenderer::~SpriteRenderer() {
    if (registeredWith) registeredWith->spritePass().Remove(this);
}

void SpriteRenderer::Reflect(Fields& f) {
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
    f("mainTextureOffset", mainTextureOffset);
}

void SpriteRenderer::OnEnable() {
    if (registeredWith) return;
    registeredWith = RenderModule::Current();
    if (registeredWith) registeredWith->spritePass().Add(this);
}

void SpriteRenderer::OnDisable() {
    if (registeredWith) registeredWith->spritePass().Remove(this);
    registeredWith = nullptr;
}

void SpriteRenderer::ResolveLayer() const {
    resolvedLayerName = sortingLayerName;
    layerIndex = -1;
    if (Engine::HasCurrent())
        layerIndex = Engine::Current().project().SortingLayerIndex(sortingLayerName);
    if (layerIndex < 0) {
        if (Engine::HasCurrent())
            layerIndex = Engine::Current().project().SortingLayerIndex("Default");
        if (layerIndex < 0) layerIndex = 0;
        Log::Warning("'", gameObjectPtr() ? gameObject().name() : name(),
                     "': unknown sorting layer '", sortingLayerName, "'; drawing it in Default");
    }
}

int SpriteRenderer::sortingLayerIndex() const {
    if (layerIndex < 0 || resolvedLayerName != sortingLayerName) ResolveLayer();
    return layerIndex;
}

const Transform::Matrix& SpriteRenderer::WorldMatrix() const {
    const unsigned long long v = transform().HierarchyVersion();
    if (v != matrixVersion) {
        world = transform().LocalToWorld();
        matrixVersion = v;
    }
    return world;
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
    return registeredWith && visibleFrame >= 0 &&
           visibleFrame == registeredWith->spritePass().preparedFrame();
}

}  // namespace parapet
