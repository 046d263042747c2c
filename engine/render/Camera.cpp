/*
 * Registers enabled cameras with the current RenderModule and converts between world units and
 * screen pixels. The conversions work from the object's position, orthographicSize and ScreenSize
 * afresh on each call, so a moved camera or resized screen needs no update step.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/CoreServices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderModule.h"

namespace parapet {

// registeredWith is left null on purpose: the module doesn't know the copy yet. Copied along, it
// would make the copy's OnEnable return early without registering it.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor) {}

Camera::~Camera() {
    if (registeredWith) registeredWith->RemoveCamera(this);
}

void Camera::Reflect(Fields& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
    if (registeredWith) return;
    // The module is remembered so that removal goes to the one that added this camera, even if
    // another has become current since.
    registeredWith = RenderModule::Current();
    if (registeredWith) registeredWith->AddCamera(this);
}

void Camera::OnDisable() {
    if (registeredWith) registeredWith->RemoveCamera(this);
    registeredWith = nullptr;
}

Camera* Camera::main() {
    RenderModule* module = RenderModule::Current();
    if (!module) return nullptr;
    if (Camera* c = module->MainCamera()) return c;
    // While a scene wakes, a component may ask before the camera's own OnEnable has run.
    static thread_local std::vector<Camera*> found;
    SceneManager& scenes = CoreServices::Current().scenes();
    // The active scene is searched first, so its camera wins over a persistent one.
    for (Scene* s : {&scenes.active(), &scenes.persistent()}) {
        found.clear();
        s->FindObjectsOfType(found, true);
        for (Camera* c : found)
            if (c->enabled() && c->gameObject().activeSelf() &&
                c->gameObject().CompareTag("MainCamera"))
                return c;
    }
    return nullptr;
}

Vector2 Camera::ScreenSize() {
    if (!InputSystem::HasCurrent()) return {1280.0f, 720.0f};
    Vector2 s = InputSystem::Current().screenSize;
    // At least one pixel each way keeps aspect from dividing by zero and PixelsPerUnit above zero,
    // which ScreenToWorldPoint divides by.
    if (s.x < 1.0f) s.x = 1.0f;
    if (s.y < 1.0f) s.y = 1.0f;
    return s;
}

float Camera::aspect() const {
    const Vector2 s = ScreenSize();
    return s.x / s.y;
}

int Camera::pixelWidth() const {
    return static_cast<int>(ScreenSize().x);
}
int Camera::pixelHeight() const {
    return static_cast<int>(ScreenSize().y);
}

float Camera::PixelsPerUnit() const {
    // A zero or negative size is raised to a tiny positive one. With a 720 pixel high screen and
    // size 5 the result is 720 / 10 = 72.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return ScreenSize().y / (2.0f * size);
}

// The camera's position lands on the screen's centre. At 1280 x 720 and size 5, with the camera at
// x = 2, world x = 4 gives (4 - 2) * 72 + 640 = 784.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 s = ScreenSize();
    const Vector3 eye = transform().position();
    const float k = PixelsPerUnit();
    return {(world.x - eye.x) * k + s.x * 0.5f, (world.y - eye.y) * k + s.y * 0.5f,
            world.z - eye.z};
}

// Undoes WorldToScreenPoint, z included: in the same setup, screen x = 784 gives (784 - 640) / 72
// + 2 = 4.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 s = ScreenSize();
    const Vector3 eye = transform().position();
    const float k = PixelsPerUnit();
    return {(screen.x - s.x * 0.5f) / k + eye.x, (screen.y - s.y * 0.5f) / k + eye.y,
            eye.z + screen.z};
}

void Camera::ViewBounds(Vector2& min, Vector2& max) const {
    const Vector3 eye = transform().position();
    const float halfW = HalfWidth(), halfH = orthographicSize;
    min = {eye.x - halfW, eye.y - halfH};
    max = {eye.x + halfW, eye.y + halfH};
}

}  // namespace parapet
