#include "engine/render/SpritePass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureFile.h"

namespace parapet {

namespace {

uint64_t SortKey(int layer, int order) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(layer)) << 32) |
           static_cast<uint64_t>(static_cast<uint32_t>(order) ^ 0x80000000u);
}

uint8_t Byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

float Wrap01(float v) {
    const float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

void SpritePass::Add(SpriteRenderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(entries.size());
    entries.push_back({r, SortKey(r->sortingLayerIndex(), r->sortingOrder), r->GetInstanceID()});
}

void SpritePass::Remove(SpriteRenderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= entries.size() || entries[i].renderer != r) return;
    entries[i].renderer = nullptr;
    r->registryIndex = -1;
    ++removed;
}

void SpritePass::Compact() {
    if (removed == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].renderer) continue;
        entries[out] = entries[i];
        entries[out].renderer->registryIndex = static_cast<int>(out);
        ++out;
    }
    entries.resize(out);
    removed = 0;
}

void SpritePass::Sort() {
    // Insertion sort repairs a few moved or new entries cheaply; a shuffle falls back to a sort.
    size_t work = 0;
    const size_t budget = entries.size() * 8 + 64;
    bool gaveUp = false;
    for (size_t i = 1; i < entries.size() && !gaveUp; ++i) {
        if (!Before(entries[i], entries[i - 1])) continue;
        const Entry moving = entries[i];
        size_t j = i;
        while (j > 0 && Before(moving, entries[j - 1])) {
            entries[j] = entries[j - 1];
            --j;
            if (++work > budget) break;
        }
        entries[j] = moving;
        if (work > budget) gaveUp = true;
    }
    if (gaveUp) std::sort(entries.begin(), entries.end(), Before);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].renderer->registryIndex = static_cast<int>(i);
}

void SpritePass::Prepare(const Camera& camera, const Viewport& vp, int frame) {
    frameMark = frame;
    Compact();
    bool sorted = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        e.key = SortKey(e.renderer->sortingLayerIndex(), e.renderer->sortingOrder);
        if (i > 0 && Before(e, entries[i - 1])) sorted = false;
    }
    if (!sorted) Sort();

    quads.clear();
    order.clear();
    const Vector3 eye = camera.transform().position();
    const float k = vp.height / (2.0f * std::max(camera.orthographicSize, 1e-6f));
    const float cx = vp.width * 0.5f, cy = vp.height * 0.5f;
    // World → output pixels (y down).
    auto toScreen = [&](float wx, float wy, float& sx, float& sy) {
        sx = (wx - eye.x) * k + cx;
        sy = cy - (wy - eye.y) * k;
    };

    for (const Entry& e : entries) {
        SpriteRenderer& r = *e.renderer;
        const Sprite* sprite = r.sprite.get();
        if (!sprite || r.color.a <= 0.0f) continue;
        const Transform::Matrix& m = r.WorldMatrix();
        const Vector2 lo = sprite->localMin(), size = sprite->size();
        // The picture's local frame: origin at its bottom-left, axes along its edges; flips
        // mirror it about the pivot.
        const float ox = r.flipX ? -lo.x : lo.x, oy = r.flipY ? -lo.y : lo.y;
        const float ax = r.flipX ? -size.x : size.x, ay = r.flipY ? -size.y : size.y;
        float o[2], ex[2], ey[2];
        toScreen(m.m[0][0] * ox + m.m[0][1] * oy + m.m[0][3],
                 m.m[1][0] * ox + m.m[1][1] * oy + m.m[1][3], o[0], o[1]);
        ex[0] = m.m[0][0] * ax * k;
        ex[1] = -m.m[1][0] * ax * k;
        ey[0] = m.m[0][1] * ay * k;
        ey[1] = -m.m[1][1] * ay * k;

        const float minX = o[0] + std::min(0.0f, ex[0]) + std::min(0.0f, ey[0]);
        const float maxX = o[0] + std::max(0.0f, ex[0]) + std::max(0.0f, ey[0]);
        const float minY = o[1] + std::min(0.0f, ex[1]) + std::min(0.0f, ey[1]);
        const float maxY = o[1] + std::max(0.0f, ex[1]) + std::max(0.0f, ey[1]);
        if (maxX < 0.0f || minX > vp.width || maxY < 0.0f || minY > vp.height) continue;

        r.visibleFrame = frame;
        order.push_back(&r);
        float u0, v0, u1, v1;
        sprite->TextureCoordinates(u0, v0, u1, v1);
        const uint8_t rgba[4] = {Byte(r.color.r), Byte(r.color.g), Byte(r.color.b),
                                 Byte(r.color.a)};

        // A texture offset wraps the picture: up to two pieces across and two up.
        const float fx = Wrap01(r.mainTextureOffset.x), fy = Wrap01(r.mainTextureOffset.y);
        struct Span {
            float t0, t1, s0, s1;  // where on the quad, and which part of the picture
        };
        const Span whole{0.0f, 1.0f, 0.0f, 1.0f};
        const Span xs[2] = {fx > 0.0f ? Span{0.0f, 1.0f - fx, fx, 1.0f} : whole,
                            Span{1.0f - fx, 1.0f, 0.0f, fx}};
        const Span ys[2] = {fy > 0.0f ? Span{0.0f, 1.0f - fy, fy, 1.0f} : whole,
                            Span{1.0f - fy, 1.0f, 0.0f, fy}};
        const int nx = fx > 0.0f ? 2 : 1, ny = fy > 0.0f ? 2 : 1;
        for (int iy = 0; iy < ny; ++iy) {
            for (int ix = 0; ix < nx; ++ix) {
                const Span& sx = xs[ix];
                const Span& sy = ys[iy];
                Quad& q = quads.emplace_back();
                q.texture = &sprite->texture();
                const float ts[4][2] = {
                    {sx.t0, sy.t0}, {sx.t1, sy.t0}, {sx.t1, sy.t1}, {sx.t0, sy.t1}};
                const float ss[4][2] = {
                    {sx.s0, sy.s0}, {sx.s1, sy.s0}, {sx.s1, sy.s1}, {sx.s0, sy.s1}};
                for (int c = 0; c < 4; ++c) {
                    q.xy[2 * c] = o[0] + ts[c][0] * ex[0] + ts[c][1] * ey[0];
                    q.xy[2 * c + 1] = o[1] + ts[c][0] * ex[1] + ts[c][1] * ey[1];
                    q.uv[2 * c] = u0 + ss[c][0] * (u1 - u0);
                    q.uv[2 * c + 1] = v1 - ss[c][1] * (v1 - v0);  // texture rows run down
                }
                q.rgba[0] = rgba[0], q.rgba[1] = rgba[1], q.rgba[2] = rgba[2], q.rgba[3] = rgba[3];
            }
        }
    }
}

void SpritePass::Submit(SpriteBatch& batch, SDL_Renderer* renderer, float windowScale) {
    batch.Begin(renderer);
    TextureFile* lastFile = nullptr;
    SDL_Texture* lastTexture = nullptr;
    for (const Quad& q : quads) {
        if (q.texture != lastFile) {
            lastFile = q.texture;
            lastTexture = q.texture->Get(renderer, windowScale);
        }
        if (lastTexture) batch.Add(lastTexture, q.xy, q.uv, q.rgba);
    }
    batch.End();
}

}  // namespace parapet
