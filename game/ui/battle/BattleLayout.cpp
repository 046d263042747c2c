#include "game/ui/battle/BattleLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace parapet {

namespace {

// The design's measures, in design pixels (see tools/make_battle_ui.py).
constexpr float kEdge = 20.0f;       // health bar from the left edge
constexpr float kRightEdge = 24.0f;  // counters and buttons from the right edge
constexpr float kGap = 12.0f;        // between neighbours
constexpr float kHealthWidth = 360.0f;
constexpr float kMinHealthWidth = 200.0f;
constexpr float kHealthFillInset = 62.0f;  // frame width minus the fill area's width
constexpr float kCounterWidth = 160.0f;
constexpr float kCounterHeight = 56.0f;
constexpr float kCounterPitch = 202.0f;  // right edge of one counter to the next
constexpr float kIconOverhang = 24.0f;   // a counter's icon sticks out on its left
constexpr float kWaveWidth = 300.0f;
constexpr float kMinWaveWidth = 160.0f;
constexpr float kWaveFillInset = 48.0f;
constexpr float kWaveEnds = 12.0f;  // the skull sticks out of the wave bar's frame
constexpr float kLevelWidth = 260.0f;
constexpr float kNarrowLevelWidth = 200.0f;
constexpr float kButton = 96.0f;
constexpr float kButtonPitch = 106.0f;
constexpr float kColumnTop = 86.0f;

void Place(RectTransform* rt, Vector2 anchor, Vector2 pivot, Vector2 position) {
    if (!rt) return;
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->SetAnchoredPosition(position);
}

void SetWidth(RectTransform* rt, float width) {
    if (rt) rt->sizeDelta.x = width;
}

struct Box {
    Vector2 min;
    Vector2 max;
};

// Where rt and everything under it lie, laid out from the data alone (inactive parts included:
// a panel shows some of them later), in the units of the parent box given.
Box Extent(const RectTransform& rt, const Box& parent) {
    const Vector2 span = parent.max - parent.min;
    const Vector2 amin = parent.min + Vector2(span.x * rt.anchorMin.x, span.y * rt.anchorMin.y);
    const Vector2 amax = parent.min + Vector2(span.x * rt.anchorMax.x, span.y * rt.anchorMax.y);
    const Vector2 anchorSpan = amax - amin;
    const Vector2 pivotPoint = amin +
                               Vector2(anchorSpan.x * rt.pivot.x, anchorSpan.y * rt.pivot.y) +
                               rt.anchoredPosition();
    const Vector2 size = anchorSpan + rt.sizeDelta;
    Box own{pivotPoint - Vector2(size.x * rt.pivot.x, size.y * rt.pivot.y), {}};
    own.max = own.min + size;
    Box all = own;
    const Transform& t = rt.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const auto* child = t.GetChild(i)->gameObject().GetComponent<RectTransform>();
        if (!child) continue;
        const Box inner = Extent(*child, own);
        all.min = {std::min(all.min.x, inner.min.x), std::min(all.min.y, inner.min.y)};
        all.max = {std::max(all.max.x, inner.max.x), std::max(all.max.y, inner.max.y)};
    }
    return all;
}

}  // namespace

void BattleLayout::Start() {
    canvas = GetComponent<Canvas>();
    ui = Engine::Current().GetModule<UiModule>();
    Arrange(DesignSize());
}

void BattleLayout::Update() {
    // Windows are resized and phones turned: arrange again only when the size changes.
    const Vector2 size = DesignSize();
    if (size != arranged) Arrange(size);
}

Vector2 BattleLayout::DesignSize() const {
    const Vector2 screen = ui ? ui->ScreenSize() : Engine::Current().input().screenSize;
    const Canvas* c = canvas.Get();
    const float scale = c ? c->ScaleFor(screen) : 1.0f;
    return scale > 0.0f ? screen / scale : screen;
}

