#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/SpriteBatch.h"

struct SDL_Renderer;

namespace parapet {

class Camera;
class Sprite;
class SpriteQuadSource;
class SpriteRenderer;
class TextureFile;
struct SpriteQuadView;
class Transform;

// The world's sprites, drawn through the main camera. The pass keeps what it makes of each
// enabled renderer (its quad and box in world space, tint bytes, texture coordinates and image)
// in packed arrays in draw order (sorting layer, sorting order, creation), and goes back to a
// renderer only when it says it changed (its setters) or its transform moved. A frame then
// culls the kept boxes against the view, maps the quads in view to output pixels and hands each
// run of quads cut from one image to the batch as one call.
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
    // A registered renderer's picture, tint, order, offset or material changed.
    void MarkChanged(SpriteRenderer* renderer);
    size_t registered() const { return entries.size() - removed; }
    // Entries held, removed ones included until they are dropped.
    size_t slots() const { return entries.size(); }
    // Drops the entries of removed renderers once they are a good share of all. Each Prepare
    // does it; the render module does it on frames it does not draw, so headless runs (which
    // draw only for screenshots) do not pile up the entries of every renderer ever removed.
    // Until then a removed renderer's slot keeps its place in the order, and a renderer added
    // where it sorts (a pooled copy switched on again, a new one at the end) takes it over.
    void Compact();
    // Sources of many quads (particle systems), drawn in their place among the renderers.
    void AddSource(SpriteQuadSource* source);
    void RemoveSource(SpriteQuadSource* source);
    size_t sourceCount() const { return sources.size(); }

    // Brings the kept quads up to date, culls and maps them for this camera.
    void Prepare(const Camera& camera, const Viewport& viewport, int frame);
    // Draws what Prepare kept (textures are made on first use at `windowScale`).
    void Submit(SpriteBatch& batch, SDL_Renderer* renderer, float windowScale);

    // The renderers the last Prepare kept, in draw order (valid until objects change).
    const std::vector<const SpriteRenderer*>& drawOrder() const;
    size_t quadCount() const { return laidOut / 4; }
    int preparedFrame() const { return frameMark; }
    // Kept by the last Prepare.
    bool WasDrawn(const SpriteRenderer& renderer) const;

private:
    // What a frame lays out of a renderer, kept small and together (one per entry, same index).
    struct Quad {
        float origin[2];  // the picture's bottom-left corner in world space
        float edgeX[2];   // its bottom edge
        float edgeY[2];   // its left edge
        float u0, v0, u1, v1;
        TextureFile* file;
        uint8_t rgba[4];
        bool wrapped;  // a texture offset: drawn in up to four pieces
    };

    // The rest, read when something changed.
    struct Entry {
        SpriteRenderer* renderer;  // nullptr once removed, until Compact
        const Transform* transform;
        unsigned long long stamp;  // the transform's HierarchyStamp() when the quad was placed
        uint64_t key;              // sorting layer, then sorting order
        int id;                    // creation
        float wrap[2];             // the texture offset, wrapped into 0..1
        Color tint;                // the renderer's colour times its material's
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.id < b.id;
    }

    // Reads everything the quad comes from again.
    void Refresh(size_t index);
    // Places the quad again from the transform (and the picture and flips).
    void Place(size_t index);
    // The slot a new entry takes: a free one where it sorts, or a new one at the end.
    size_t Slot(const Entry& entry);
    // Drops every removed entry.
    void DropRemoved();
    void Sort();
    void Watch(SpriteRenderer* renderer);
    void Unwatch(SpriteRenderer* renderer);
    void Unqueue(SpriteRenderer* renderer);
    // Marks the quads in view.
    void Cull(const SpriteQuadView& view);
    // Maps and lays out the quads in view among [first, last) after what is laid out.
    void Emit(size_t first, size_t last, const SpriteQuadView& view);
    void EmitWrapped(size_t index, const SpriteQuadView& view);
    // Room for `vertexCount` more vertices at the end of what is laid out.
    SpriteBatch::Vertex* Room(size_t vertexCount) {
        if (laidOut + vertexCount > vertices.size()) Grow(vertexCount);
        return vertices.data() + laidOut;
    }
    void Grow(size_t vertexCount);
    // Counts the next `vertexCount` laid-out vertices as quads of `file`.
    void AddToRun(TextureFile* file, size_t vertexCount);

    std::vector<Entry> entries;
    std::vector<Quad> quads;
    // Each quad's world box and whether it has anything to show, in arrays of their own, so a
    // frame culls them all in one tight loop the compiler can vectorize.
    std::vector<float> left, right, bottom, top;
    std::vector<uint8_t> shown;    // a picture that is not see-through
    std::vector<uint8_t> visible;  // kept by the last Prepare
    size_t removed = 0;
    bool unsorted = false;
    // Renderers to read again at the next Prepare (nullptr: removed since it was queued).
    std::vector<SpriteRenderer*> changed;
    std::vector<SpriteRenderer*> watched;  // renderers with a material, whose colour may change
    unsigned long long movesSeen = 0;      // Transform::ChangeCount() at the last Prepare

    std::vector<SpriteQuadSource*> sources;  // sorted at each Prepare (there are few)
    std::vector<size_t> sourceAt;            // each source's place among the entries

    // Four per quad, in draw order: the first `laidOut` hold this frame's quads. The buffer only
    // grows, so a frame writes straight into it.
    std::vector<SpriteBatch::Vertex> vertices;
    size_t laidOut = 0;
    struct Run {
        TextureFile* file;
        size_t first;  // vertex
        size_t count;  // vertices
    };
    std::vector<Run> runs;                    // one draw call each
    std::vector<SpriteBatch::Run> submitted;  // the runs with their textures, as drawn

    std::vector<uint32_t> permutation;  // sorting scratch, kept for its capacity
    std::vector<Entry> entryScratch;
    std::vector<Quad> quadScratch;
    std::vector<float> floatScratch;
    std::vector<uint8_t> byteScratch;
    mutable std::vector<const SpriteRenderer*> order;
    int frameMark = -1;
};

}  // namespace parapet
