#include "engine/render/SpritePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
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

Color TintOf(const SpriteRenderer& r, const Material* material) {
    return material ? r.color * material->color : r.color;
}

}  // namespace

void SpritePass::Add(SpriteRenderer* r) {
    if (r->registryIndex >= 0) return;
    const Entry entry{
        r,      r->xf,  0, SortKey(r->sortingLayerIndex(), r->sortingOrder), r->GetInstanceID(),
        {0, 0}, Color{}};
    r->registryIndex = static_cast<int>(Slot(entry));
    MarkChanged(r);
}

size_t SpritePass::Slot(const Entry& entry) {
    // A removed entry keeps its key, so the entries stay in order with it: a free slot right
    // before or after where the new one sorts can take it without moving anything. (Should
    // the order be broken by a change not yet read, the new entry's own check of its
    // neighbours at the next Prepare still finds any place out of order.)
    if (removed > 0) {
        const size_t at = static_cast<size_t>(
            std::upper_bound(entries.begin(), entries.end(), entry, Before) - entries.begin());
        for (size_t i : {at - 1, at}) {
            if (i >= entries.size() || entries[i].renderer) continue;  // at - 1 wraps at 0
            entries[i] = entry;
            quads[i] = {};
            left[i] = right[i] = bottom[i] = top[i] = 0.0f;
            shown[i] = visible[i] = 0;  // until it is read at the next Prepare
            --removed;
            return i;
        }
    }
    entries.push_back(entry);
    quads.push_back({});
    for (std::vector<float>* v : {&left, &right, &bottom, &top}) v->push_back(0.0f);
    shown.push_back(0);
    visible.push_back(0);
    return entries.size() - 1;
}

void SpritePass::Remove(SpriteRenderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= entries.size() || entries[i].renderer != r) return;
    Unqueue(r);
    entries[i].renderer = nullptr;
    shown[i] = visible[i] = 0;
    r->registryIndex = -1;
    ++removed;
}

void SpritePass::MarkChanged(SpriteRenderer* r) {
    if (r->registryIndex < 0 || r->changedIndex >= 0) return;
    r->changedIndex = static_cast<int>(changed.size());
    changed.push_back(r);
}

void SpritePass::Unqueue(SpriteRenderer* r) {
    if (r->changedIndex >= 0)
        changed[static_cast<size_t>(std::exchange(r->changedIndex, -1))] = nullptr;
    Unwatch(r);
}

// The watched list's order does not matter: a renderer leaves it by trading places with the
// last.
void SpritePass::Watch(SpriteRenderer* r) {
    if (r->watchIndex >= 0) return;
    r->watchIndex = static_cast<int>(watched.size());
    watched.push_back(r);
}

void SpritePass::Unwatch(SpriteRenderer* r) {
    if (r->watchIndex < 0) return;
    const size_t i = static_cast<size_t>(std::exchange(r->watchIndex, -1));
    SpriteRenderer* last = watched.back();
    watched.pop_back();
    if (last != r) {
        watched[i] = last;
        last->watchIndex = static_cast<int>(i);
    }
}

// The sources are sorted at each Prepare, so one leaves the list by trading places with the
// last.
void SpritePass::AddSource(SpriteQuadSource* source) {
    if (source->sourceIndex >= 0) return;
    source->sourceIndex = static_cast<int>(sources.size());
    sources.push_back(source);
}

void SpritePass::RemoveSource(SpriteQuadSource* source) {
    if (source->sourceIndex < 0) return;
    const size_t i = static_cast<size_t>(std::exchange(source->sourceIndex, -1));
    SpriteQuadSource* last = sources.back();
    sources.pop_back();
    if (last != source) {
        sources[i] = last;
        last->sourceIndex = static_cast<int>(i);
    }
}

bool SpritePass::WasDrawn(const SpriteRenderer& r) const {
    const int i = r.registryIndex;
    return frameMark >= 0 && i >= 0 && static_cast<size_t>(i) < entries.size() &&
           entries[i].renderer == &r && visible[i];
}

const std::vector<const SpriteRenderer*>& SpritePass::drawOrder() const {
    order.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].renderer && visible[i]) order.push_back(entries[i].renderer);
    return order;
}

void SpritePass::Compact() {
    // Free slots cost a skipped entry each frame; dropping them costs a pass over all.
    if (removed > 0 && removed * 4 >= entries.size()) DropRemoved();
}