void BattleLayout::Arrange(Vector2 designSize) {
    arranged = designSize;
    const float width = designSize.x;
    const float height = designSize.y;
    const float left = safeLeft;
    const float right = width - safeRight;
    const float top = safeTop;
    const Vector2 topLeft{0, 1}, topRight{1, 1}, topCentre{0.5f, 1}, bottomRight{1, 0};

    // Counters at the top right; on a very narrow screen the experience goes under the coins.
    const float coinsLeft = right - kRightEdge - kCounterWidth - kIconOverhang;
    const bool stacked = coinsLeft - kCounterPitch - kGap - kEdge - kMinHealthWidth < left;
    Place(coins.Get(), topRight, topRight, {-(safeRight + kRightEdge), -(top + 14)});
    float countersLeft = right - kRightEdge - kCounterPitch - kCounterWidth - kIconOverhang;
    float countersBottom = top + 14 + kCounterHeight;
    if (stacked) {
        Place(exp.Get(), topRight, topRight,
              {-(safeRight + kRightEdge), -(top + 14 + kCounterHeight + 8)});
        countersLeft = coinsLeft;
        countersBottom += kCounterHeight + 8;
    } else {
        Place(exp.Get(), topRight, topRight,
              {-(safeRight + kRightEdge + kCounterPitch), -(top + 14)});
    }

    // Health at the top left, as wide as the row leaves it.
    const float healthWidth =
        std::clamp(countersLeft - kGap - (left + kEdge), kMinHealthWidth, kHealthWidth);
    Place(health.Get(), topLeft, topLeft, {left + kEdge, -(top + 16)});
    SetWidth(health.Get(), healthWidth);
    SetWidth(healthFill.Get(), healthWidth - kHealthFillInset);

    // The wave bar between them when there is room, else in a second row beside the level.
    const float centre = left + (right - left) * 0.5f;
    const float waveHalf = kWaveWidth * 0.5f + kWaveEnds;
    oneRow = centre - waveHalf >= left + kEdge + healthWidth + kGap &&
             centre + waveHalf <= countersLeft - kGap;
    float columnTop = std::max(top + kColumnTop, countersBottom + kGap);
    if (oneRow) {
        Place(levelName.Get(), topLeft, topLeft, {left + 26, -(top + 66)});
        SetWidth(levelName.Get(), kLevelWidth);
        Place(wave.Get(), topCentre, topCentre, {centre - width * 0.5f, -(top + 20)});
        SetWidth(wave.Get(), kWaveWidth);
        SetWidth(waveFill.Get(), kWaveWidth - kWaveFillInset);
        Place(waveLabel.Get(), topCentre, topCentre, {centre - width * 0.5f, -(top + 54)});
    } else {
        Place(levelName.Get(), topLeft, topLeft, {left + 26, -(top + 66)});
        SetWidth(levelName.Get(), kNarrowLevelWidth);
        const float rowTop = std::max(top + 80, stacked ? top + 66 : countersBottom + 10);
        const float from = left + 26 + kNarrowLevelWidth + kGap + kWaveEnds;
        const float to = (stacked ? countersLeft - kGap : right - kRightEdge) - kWaveEnds;
        const float waveWidth = std::clamp(to - from, kMinWaveWidth, kWaveWidth);
        const float middle = from + (to - from) * 0.5f;
        Place(wave.Get(), topCentre, topCentre, {middle - width * 0.5f, -rowTop});
        SetWidth(wave.Get(), waveWidth);
        SetWidth(waveFill.Get(), waveWidth - kWaveFillInset);
        Place(waveLabel.Get(), topCentre, topCentre, {middle - width * 0.5f, -(rowTop + 34)});
        // The column starts under the wave label, so the speed hint above its button is clear.
        columnTop = std::max(columnTop, rowTop + 34 + 30 + kGap);
    }

    // The buttons down the right edge; on a short screen the last three go along the bottom.
    oneColumn = columnTop + 4 * kButtonPitch + kButton + kGap + safeBottom <= height;
    const float x = -(safeRight + kRightEdge);
    Place(pauseButton.Get(), topRight, topRight, {x, -columnTop});
    Place(speedButton.Get(), topRight, topRight, {x, -(columnTop + kButtonPitch)});
    RectTransform* rest[] = {soundButton.Get(), musicButton.Get(), helpButton.Get()};
    for (int i = 0; i < 3; ++i) {
        if (oneColumn) {
            Place(rest[i], topRight, topRight, {x, -(columnTop + (i + 2) * kButtonPitch)});
        } else {
            Place(rest[i], bottomRight, bottomRight,
                  {x - (2 - i) * kButtonPitch, safeBottom + kGap + 4});
        }
    }

    for (const Ref<RectTransform>& panel : panels)
        if (RectTransform* p = panel.Get()) FitPanel(*p, designSize);
}

void BattleLayout::FitPanel(RectTransform& panel, Vector2 designSize) const {
    // The panel's parent covers the canvas.
    const Box screen{{0, 0}, designSize};
    const Box extent = Extent(panel, screen);
    const Box own = [&] {
        const Vector2 span = designSize;
        const Vector2 amin{span.x * panel.anchorMin.x, span.y * panel.anchorMin.y};
        const Vector2 amax{span.x * panel.anchorMax.x, span.y * panel.anchorMax.y};
        const Vector2 p =
            amin + Vector2((amax - amin).x * panel.pivot.x, (amax - amin).y * panel.pivot.y) +
            panel.anchoredPosition();
        return Box{p, p};
    }();
    const Vector2 pivot = own.min;  // the point the panel scales around
    const Box safe{{safeLeft + kGap, safeBottom + kGap},
                   {designSize.x - safeRight - kGap, designSize.y - safeTop - kGap}};
    float scale = 1.0f;
    const auto limit = [&](float reach, float room) {
        if (reach > 0.0f) scale = std::min(scale, std::max(room, 0.0f) / reach);
    };
    limit(extent.max.x - pivot.x, safe.max.x - pivot.x);
    limit(pivot.x - extent.min.x, pivot.x - safe.min.x);
    limit(extent.max.y - pivot.y, safe.max.y - pivot.y);
    limit(pivot.y - extent.min.y, pivot.y - safe.min.y);
    panel.transform().SetLocalScale({scale, scale, 1.0f});
}

void BattleLayout::Reflect(Fields& f) {
    f("safeLeft", safeLeft);
    f("safeRight", safeRight);
    f("safeTop", safeTop);
    f("safeBottom", safeBottom);
    f("health", health);
    f("healthFill", healthFill);
    f("levelName", levelName);
    f("wave", wave);
    f("waveFill", waveFill);
    f("waveLabel", waveLabel);
    f("exp", exp);
    f("coins", coins);
    f("pauseButton", pauseButton);
    f("speedButton", speedButton);
    f("soundButton", soundButton);
    f("musicButton", musicButton);
    f("helpButton", helpButton);
    f("panels", panels);
}

}  // namespace parapet
