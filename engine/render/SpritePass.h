#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/SpriteBatch.h"

struct SDL_Renderer;

namespace parapet {

class Camera;
class Sprite;
class SpriteQuadSource;
class SpriteRenderer;
class TextureFile;

// The world's sprites, drawn through the main camera: the enabled renderers kept in draw order
// (sorting layer, sorting order, creation), culled against the view, turned into screen quads
// and handed to a batch. The order is kept between frames and repaired, so a frame that changes
// nothing costs one pass.
class SpritePass {
public:
    // Where the camera's view lands: output pixels and output pixels per screen point.
    struct Viewport {
        float width = 1280.0f;
        float height = 720.0f;
        float pixelScale = 1.0f;
    };

    void Add(SpriteRenderer* renderer);
    void Remove(SpriteRenderer* renderer);
    // A registered renderer's picture, tint, order or offset changed.
    void MarkChanged(SpriteRenderer*) {}
    size_t registered() const { return entries.size() - removed; }
    // Entries held, removed ones included until the next Compact.
    size_t slots() const { return entries.size(); }
    // Drops the entries of removed renderers. Each Prepare does it; the render module does it
    // on frames it does not draw, so headless runs (which draw only for screenshots) do not
    // pile up the entries of every renderer ever removed.
    void Compact();
    // Sources of many quads (particle systems), drawn in their place among the renderers.
    void AddSource(SpriteQuadSource* source);
    void RemoveSource(SpriteQuadSource* source);
    size_t sourceCount() const { return sources.size(); }

    // Culls, sorts and transforms for this camera; `frame` marks the renderers it keeps.
    void Prepare(const Camera& camera, const Viewport& viewport, int frame);
    // Draws what Prepare kept (textures are made on first use at `windowScale`).
    void Submit(SpriteBatch& batch, SDL_Renderer* renderer, float windowScale);

    // The renderers the last Prepare kept, in draw order (valid until objects change).
    const std::vector<const SpriteRenderer*>& drawOrder() const { return order; }
    size_t quadCount() const { return quadFiles.size(); }
    int preparedFrame() const { return frameMark; }
    // Kept by the last Prepare.
    bool WasDrawn(const SpriteRenderer& renderer) const;

private:
    struct Entry {
        SpriteRenderer* renderer;
        const void* transform;  // prefetched ahead of use
        uint64_t key;           // sorting layer, then sorting order
        int id;                 // creation
        int drawnFrame;         // the last frame it was kept in
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.id < b.id;
    }
    void Sort();
    static void CacheGeometry(const SpriteRenderer& r, const Sprite& sprite,
                              unsigned long long stamp);
    // Refreshes the sort keys and lays out the quads in the current order; false (and nothing
    // laid out past that point) when the order no longer holds.
    bool Emit(const Camera& camera, const Viewport& viewport, int frame, bool checkOrder);

    std::vector<Entry> entries;
    size_t removed = 0;
    // Room for `vertexCount` more vertices at the end of what is laid out.
    SpriteBatch::Vertex* Room(size_t vertexCount) {
        if (laidOut + vertexCount > vertices.size()) Grow(vertexCount);
        return vertices.data() + laidOut;
    }
    void Grow(size_t vertexCount);

    std::vector<SpriteQuadSource*> sources;  // sorted at each Prepare (there are few)
    // Four per quad, in draw order: the first `laidOut` hold this frame's quads. The buffer only
    // grows, so a frame writes straight into it without resizing per quad.
    std::vector<SpriteBatch::Vertex> vertices;
    size_t laidOut = 0;
    unsigned long long movesLaidOut = 0;              // Transform::ChangeCount() at the last layout
    std::vector<SpriteBatch::Vertex> sourceVertices;  // one source's quads, before they join
    std::vector<TextureFile*> quadFiles;              // the image of each quad
    std::vector<const SpriteRenderer*> order;
    int frameMark = -1;
};

}  // namespace parapet