void SpritePass::DropRemoved() {
    if (removed == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].renderer) continue;
        entries[out] = entries[i];
        quads[out] = quads[i];
        left[out] = left[i], right[out] = right[i], bottom[out] = bottom[i], top[out] = top[i];
        shown[out] = shown[i], visible[out] = visible[i];
        entries[out].renderer->registryIndex = static_cast<int>(out);
        ++out;
    }
    entries.resize(out);
    quads.resize(out);
    for (std::vector<float>* v : {&left, &right, &bottom, &top}) v->resize(out);
    shown.resize(out);
    visible.resize(out);
    removed = 0;
}

void SpritePass::Sort() {
    unsorted = false;
    DropRemoved();
    const size_t n = entries.size();
    permutation.resize(n);
    std::iota(permutation.begin(), permutation.end(), 0u);
    auto before = [this](uint32_t a, uint32_t b) { return Before(entries[a], entries[b]); };
    // Insertion sort repairs a few moved or new entries cheaply; a shuffle falls back to a sort.
    size_t work = 0;
    const size_t budget = n * 8 + 64;
    bool gaveUp = false;
    for (size_t i = 1; i < n && !gaveUp; ++i) {
        if (!before(permutation[i], permutation[i - 1])) continue;
        const uint32_t moving = permutation[i];
        size_t j = i;
        while (j > 0 && before(moving, permutation[j - 1])) {
            permutation[j] = permutation[j - 1];
            --j;
            if (++work > budget) break;
        }
        permutation[j] = moving;
        if (work > budget) gaveUp = true;
    }
    if (gaveUp) std::sort(permutation.begin(), permutation.end(), before);
    auto reorder = [this, n](auto& items, auto& scratch) {
        scratch.assign(items.begin(), items.end());
        for (size_t i = 0; i < n; ++i) items[i] = scratch[permutation[i]];
    };
    reorder(entries, entryScratch);
    reorder(quads, quadScratch);
    for (std::vector<float>* v : {&left, &right, &bottom, &top}) reorder(*v, floatScratch);
    reorder(shown, byteScratch);
    reorder(visible, byteScratch);
    for (size_t i = 0; i < n; ++i) entries[i].renderer->registryIndex = static_cast<int>(i);
}

void SpritePass::Refresh(size_t i) {
    Entry& e = entries[i];
    Quad& q = quads[i];
    const SpriteRenderer& r = *e.renderer;
    e.key = SortKey(r.sortingLayerIndex(), r.sortingOrder);
    if ((i > 0 && Before(e, entries[i - 1])) ||
        (i + 1 < entries.size() && Before(entries[i + 1], e)))
        unsorted = true;

    const Material* material = r.materialUsed.get();
    e.tint = TintOf(r, material);
    q.rgba[0] = Byte(e.tint.r), q.rgba[1] = Byte(e.tint.g);
    q.rgba[2] = Byte(e.tint.b), q.rgba[3] = Byte(e.tint.a);
    // A material is shared and its colour is a plain field: such renderers are looked at
    // every frame.
    if (material)
        Watch(e.renderer);
    else
        Unwatch(e.renderer);

    const Sprite* sprite = r.sprite.get();
    shown[i] = sprite && !(e.tint.a <= 0.0f);
    e.wrap[0] = Wrap01(r.mainTextureOffset.x);
    e.wrap[1] = Wrap01(r.mainTextureOffset.y);
    q.wrapped = r.mainTextureOffset.x != 0.0f || r.mainTextureOffset.y != 0.0f;
    if (!sprite) return;
    q.file = &sprite->texture();
    sprite->TextureCoordinates(q.u0, q.v0, q.u1, q.v1);
    Place(i);
}

void SpritePass::Place(size_t i) {
    Entry& e = entries[i];
    Quad& q = quads[i];
    const SpriteRenderer& r = *e.renderer;
    e.stamp = e.transform->HierarchyStamp();
    const Sprite* sprite = r.sprite.get();
    if (!sprite) return;
    const Transform::Matrix& m = r.WorldMatrix();
    const Vector2 lo = sprite->localMin(), size = sprite->size();
    // The picture's local frame: origin at its bottom-left, axes along its edges; flips mirror
    // it about the pivot.
    const float ox = r.flipX ? -lo.x : lo.x, oy = r.flipY ? -lo.y : lo.y;
    const float ax = r.flipX ? -size.x : size.x, ay = r.flipY ? -size.y : size.y;
    q.origin[0] = m.m[0][0] * ox + m.m[0][1] * oy + m.m[0][3];
    q.origin[1] = m.m[1][0] * ox + m.m[1][1] * oy + m.m[1][3];
    q.edgeX[0] = m.m[0][0] * ax, q.edgeX[1] = m.m[1][0] * ax;
    q.edgeY[0] = m.m[0][1] * ay, q.edgeY[1] = m.m[1][1] * ay;
    const float ax0 = q.edgeX[0], ay0 = q.edgeY[0], ax1 = q.edgeX[1], ay1 = q.edgeY[1];
    left[i] = q.origin[0] + std::min(0.0f, ax0) + std::min(0.0f, ay0);
    right[i] = q.origin[0] + std::max(0.0f, ax0) + std::max(0.0f, ay0);
    bottom[i] = q.origin[1] + std::min(0.0f, ax1) + std::min(0.0f, ay1);
    top[i] = q.origin[1] + std::max(0.0f, ax1) + std::max(0.0f, ay1);
}

