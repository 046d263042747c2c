/*
 * Collects quads and hands them to SDL as indexed triangles, in the order given. Begin sets the
 * target and resets the counters; Add gathers quads until the texture changes or the buffer is
 * full, and End submits the rest. DrawRuns takes vertices that are already laid out and skips the
 * gathering. Only its quads can become plain copies on a software target; gathered ones go out as
 * triangles. While recording, submitted calls are also stored for ReplayRecorded.
 */
#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace parapet {

namespace {

// Quads per draw call: 16-bit indices reach 65 535 vertices.
constexpr size_t kMaxQuads = 16000;

// Geometry lets SDL read a vertex's four colour bytes as an SDL_Color, so the sizes must agree.
static_assert(sizeof(SDL_Color) == 4);

void Geometry(SDL_Renderer* r, SDL_Texture* t, const SpriteBatch::Vertex* v, int vertexCount,
              const uint16_t* indices) {
    constexpr int stride = static_cast<int>(sizeof(SpriteBatch::Vertex));
    // Six indices for every four vertices, so 8 vertices use 12; the last argument is the index
    // size in bytes.
    SDL_RenderGeometryRaw(r, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                          &v->u, stride, vertexCount, indices, vertexCount / 4 * 6, 2);
}

}  // namespace

SpriteBatch::SpriteBatch() {
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // Quad 1 gets 4 5 6 4 6 7. The last quad starts at 15999 * 4 = 63996 and ends at 63999,
        // which still fits 16 bits.
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    }
    vertices.reserve(4096);
}

void SpriteBatch::Begin(SDL_Renderer* renderer) {
    target = renderer;
    SDL_RendererInfo info{};
    // Settled once per batch, so SetUprightCopies takes effect at the next Begin. Recording rules
    // copies out, because only geometry calls can be stored and replayed.
    copyUpright = renderer && uprightCopiesWanted && !recording &&
                  SDL_GetRendererInfo(renderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    texture = nullptr;
    open = false;
    vertices.clear();
    calls = quads = 0;
    if (recording) {
        recorded.clear();
        recordedVertices.clear();
    }
}

void SpriteBatch::Add(SDL_Texture* t, const float xy[8], const float uv[8], const uint8_t rgba[4]) {
    // Flushing at 64000 vertices keeps a gathered call within the prebuilt index list.
    if (open && (t != texture || vertices.size() >= kMaxQuads * 4)) Flush();
    texture = t;
    open = true;
    for (int i = 0; i < 4; ++i)
        vertices.push_back({xy[2 * i], xy[2 * i + 1], rgba[0], rgba[1], rgba[2], rgba[3], uv[2 * i],
                            uv[2 * i + 1]});
    ++quads;
}

void SpriteBatch::AddFill(const float xy[8], const uint8_t rgba[4]) {
    static constexpr float kNoUv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Fills count as their own texture, null: neighbouring fills share a call, but one between two
    // sprites splits their batch.
    Add(nullptr, xy, kNoUv, rgba);
}

bool SpriteBatch::CopyUpright(SDL_Texture* t, const Vertex* q) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // bottom-left, bottom-right, top-right, top-left
    if (!near(q[0].y, q[1].y) || !near(q[2].y, q[3].y) || !near(q[0].x, q[3].x) ||
        !near(q[1].x, q[2].x))
        return false;
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    const bool leftFirst = q[0].x <= q[1].x;
    const bool bottomLower = q[0].y >= q[3].y;  // output y grows downward
    // Reads u at the screen's left and right edges whichever corner comes first. A mirrored quad
    // with q[0].x = 100, u = 0 and q[1].x = 50, u = 1 gives leftU = 1 and rightU = 0, which sets
    // the horizontal flip below.
    const float leftU = leftFirst ? q[0].u : q[1].u, rightU = leftFirst ? q[1].u : q[0].u;
    const float topV = bottomLower ? q[3].v : q[0].v, bottomV = bottomLower ? q[0].v : q[3].v;
    const int sx0 = static_cast<int>(std::lround(std::min(leftU, rightU) * w));
    const int sx1 = static_cast<int>(std::lround(std::max(leftU, rightU) * w));
    const int sy0 = static_cast<int>(std::lround(std::min(topV, bottomV) * h));
    const int sy1 = static_cast<int>(std::lround(std::max(topV, bottomV) * h));
    // At least one texel each way, so a very thin slice still has a source to copy.
    const SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    const SDL_FRect dst{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y),
                        std::fabs(q[1].x - q[0].x), std::fabs(q[0].y - q[3].y)};
    const int flip =
        (leftU > rightU ? SDL_FLIP_HORIZONTAL : 0) | (topV > bottomV ? SDL_FLIP_VERTICAL : 0);
    // The first corner's colour stands for the whole quad, so vertices passed to DrawRuns need one
    // tint per quad.
    SDL_SetTextureColorMod(t, q[0].r, q[0].g, q[0].b);
    SDL_SetTextureAlphaMod(t, q[0].a);
    SDL_RenderCopyExF(target, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(t, 255, 255, 255);  // the geometry path tints through its vertices
    SDL_SetTextureAlphaMod(t, 255);
    return true;
}

