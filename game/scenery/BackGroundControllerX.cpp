/*
 * Scrolls three background layers at different speeds by shifting their texture offsets, which
 * gives the sense of depth. The distance x comes either from the camera's travel since it was
 * found or from a steady automatic scroll. The timeBase setting decides whether Update or
 * FixedUpdate drives Scroll, so one of them does the work and the other does nothing. Scroll also
 * checks the picture quality, which can take the two far layers out.
 */
#include "game/scenery/BackGroundControllerX.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/QualitySetting.h"

namespace parapet {

namespace {
constexpr EnumName kFollowNames[] = {{"FixedStep", 0}, {"EveryFrame", 1}};
}

std::span<const EnumName> EnumNames(BackGroundControllerX::Follow) {
    return kFollowNames;
}

void BackGroundControllerX::FindCamera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    target = &camera->transform();
    // The camera's position at this moment becomes the zero point, so x starts from 0 wherever the
    // camera stands.
    startPosX = camera->transform().position().x;
}

void BackGroundControllerX::Awake() {
    FindCamera();
    QualitySetting::Apply();  // the battle's effects follow the saved quality too
    FollowQuality();
}

void BackGroundControllerX::FollowQuality() {
    const uint64_t version = PlayerPrefs::Version();
    // The version changes with the saved settings, so the usual call ends here without reading the
    // quality or touching the renderers.
    if (version == settingsSeen) return;
    settingsSeen = version;
    farLayersOut = QualitySetting::IsLow();
    // Forceground is left out on purpose of this list: it stays as it is at low quality.
    for (const Ref<SpriteRenderer>* layer : {&Background, &Midground})
        if (SpriteRenderer* r = layer->Get()) r->SetEnabled(!farLayersOut);
}

void BackGroundControllerX::Update() {
    if (timeBase == Follow::EveryFrame) Scroll(Time::deltaTime());
}

void BackGroundControllerX::FixedUpdate() {
    if (timeBase == Follow::FixedStep) Scroll(Time::fixedDeltaTime());
}

void BackGroundControllerX::Scroll(float stepLength) {
    FollowQuality();
    if (autoScrolling) {
        // Here x accumulates, so the step length must match the callback in use; when following
        // the camera x is computed afresh and the step length plays no part.
        x += stepLength * autoScrollingSpeed;
    } else {
        if (!target) FindCamera();  // the camera came later than this object
        Transform* eye = target.Get();
        if (!eye) return;
        x = eye->position().x - startPosX;
    }
    const struct {
        const Ref<SpriteRenderer>& layer;
        float speed;
    } layers[] = {{Background, speedBG}, {Midground, speedMG}, {Forceground, speedFG}};
    for (const auto& l : layers) {
        SpriteRenderer* r = l.layer.Get();
        if (!r || !r->enabled()) continue;
        // Keeps the fraction so the offset stays small however far the scroll goes: x = 12.5 at
        // speed 0.1 gives 1.25, stored as about 0.25. The sign of x is kept, so moving left gives
        // -0.25. The vertical offset is left as it was.
        r->SetMainTextureOffset({std::fmod(x * l.speed, 1.0f), r->mainTextureOffset.y});
    }
}

void BackGroundControllerX::Reflect(Fields& f) {
    f("autoScrolling", autoScrolling);
    f("autoScrollingSpeed", autoScrollingSpeed);
    f("timeBase", timeBase);
    f("Background", Background);
    f("Midground", Midground);
    f("Forceground", Forceground);
    f("speedBG", speedBG);
    f("speedMG", speedMG);
    f("speedFG", speedFG);
}

}  // namespace parapet
