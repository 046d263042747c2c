#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace parapet {

namespace {

// Quads per draw call: 16-bit indices reach 65 535 vertices.
constexpr size_t kMaxQuads = 16000;

static_assert(sizeof(SDL_Color) == 4);

void Geometry(SDL_Renderer* r, SDL_Texture* t, const SpriteBatch::Vertex* v, int vertexCount,
              const uint16_t* indices) {
    constexpr int stride = static_cast<int>(sizeof(SpriteBatch::Vertex));
    SDL_RenderGeometryRaw(r, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                          &v->u, stride, vertexCount, indices, vertexCount / 4 * 6, 2);
}

}  // namespace

SpriteBatch::SpriteBatch() {
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    }
    vertices.reserve(4096);
}

void SpriteBatch::Begin(SDL_Renderer* renderer) {
    target = renderer;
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
    Add(nullptr, xy, kNoUv, rgba);
}

void SpriteBatch::Draw(SDL_Texture* t, const Vertex* v, int vertexCount) {
    if (open) Flush();
    open = false;
    const int most = static_cast<int>(kMaxQuads * 4);
    for (int first = 0; first < vertexCount && target; first += most) {
        const int count = std::min(most, vertexCount - first);
        Geometry(target, t, v + first, count, indices.data());
        ++calls;
        quads += count / 4;
        if (recording) {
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
    for (const Call& c : recorded)
        Geometry(renderer, c.texture, recordedVertices.data() + c.first, c.vertexCount,
                 indices.data());
}

}  // namespace parapet
