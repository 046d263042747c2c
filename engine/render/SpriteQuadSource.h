#pragma once

#include <cstdint>
#include <vector>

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

// Something the sprite pass draws as a run of quads at one place in the world's draw order
// (a particle system): it sorts among the sprite renderers by its sorting layer, order and
// creation, and lays out its own quads when its turn comes.
class SpriteQuadSource {
public:
    virtual ~SpriteQuadSource() = default;

    // The sort key, as the sprite renderers have it: layer index, order, creation.
    virtual int QuadSortingLayer() const = 0;
    virtual int QuadSortingOrder() const = 0;
    virtual int QuadCreationId() const = 0;
    // Appends four vertices per quad (bottom-left, bottom-right, top-right, top-left of the
    // picture) and each quad's image. Quads entirely outside the view may be left out.
    virtual void AppendQuads(const SpriteQuadView& view, std::vector<SpriteBatch::Vertex>& vertices,
                             std::vector<TextureFile*>& files) const = 0;
};

}  // namespace parapet