void SpritePass::Prepare(const Camera& camera, const Viewport& vp, int frame) {
    frameMark = frame;
    Compact();

    // A material's colour is written straight into it; its renderers are compared each frame.
    for (SpriteRenderer* r : watched) {
        const Color tint = TintOf(*r, r->materialUsed.get());
        if (std::memcmp(&tint, &entries[r->registryIndex].tint, sizeof tint) != 0)
            MarkChanged(r);  // bits: no NaN rules to honour
    }
    // Transforms are read only when something moved anywhere since the last frame.
    const unsigned long long moves = Transform::ChangeCount();
    if (std::exchange(movesSeen, moves) != moves) {
        const size_t count = entries.size();
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < count; ++i) {
            // The transforms lie all over the heap: ask for them a little ahead.
            if (i + kAhead < count) {
                const char* t = reinterpret_cast<const char*>(entries[i + kAhead].transform);
                for (int line = 64; line < 192; line += 64) __builtin_prefetch(t + line);
            }
            const Entry& e = entries[i];
            if (e.renderer && e.transform->HierarchyStamp() != e.stamp) Place(i);
        }
    }
    for (SpriteRenderer* r : changed) {
        if (!r) continue;
        r->changedIndex = -1;
        Refresh(static_cast<size_t>(r->registryIndex));
    }
    changed.clear();
    if (unsorted) Sort();

    // Each source's place among the renderers: before the first that sorts after it.
    std::sort(sources.begin(), sources.end(),
              [](const SpriteQuadSource* a, const SpriteQuadSource* b) {
                  const uint64_t ka = SourceKey(*a), kb = SourceKey(*b);
                  return ka != kb ? ka < kb : a->QuadCreationId() < b->QuadCreationId();
              });
    sourceAt.clear();
    for (SpriteQuadSource* s : sources) {
        s->sourceIndex = static_cast<int>(sourceAt.size());
        const uint64_t key = SourceKey(*s);
        const int id = s->QuadCreationId();
        const auto at = std::upper_bound(
            entries.begin(), entries.end(), 0,
            [key, id](int, const Entry& e) { return key != e.key ? key < e.key : id < e.id; });
        sourceAt.push_back(static_cast<size_t>(at - entries.begin()));
    }

    laidOut = 0;
    runs.clear();
    const Vector3 eye = camera.transform().position();
    const float k = vp.height / (2.0f * std::max(camera.orthographicSize, 1e-6f));
    // World → output pixels (y down): sx = wx * k + bx, sy = by - wy * k.
    const float bx = vp.width * 0.5f - eye.x * k, by = vp.height * 0.5f + eye.y * k;
    const SpriteQuadView view{k, bx, by, vp.width, vp.height};
    Cull(view);
    size_t first = 0;
    for (size_t s = 0; s < sources.size(); ++s) {
        Emit(first, sourceAt[s], view);
        first = sourceAt[s];
        const SpriteQuadSource& source = *sources[s];
        const size_t most = source.QuadCapacity();
        if (most == 0) continue;
        const size_t written = source.WriteQuads(view, Room(most * 4));
        AddToRun(source.QuadTexture(), written * 4);
    }
    Emit(first, entries.size(), view);
}

void SpritePass::Cull(const SpriteQuadView& view) {
    const float k = view.k, bx = view.bx, by = view.by, width = view.width, height = view.height;
    const float* __restrict x0 = left.data();
    const float* __restrict x1 = right.data();
    const float* __restrict y0 = bottom.data();
    const float* __restrict y1 = top.data();
    const uint8_t* __restrict on = shown.data();
    uint8_t* __restrict in = visible.data();
    const size_t count = entries.size();
    // Off when its box lies wholly off one side of the view: no branches, so it runs four or
    // more quads a step.
    for (size_t i = 0; i < count; ++i) {
        const bool off = (x1[i] * k + bx < 0.0f) | (x0[i] * k + bx > width) |
                         (by - y0[i] * k < 0.0f) | (by - y1[i] * k > height);
        in[i] = static_cast<uint8_t>(on[i] & static_cast<uint8_t>(!off));
    }
}

