#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class Canvas;
class RectTransform;
class UiModule;

// Lays the battle's screen interface out for the screen it is shown on, inside the screen's safe
// area: the HUD's top row (health, wave bar, counters), the button column and the panels, so that
// nothing overlaps or is cut from 4:3 to 21:9 and in portrait. Sits on the canvas and arranges
// again whenever the canvas's size in design pixels changes.
class BattleLayout final : public Component {
public:
    // Design pixels kept clear at each edge of the screen (a phone's notch, rounded corners).
    float safeLeft = 0.0f;
    float safeRight = 0.0f;
    float safeTop = 0.0f;
    float safeBottom = 0.0f;

    Ref<RectTransform> health;
    Ref<RectTransform> healthFill;  // the area the health bar's fill moves in
    Ref<RectTransform> levelName;
    Ref<RectTransform> wave;
    Ref<RectTransform> waveFill;
    Ref<RectTransform> waveLabel;
    Ref<RectTransform> exp;
    Ref<RectTransform> coins;
    Ref<RectTransform> pauseButton;
    Ref<RectTransform> speedButton;
    Ref<RectTransform> soundButton;
    Ref<RectTransform> musicButton;
    Ref<RectTransform> helpButton;
    // Centred panels, scaled down (never up) until they and everything on them fit.
    std::vector<Ref<RectTransform>> panels;

    // Places everything for a canvas of this size in design pixels.
    void Arrange(Vector2 designSize);
    // The canvas size the current arrangement was made for (0 x 0 before the first).
    Vector2 arrangedFor() const { return arranged; }
    // True when the wave bar shares the top row with the health bar and the counters.
    bool waveInTopRow() const { return oneRow; }
    // True when every button fits in the column; otherwise the last three sit in a bottom row.
    bool buttonsInOneColumn() const { return oneColumn; }

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Vector2 DesignSize() const;
    void FitPanel(RectTransform& panel, Vector2 designSize) const;

    Ref<Canvas> canvas;
    UiModule* ui = nullptr;
    Vector2 arranged;
    bool oneRow = true;
    bool oneColumn = true;
};

}  // namespace parapet
