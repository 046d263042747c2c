#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/SpriteBatch.h"

namespace parapet {

class TextureFile;

// Where world units land in the output for one drawn frame: sx = wx * k + bx, sy = by - wy * k
// (pixels, y down), and the output's size for culling.
struct SpriteQuadView {
    float k = 1.0f;
    float bx = 0.0f;
    float by = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Something the sprite pass draws as a run of quads of one image at one place in the world's
// draw order (a particle system): it sorts among the sprite renderers by its sorting layer,
// order and creation, and writes its own quads straight into the pass's vertices when its turn
// comes.
class SpriteQuadSource {
public:
    SpriteQuadSource() = default;
    // A copy (a cloned object's system) starts out of every pass.
    SpriteQuadSource(const SpriteQuadSource&) {}
    SpriteQuadSource& operator=(const SpriteQuadSource&) { return *this; }
    virtual ~SpriteQuadSource() = default;

    // The sort key, as the sprite renderers have it: layer index, order, creation.
    virtual int QuadSortingLayer() const = 0;
    virtual int QuadSortingOrder() const = 0;
    virtual int QuadCreationId() const = 0;
    // The most quads the next WriteQuads may write (0: nothing to draw), and their image.
    virtual size_t QuadCapacity() const = 0;
    virtual TextureFile* QuadTexture() const = 0;
    // Writes four vertices per quad (bottom-left, bottom-right, top-right, top-left of the
    // picture) from `out` on, at most QuadCapacity() quads; returns the quads written. Quads
    // entirely outside the view may be left out.
    virtual size_t WriteQuads(const SpriteQuadView& view, SpriteBatch::Vertex* out) const = 0;

private:
    friend class SpritePass;
    int sourceIndex = -1;  // its place in the sprite pass's list of sources
};

}  // namespace parapet
