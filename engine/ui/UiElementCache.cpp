/*
 * Looks up an object's UI components and child rects again only when a shared stamp has moved
 * since the last look; otherwise the earlier pointers serve. Callers refresh before they read the
 * lists.
 */
#include "engine/ui/UiElementCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace parapet {

namespace {
const bool restartsWithTheRun = RunState::OnReset(&UiElementCache::ResetRun);
}

unsigned long long UiElementCache::Stamp() {
    return Transform::StructureStamp() + changes;  // both only grow
}

bool UiElementCache::Refresh(const GameObject& go) {
    const unsigned long long now = Stamp();
    // A fresh or assigned-to cache holds ~0ull, which no real count reaches, so its first call
    // looks.
    if (now == stamp) return false;
    stamp = now;
    rect = go.GetComponent<RectTransform>();
    group = go.GetComponent<CanvasGroup>();
    graphics.clear();  // keeps its room: a refresh allocates only when the UI grew
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics.push_back(g);
    children.clear();
    const Transform& t = go.transform();
    // A child without a RectTransform is left out, so a walk over children never reaches what lies
    // beneath it.
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* child = t.GetChild(i)->gameObject().GetComponent<RectTransform>())
            children.push_back(child);
    return true;
}

}  // namespace parapet
