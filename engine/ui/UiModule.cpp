/*
 * Lays out, draws and hit-tests the canvases with one shared walk. The update walks without a
 * painter to place rects and gather hits, then sends the pointer to handlers found from the
 * topmost hit; the draw walks again with a painter. On the way down each rect is placed from its
 * parent's, while alpha and blocking pass from group to group. Each walk rebuilds the hit list,
 * and the pressed object is remembered between updates until the button is released.
 */
#include "engine/ui/UiModule.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiPainter.h"

namespace parapet {

namespace {

// Climbs from the object to the root and gives the nearest active, enabled component that
// implements T, so a press on a button's label reaches the button. Null when there is none, or
// when the object is null.
template <class T>
T* HandlerFrom(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components())
            if (c->isActiveAndEnabled())
                if (T* h = dynamic_cast<T*>(c.get())) return h;
    }
    return nullptr;
}

// Finds which object holds a handler got through an interface. The handler must come as
// dynamic_cast<void*>, the address of the whole object: an interface pointer may differ from the
// Component pointer to the same object, and a plain compare would miss it.
GameObject* OwnerOf(void* handler, GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().Components())
            if (dynamic_cast<void*>(c.get()) == handler) return &t->gameObject();
    return nullptr;
}

}  // namespace

void UiModule::AddCanvas(Canvas* canvas) {
    if (std::find(enabledCanvases.begin(), enabledCanvases.end(), canvas) == enabledCanvases.end())
        enabledCanvases.emplace_back(canvas);
}

void UiModule::RemoveCanvas(Canvas* canvas) {
    // Dead references go out along with the canvas asked for.
    std::erase_if(enabledCanvases, [canvas](const Ref<Canvas>& c) { return !c || c == canvas; });
}

bool UiModule::IsPointerOverUI() {
    return current && current->pointerOverUI;
}

Vector2 UiModule::ScreenSize() const {
    if (Window* window = Window::Current())
        if (auto* r = static_cast<SDL_Renderer*>(window->NativeRenderer())) {
            int w = 0, h = 0;
            // Without a renderer, or when SDL fails or reports an empty size, the input system's
            // size is used instead.
            if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0)
                return {static_cast<float>(w), static_cast<float>(h)};
        }
    return InputSystem::Current().screenSize;
}

void UiModule::Walk(UiPainter* painter) {
    hits.clear();
    canvases.clear();
    for (const Ref<Canvas>& c : enabledCanvases) {
        Canvas* canvas = c.Get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (canvas->element.Refresh(canvas->gameObject())) {
            // Nested canvases are laid out as elements of the outer one.
            canvas->nested = false;
            // Searched only after a refresh, since the answer can change only when the hierarchy
            // or its components do; between refreshes the stored flag holds.
            for (Transform* t = canvas->transform().parent(); t; t = t->parent())
                if (t->gameObject().GetComponent<Canvas>()) canvas->nested = true;
        }
        if (canvas->nested) continue;
        // By sorting order, equal orders as enabled: an insertion, as there are few.
        size_t at = canvases.size();
        canvases.push_back(canvas);
        // The strict comparison keeps equal orders as they came: with 0 and 5 in the list, a new 0
        // moves past the 5 and stops behind the first 0.
        for (; at > 0 && canvas->sortingOrder < canvases[at - 1]->sortingOrder; --at)
            canvases[at] = canvases[at - 1];
        canvases[at] = canvas;
    }
    const Vector2 screen = ScreenSize();
    for (Canvas* canvas : canvases) {
        const UiElementCache& root = canvas->element;
        const float scale = canvas->ScaleFor(screen);
        const UiRect full{{0, 0}, screen};
        float alpha = 1.0f;
        bool blocks = true;
        if (const CanvasGroup* group = root.group) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        }
        if (root.rect) root.rect->LayoutAsRoot(full, scale);
        for (RectTransform* child : root.children)
            WalkElement(*child, full, scale, alpha, blocks, painter);
    }
}

