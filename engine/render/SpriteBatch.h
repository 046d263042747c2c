#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace parapet {

// Textured quads gathered into as few SDL draw calls as the texture changes allow. Quads are
// corner lists in output pixels (bottom-left, bottom-right, top-right, top-left of the picture)
// with texture coordinates in 0..1 and one RGBA tint.
class SpriteBatch {
public:
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };

    SpriteBatch();

    void Begin(SDL_Renderer* renderer);
    void Add(SDL_Texture* texture, const float xy[8], const float uv[8], const uint8_t rgba[4]);
    // Filled rectangle of one colour (no texture).
    void AddFill(const float xy[8], const uint8_t rgba[4]);
    // Submits what is gathered.
    void End();
    // A run of quads already laid out as vertices (four per quad), all cut from one texture.
    struct Run {
        SDL_Texture* texture;
        int first;  // vertex
        int count;  // vertices
    };
    // Draws each run in one call (in order, after what is gathered).
    void DrawRuns(const Vertex* vertices, const Run* runs, size_t runCount);

    int drawCalls() const { return calls; }
    int quadCount() const { return quads; }

    // Keeps the draw calls of the batches that follow, so they can be issued again as they are
    // (benchmarks compare the engine's pass against these plain calls).
    void SetRecording(bool on) { recording = on; }
    // Upright quads as plain copies on software targets (on by default; the benchmark compares
    // batched geometry against itself, so it turns this off).
    void SetUprightCopies(bool on) { uprightCopiesWanted = on; }
    void ReplayRecorded(SDL_Renderer* renderer) const;
    size_t recordedCalls() const { return recorded.size(); }
    // Every vertex of the recorded calls, in order.
    const std::vector<Vertex>& recordedVertexList() const { return recordedVertices; }

private:
    void Flush();
    void Draw(SDL_Texture* texture, const Vertex* quadVertices, int vertexCount);
    // An upright quad drawn as a plain copy; false when the quad is turned.
    bool CopyUpright(SDL_Texture* texture, const Vertex* quad);

    SDL_Renderer* target = nullptr;
    SDL_Texture* texture = nullptr;
    bool open = false;
    // SDL's software rasterizer misplaces texels of wide textured triangles (pieces of a
    // backdrop layer came out in the wrong place); its plain copies are exact, so upright quads
    // go that way on a software target.
    bool copyUpright = false;
    bool uprightCopiesWanted = true;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;  // 0 1 2 0 2 3 per quad, built once
    int calls = 0;
    int quads = 0;

    struct Call {
        SDL_Texture* texture;
        size_t first;
        int vertexCount;
    };
    bool recording = false;
    std::vector<Call> recorded;
    std::vector<Vertex> recordedVertices;
};

}  // namespace parapet
