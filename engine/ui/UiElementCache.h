#pragma once

#include <vector>

namespace parapet {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

// What the UI's layout walk needs of one object: its rect, its panel group, its graphics in
// component order and the rects of its children in sibling order. Found once and again only
// after the hierarchy or the UI's components changed, so the walk casts nothing per element
// per frame.
class UiElementCache {
public:
    // A member of every UI component: making, copying or destroying one changes what a cache
    // would find.
    class Mark {
    public:
        Mark() { ++changes; }
        Mark(const Mark&) { ++changes; }
        Mark& operator=(const Mark&) { return *this; }
        ~Mark() { ++changes; }
    };

    UiElementCache() = default;
    // A copy (of a template's component) looks again for itself.
    UiElementCache(const UiElementCache&) {}
    UiElementCache& operator=(const UiElementCache&) {
        stamp = ~0ull;
        return *this;
    }

    // Grows whenever a cache may no longer hold (a transform reparented or destroyed, a UI
    // component made or destroyed).
    static unsigned long long Stamp();
    // Back to the start when a run ends (no cache outlives its engine).
    static void ResetRun() { changes = 0; }

    // Brings the cache up to date for `go`; true when it had to look again.
    bool Refresh(const GameObject& go);

    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<RectTransform*> children;

private:
    static inline unsigned long long changes = 0;
    unsigned long long stamp = ~0ull;
};

}  // namespace parapet