void UiModule::WalkElement(RectTransform& rt, const UiRect& parentRect, float parentScale,
                           float alpha, bool blocks, UiPainter* painter) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return;
    // Must come before the lists are read: the pointers in them hold only for the current stamp.
    rt.element.Refresh(go);
    const UiElementCache& e = rt.element;
    rt.Layout(parentRect, parentScale);
    // Alpha and blocking are by-value parameters, so a change here reaches this element and its
    // descendants but not its siblings. Alphas multiply (0.5 inside 0.5 gives 0.25), and once a
    // group stops blocking, no group below can turn it on again.
    if (const CanvasGroup* group = e.group; group && group->enabled()) {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    for (Graphic* g : e.graphics) {
        if (!g->isActiveAndEnabled()) continue;
        // Only drawing depends on alpha: a fully transparent graphic still enters the hit list if
        // it is a raycast target and its groups block.
        if (painter && alpha > 0.0f) g->Draw(*painter, rt, alpha);
        if (g->raycastTarget && blocks) hits.push_back({g, rt.rect()});
    }
    for (RectTransform* child : e.children)
        WalkElement(*child, rt.rect(), rt.scale(), alpha, blocks, painter);
}

GameObject* UiModule::HitAt(Vector2 p) const {
    // Hits are stored in drawing order, so searching from the back finds the topmost element
    // first.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->rect.Contains(p)) return &it->graphic->gameObject();
    return nullptr;
}

void UiModule::BeginUpdate() {
    // Layout comes first, so the pointer is tested against this update's rects and not those of
    // the last draw.
    Walk(nullptr);
    InputSystem& input = InputSystem::Current();
    // Window coordinates to output pixels (they differ on high-density screens).
    const Vector2 screen = ScreenSize();
    const Vector2 window = input.screenSize;
    Vector2 p = input.mousePosition();
    // With a window 1280 wide and an output 2560 wide, x = 100 becomes 200. A window size of zero
    // skips the scaling and so the division.
    if (window.x > 0 && window.y > 0) p = {p.x * screen.x / window.x, p.y * screen.y / window.y};
    GameObject* over = HitAt(p);
    pointerOverUI = over != nullptr;

    if (input.GetMouseButtonDown(0)) {
        pressed = nullptr;
        if (over) {
            // The whole chain is searched for a down handler before a click handler is considered,
            // so a down handler on a parent wins over a click handler nearer the pointer.
            if (auto* down = HandlerFrom<IPointerDownHandler>(over)) {
                pressed = OwnerOf(dynamic_cast<void*>(down), over);
                down->OnPointerDown();
            } else if (auto* click = HandlerFrom<IPointerClickHandler>(over)) {
                pressed = OwnerOf(dynamic_cast<void*>(click), over);
            }
        }
    }
    // Read after the press is handled, so a press and release in the same update still find their
    // object. It is null if nothing took the press.
    GameObject* pressedObject = pressed.Get();
    if (pressedObject && input.GetMouseButton(0))
        if (auto* drag = HandlerFrom<IDragHandler>(pressedObject)) drag->OnDrag(p.x, p.y);
    if (input.GetMouseButtonUp(0) && pressedObject) {
        pressed = nullptr;
        if (auto* up = HandlerFrom<IPointerUpHandler>(pressedObject)) up->OnPointerUp();
        // A click when the release lands on the element that took the press.
        IPointerClickHandler* releasedOn = over ? HandlerFrom<IPointerClickHandler>(over) : nullptr;
        // Both searches must end at the same handler, so sliding from a button's label to its icon
        // still clicks, while releasing on another button does not.
        if (releasedOn && releasedOn == HandlerFrom<IPointerClickHandler>(pressedObject))
            releasedOn->OnPointerClick();
    }
}

UiModule::UiModule() : previous(current) {
    current = this;
    if (RenderModule* render = RenderModule::Current()) render->AddLayer(this, 100);
}

UiModule::~UiModule() {
    if (RenderModule* render = RenderModule::Current()) render->RemoveLayer(this);
    // Gives the place back to the module that was current before, unless a newer one has taken
    // over.
    if (current == this) current = previous;
}

void UiModule::Draw(RenderContext& context) {
    auto* r = static_cast<SDL_Renderer*>(context.nativeRenderer());
    if (!r) return;
    context.Flush();  // the world's sprites go first
    UiPainter painter(r, static_cast<int>(context.width()), static_cast<int>(context.height()));
    Walk(&painter);
}

}  // namespace parapet
