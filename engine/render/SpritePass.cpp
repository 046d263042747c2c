#include "engine/render/SpritePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteQuadSource.h"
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

uint64_t SourceKey(const SpriteQuadSource& s) {
    return SortKey(s.QuadSortingLayer(), s.QuadSortingOrder());
}

float Wrap01(float v) {
    const float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

void SpritePass::Add(SpriteRenderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(entries.size());
    entries.push_back(
        {r, r->xf, SortKey(r->sortingLayerIndex(), r->sortingOrder), r->GetInstanceID(), -1});
}

void SpritePass::Remove(SpriteRenderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= entries.size() || entries[i].renderer != r) return;
    entries[i].renderer = nullptr;
    r->registryIndex = -1;
    ++removed;
}

void SpritePass::AddSource(SpriteQuadSource* source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void SpritePass::RemoveSource(SpriteQuadSource* source) {
    std::erase(sources, source);
}

bool SpritePass::WasDrawn(const SpriteRenderer& r) const {
    const int i = r.registryIndex;
    return i >= 0 && static_cast<size_t>(i) < entries.size() && entries[i].renderer == &r &&
           entries[i].drawnFrame == frameMark && frameMark >= 0;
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
    std::sort(sources.begin(), sources.end(),
              [](const SpriteQuadSource* a, const SpriteQuadSource* b) {
                  const uint64_t ka = SourceKey(*a), kb = SourceKey(*b);
                  return ka != kb ? ka < kb : a->QuadCreationId() < b->QuadCreationId();
              });
    if (!Emit(camera, vp, frame, true)) {
        for (Entry& e : entries)
            e.key = SortKey(e.renderer->sortingLayerIndex(), e.renderer->sortingOrder);
        Sort();
        Emit(camera, vp, frame, false);
    }
}

void SpritePass::CacheGeometry(const SpriteRenderer& r, const Sprite& sprite,
                               unsigned long long stamp) {
    SpriteRenderer::DrawCache& d = r.draw;
    d.stamp = stamp;
    d.sprite = &sprite;
    d.flipX = r.flipX;
    d.flipY = r.flipY;
    const Transform::Matrix& m = r.WorldMatrix();
    const Vector2 lo = sprite.localMin(), size = sprite.size();
    // The picture's local frame: origin at its bottom-left, axes along its edges; flips mirror
    // it about the pivot.
    const float ox = r.flipX ? -lo.x : lo.x, oy = r.flipY ? -lo.y : lo.y;
    const float ax = r.flipX ? -size.x : size.x, ay = r.flipY ? -size.y : size.y;
    d.origin[0] = m.m[0][0] * ox + m.m[0][1] * oy + m.m[0][3];
    d.origin[1] = m.m[1][0] * ox + m.m[1][1] * oy + m.m[1][3];
    d.edgeX[0] = m.m[0][0] * ax, d.edgeX[1] = m.m[1][0] * ax;
    d.edgeY[0] = m.m[0][1] * ay, d.edgeY[1] = m.m[1][1] * ay;
    for (int axis = 0; axis < 2; ++axis) {
        const float a = d.edgeX[axis], b = d.edgeY[axis];
        d.lo[axis] = d.origin[axis] + std::min(0.0f, a) + std::min(0.0f, b);
        d.hi[axis] = d.origin[axis] + std::max(0.0f, a) + std::max(0.0f, b);
    }
}

void SpritePass::Grow(size_t count) {
    vertices.resize(std::max(vertices.size() * 2, laidOut + count + 1024));
}

bool SpritePass::Emit(const Camera& camera, const Viewport& vp, int frame, bool checkOrder) {
    laidOut = 0;
    quadFiles.clear();
    order.clear();
    const Vector3 eye = camera.transform().position();
    const float k = vp.height / (2.0f * std::max(camera.orthographicSize, 1e-6f));
    // World → output pixels (y down): sx = wx * k + bx, sy = by - wy * k.
    const float bx = vp.width * 0.5f - eye.x * k, by = vp.height * 0.5f + eye.y * k;
    // Nothing moved anywhere since a renderer's stamp was compared while this stays the same.
    const unsigned long long moves = Transform::ChangeCount();
    // The transforms are read only when something moved since the last frame laid out.
    const bool moved = std::exchange(movesLaidOut, moves) != moves;

    const SpriteQuadView view{k, bx, by, vp.width, vp.height};
    size_t nextSource = 0;
    // The sources whose turn comes before the renderer with this key (all of them at the end).
    auto emitSourcesBefore = [&](uint64_t key, int id) {
        while (nextSource < sources.size()) {
            const SpriteQuadSource& s = *sources[nextSource];
            const uint64_t sk = SourceKey(s);
            if (sk > key || (sk == key && s.QuadCreationId() > id)) break;
            sourceVertices.clear();
            s.AppendQuads(view, sourceVertices, quadFiles);
            std::copy(sourceVertices.begin(), sourceVertices.end(), Room(sourceVertices.size()));
            laidOut += sourceVertices.size();
            ++nextSource;
        }
    };

    const size_t count = entries.size();
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < count; ++i) {
        // The renderers and transforms lie all over the heap: ask for them a little ahead.
        if (i + kAhead < count) {
            // Every field read below, from the sprite to the layer index.
            const SpriteRenderer* ahead = entries[i + kAhead].renderer;
            const char* first = reinterpret_cast<const char*>(&ahead->sprite);
            const char* last = reinterpret_cast<const char*>(&ahead->layerIndex);
            for (const char* p = first; p < last; p += 64) __builtin_prefetch(p);
            __builtin_prefetch(last);
            if (moved) {
                const char* t = static_cast<const char*>(entries[i + kAhead].transform);
                for (int line = 64; line < 192; line += 64) __builtin_prefetch(t + line);
            }
        }
        Entry& e = entries[i];
        SpriteRenderer& r = *e.renderer;
        if (checkOrder) {
            e.key = SortKey(r.layerIndex, r.sortingOrder);
            if (i > 0) {
                const Entry& prev = entries[i - 1];
                if (e.key < prev.key || (e.key == prev.key && e.id < prev.id)) return false;
            }
        }
        if (nextSource < sources.size()) emitSourcesBefore(e.key, e.id);
        const Sprite* sprite = r.sprite.get();
        if (!sprite) continue;
        SpriteRenderer::DrawCache& d = r.draw;
        const Color tint = r.materialUsed ? r.color * r.materialUsed->color : r.color;
        if (std::memcmp(&tint, &d.tint, sizeof tint) != 0) {  // bits: no NaN rules to honour
            d.tint = tint;
            d.rgba[0] = Byte(tint.r), d.rgba[1] = Byte(tint.g);
            d.rgba[2] = Byte(tint.b), d.rgba[3] = Byte(tint.a);
        }
        if (tint.a <= 0.0f) continue;
        if (d.checkedAt != moves) {
            d.checkedAt = moves;
            if (const unsigned long long stamp = r.xf->HierarchyStamp(); stamp != d.stamp)
                CacheGeometry(r, *sprite, stamp);
        }
        if (sprite != d.sprite || r.flipX != d.flipX || r.flipY != d.flipY)
            CacheGeometry(r, *sprite, d.stamp);
        // Culled when its box lies wholly off one side of the view (one branch for the four
        // tests: on a scattered field each side's answer is a coin toss).
        const bool off = (d.hi[0] * k + bx < 0.0f) | (d.lo[0] * k + bx > vp.width) |
                         (by - d.lo[1] * k < 0.0f) | (by - d.hi[1] * k > vp.height);
        if (off) continue;
        // World to output pixels, now that the camera may have moved.
        const float o0 = d.origin[0] * k + bx, o1 = by - d.origin[1] * k;
        const float ex0 = d.edgeX[0] * k, ex1 = -d.edgeX[1] * k;
        const float ey0 = d.edgeY[0] * k, ey1 = -d.edgeY[1] * k;

        e.drawnFrame = frame;
        order.push_back(&r);
        float u0, v0, u1, v1;
        sprite->TextureCoordinates(u0, v0, u1, v1);
        const uint8_t cr = d.rgba[0], cg = d.rgba[1], cb = d.rgba[2], ca = d.rgba[3];
        TextureFile* file = &sprite->texture();
        if (r.mainTextureOffset.x == 0.0f && r.mainTextureOffset.y == 0.0f) {
            // The common case, written out: bottom-left, bottom-right, top-right, top-left.
            SpriteBatch::Vertex* v = Room(4);
            v[0] = {o0, o1, cr, cg, cb, ca, u0, v1};
            v[1] = {o0 + ex0, o1 + ex1, cr, cg, cb, ca, u1, v1};
            v[2] = {o0 + ex0 + ey0, o1 + ex1 + ey1, cr, cg, cb, ca, u1, v0};
            v[3] = {o0 + ey0, o1 + ey1, cr, cg, cb, ca, u0, v0};
            laidOut += 4;
            quadFiles.push_back(file);
            continue;
        }
        SpriteBatch::Vertex* out = Room(16);
        auto corner = [&](float tx, float ty, float sx, float sy) {
            *out++ = {o0 + tx * ex0 + ty * ey0, o1 + tx * ex1 + ty * ey1, cr, cg, cb, ca,
                      u0 + sx * (u1 - u0),      v1 - sy * (v1 - v0)};  // rows run down
        };
        const float fx = Wrap01(r.mainTextureOffset.x), fy = Wrap01(r.mainTextureOffset.y);
        // A texture offset wraps the picture: up to two pieces across and two up.
        struct Span {
            float t0, t1, s0, s1;  // where on the quad, and which part of the picture
        };
        const Span whole{0.0f, 1.0f, 0.0f, 1.0f};
        const Span xs[2] = {fx > 0.0f ? Span{0.0f, 1.0f - fx, fx, 1.0f} : whole,
                            Span{1.0f - fx, 1.0f, 0.0f, fx}};
        const Span ys[2] = {fy > 0.0f ? Span{0.0f, 1.0f - fy, fy, 1.0f} : whole,
                            Span{1.0f - fy, 1.0f, 0.0f, fy}};
        const int nx = fx > 0.0f ? 2 : 1, ny = fy > 0.0f ? 2 : 1;
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix) {
                const Span& sx = xs[ix];
                const Span& sy = ys[iy];
                corner(sx.t0, sy.t0, sx.s0, sy.s0), corner(sx.t1, sy.t0, sx.s1, sy.s0);
                corner(sx.t1, sy.t1, sx.s1, sy.s1), corner(sx.t0, sy.t1, sx.s0, sy.s1);
                quadFiles.push_back(file);
            }
        laidOut += static_cast<size_t>(nx * ny * 4);
    }
    emitSourcesBefore(~uint64_t{0}, INT32_MAX);
    return true;
}

void SpritePass::Submit(SpriteBatch& batch, SDL_Renderer* renderer, float windowScale) {
    batch.Begin(renderer);
    // One draw call for each run of quads cut from the same image.
    size_t first = 0;
    while (first < quadFiles.size()) {
        TextureFile* file = quadFiles[first];
        size_t end = first + 1;
        while (end < quadFiles.size() && quadFiles[end] == file) ++end;
        if (SDL_Texture* texture = file->Get(renderer, windowScale))
            batch.Draw(texture, vertices.data() + first * 4, static_cast<int>((end - first) * 4));
        first = end;
    }
    batch.End();
}

}  // namespace parapet
