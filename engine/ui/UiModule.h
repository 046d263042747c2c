#pragma once

#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderLayer.h"
#include "engine/ui/RectTransform.h"

namespace parapet {

class Canvas;
class Graphic;
class GameObject;
class UiPainter;

// Lays out, draws and routes the pointer to every canvas of the loaded scenes. Canvases draw
// over the world (as a layer of the render module, on the frames it draws), by sorting order;
// inside a canvas, parents before children, siblings in order, so later elements are on top and
// take the pointer first.
class UiModule final : public EngineModule, public RenderLayer {
public:
    UiModule();
    ~UiModule() override;

    // The module of the current engine (nullptr without one).
    static UiModule* Current() { return current; }
    void BeginUpdate() override;
    void Draw(RenderContext& context) override;

    // True while the pointer is over an element that blocks touches (so world touches skip it).
    static bool IsPointerOverUI();
    // The screen size the UI lays out for (the output's, or 1280x720 without one).
    Vector2 ScreenSize() const;
    // Canvases report themselves while they are enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Lays every canvas out now (tests read rects without drawing).
    void LayoutNow() { Walk(nullptr); }

private:
    static inline UiModule* current = nullptr;
    UiModule* previous = nullptr;

    struct Hit {
        Graphic* graphic;
        UiRect rect;
    };
    void Walk(UiPainter* painter);
    void WalkElement(RectTransform& rect, const UiRect& parentRect, float parentScale, float alpha,
                     bool blocks, UiPainter* painter);
    GameObject* HitAt(Vector2 screenPoint) const;

    std::vector<Ref<Canvas>> enabledCanvases;  // in the order they were enabled
    std::vector<Canvas*> canvases;             // this frame's roots, by sorting order
    std::vector<Hit> hits;
    Ref<GameObject> pressed;  // the object whose handlers took the press
    bool pointerOverUI = false;
};

}  // namespace parapet
