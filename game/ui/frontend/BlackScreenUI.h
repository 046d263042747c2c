#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class CanvasGroup;
class Image;
class Fields;

// A full-screen panel that fades in and out over everything to cover a switch of screens.
class BlackScreenUI final : public Component {
public:
    static inline BlackScreenUI* instance = nullptr;

    Ref<CanvasGroup> canvas;  // both taken from this object when it starts
    Ref<Image> image;
    // Above 0: kept across loads, the panel fades out over this many seconds from black each
    // time a new scene takes over, so no switch shows a half-built frame.
    float fadeInOnSceneStart = 0.0f;

    void Show(float timer, Color _color);
    void Show(float timer);
    void Hide(float timer);

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
    void OnDestroy() override;
    void Operations(OperationTable& ops) override;

private:
    const void* shownScene = nullptr;
};

}  // namespace parapet
