#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Keeps the visible world width of the design resolution on every screen: the main camera's
// orthographic size becomes the design half-width over the screen's aspect ratio, so the height
// varies instead. Only with the game settings present; without them the camera keeps its size.
// When the window is resized the same width is kept.
class FixedCamera final : public Component {
public:
    float fixedWidth = 0.0f;        // visible half-width, world units
    float orthographicSize = 3.8f;  // design half-height that goes with the design resolution
    // The least half-height shown, whatever the width (0: none). A scene sets what its ground
    // and wall need, so a very wide screen shows more width instead of cutting them.
    float minimumOrthographicSize = 0.0f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    bool Apply();
    float SizeFor(float aspect) const;

    bool applied = false;
    float appliedAspect = 0.0f;
};

}  // namespace parapet