void SpritePass::Grow(size_t count) {
    vertices.resize(std::max(vertices.size() * 2, laidOut + count + 1024));
}

void SpritePass::AddToRun(TextureFile* file, size_t count) {
    if (count == 0) return;
    if (!runs.empty() && runs.back().file == file)
        runs.back().count += count;
    else
        runs.push_back({file, laidOut, count});
    laidOut += count;
}

void SpritePass::Emit(size_t first, size_t last, const SpriteQuadView& view) {
    if (first >= last) return;
    // Everything the loop reads or counts lives in locals: the vertices' byte fields could
    // alias any member, which would have it reloaded and stored again at every quad.
    const float k = view.k, bx = view.bx, by = view.by;
    const Quad* const quad = quads.data();
    SpriteBatch::Vertex* out = Room((last - first) * 4);
    size_t at = laidOut;
    // The run being laid out carries on from the last one (same image: one call).
    TextureFile* file = nullptr;
    size_t runFirst = at;
    if (!runs.empty()) {
        file = runs.back().file;
        runFirst = runs.back().first;
        runs.pop_back();
    }
    auto endRun = [&] {
        if (at > runFirst) runs.push_back({file, runFirst, at - runFirst});
    };
    const uint8_t* const inView = visible.data();
    for (size_t i = first; i < last; ++i) {
        if (!inView[i]) continue;
        const Quad& q = quad[i];
        if (q.file != file) {
            endRun();
            file = q.file;
            runFirst = at;
        }
        if (q.wrapped) {
            endRun();
            laidOut = at;
            EmitWrapped(i, view);
            at = laidOut;
            out = Room((last - i) * 4);  // the buffer may have moved
            file = runs.back().file;
            runFirst = runs.back().first;
            runs.pop_back();
            continue;
        }
        // World to output pixels, now that the camera may have moved.
        const float o0 = q.origin[0] * k + bx, o1 = by - q.origin[1] * k;
        const float ex0 = q.edgeX[0] * k, ex1 = -q.edgeX[1] * k;
        const float ey0 = q.edgeY[0] * k, ey1 = -q.edgeY[1] * k;
        const float u0 = q.u0, v0 = q.v0, u1 = q.u1, v1 = q.v1;
        const uint8_t cr = q.rgba[0], cg = q.rgba[1], cb = q.rgba[2], ca = q.rgba[3];
        // Bottom-left, bottom-right, top-right, top-left.
        out[0] = {o0, o1, cr, cg, cb, ca, u0, v1};
        out[1] = {o0 + ex0, o1 + ex1, cr, cg, cb, ca, u1, v1};
        out[2] = {o0 + ex0 + ey0, o1 + ex1 + ey1, cr, cg, cb, ca, u1, v0};
        out[3] = {o0 + ey0, o1 + ey1, cr, cg, cb, ca, u0, v0};
        out += 4;
        at += 4;
    }
    endRun();
    laidOut = at;
}

void SpritePass::EmitWrapped(size_t i, const SpriteQuadView& view) {
    const float k = view.k, bx = view.bx, by = view.by;
    const Quad& q = quads[i];
    const Entry& e = entries[i];
    const float o0 = q.origin[0] * k + bx, o1 = by - q.origin[1] * k;
    const float ex0 = q.edgeX[0] * k, ex1 = -q.edgeX[1] * k;
    const float ey0 = q.edgeY[0] * k, ey1 = -q.edgeY[1] * k;
    const uint8_t cr = q.rgba[0], cg = q.rgba[1], cb = q.rgba[2], ca = q.rgba[3];
    const float u0 = q.u0, v0 = q.v0, u1 = q.u1, v1 = q.v1;
    SpriteBatch::Vertex* out = Room(16);
    SpriteBatch::Vertex* const start = out;
    auto corner = [&](float tx, float ty, float sx, float sy) {
        *out++ = {o0 + tx * ex0 + ty * ey0, o1 + tx * ex1 + ty * ey1, cr, cg, cb, ca,
                  u0 + sx * (u1 - u0),      v1 - sy * (v1 - v0)};  // rows run down
    };
    const float fx = e.wrap[0], fy = e.wrap[1];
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
        }
    AddToRun(q.file, static_cast<size_t>(out - start));
}

void SpritePass::Submit(SpriteBatch& batch, SDL_Renderer* renderer, float windowScale) {
    submitted.clear();
    for (const Run& run : runs)
        if (SDL_Texture* texture = run.file->Get(renderer, windowScale))
            submitted.push_back(
                {texture, static_cast<int>(run.first), static_cast<int>(run.count)});
    batch.Begin(renderer);
    batch.DrawRuns(vertices.data(), submitted.data(), submitted.size());
    batch.End();
}

}  // namespace parapet