void SpriteBatch::DrawRuns(const Vertex* vertices, const Run* runs, size_t runCount) {
    // Gathered quads go out first, so they stay beneath the runs.
    if (open) Flush();
    open = false;
    if (!target) return;
    const int most = static_cast<int>(kMaxQuads * 4);
    size_t i = 0;
    if (!copyUpright && !recording) {  // the common case: one plain call a run
        SDL_Renderer* const r = target;
        const uint16_t* const index = indices.data();
        int made = 0, quadsMade = 0;
        // Stops at the first run too long for one call; the loop at the end carries on from the
        // same i and lets Draw split it.
        for (; i < runCount && runs[i].count <= most; ++i) {
            const Run& run = runs[i];
            if (run.count <= 0) continue;
            Geometry(r, run.texture, vertices + run.first, run.count, index);
            ++made;
            quadsMade += run.count / 4;
        }
        calls += made;
        quads += quadsMade;
    }
    for (; i < runCount; ++i) Draw(runs[i].texture, vertices + runs[i].first, runs[i].count);
}

void SpriteBatch::Draw(SDL_Texture* t, const Vertex* v, int vertexCount) {
    const int most = static_cast<int>(kMaxQuads * 4);
    if (copyUpright && t && target) {
        // Quad by quad, in order: copies where upright, triangles where turned.
        for (int q = 0; q + 4 <= vertexCount; q += 4) {
            if (!CopyUpright(t, v + q)) Geometry(target, t, v + q, 4, indices.data());
            ++calls;
        }
        quads += vertexCount / 4;
        return;
    }
    // Steps of 64000 are a multiple of four, so no quad is cut: 100000 vertices become 64000 and
    // 36000. Each piece starts at v + first, so the same indices serve again from zero.
    for (int first = 0; first < vertexCount && target; first += most) {
        const int count = std::min(most, vertexCount - first);
        Geometry(target, t, v + first, count, indices.data());
        ++calls;
        quads += count / 4;
        if (recording) {
            // Stored before the insert, while the size is still the offset where this call's
            // vertices will begin.
            recorded.push_back({t, recordedVertices.size(), count});
            recordedVertices.insert(recordedVertices.end(), v + first, v + first + count);
        }
    }
}

void SpriteBatch::End() {
    if (open) Flush();
    open = false;
}

void SpriteBatch::Flush() {
    // Without a target the gathered quads are discarded and not counted as a call.
    if (!vertices.empty() && target) {
        const int count = static_cast<int>(vertices.size());
        Geometry(target, texture, vertices.data(), count, indices.data());
        ++calls;
        if (recording) {
            recorded.push_back({texture, recordedVertices.size(), count});
            recordedVertices.insert(recordedVertices.end(), vertices.begin(), vertices.end());
        }
    }
    vertices.clear();
}

void SpriteBatch::ReplayRecorded(SDL_Renderer* renderer) const {
    // Recorded calls hold plain texture pointers, so those textures must still exist. Counters and
    // the recording stay unchanged, so it can be replayed repeatedly.
    for (const Call& c : recorded)
        Geometry(renderer, c.texture, recordedVertices.data() + c.first, c.vertexCount,
                 indices.data());
}

}  // namespace parapet
