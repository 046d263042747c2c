#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace parapet {

class RenderModule;

// An orthographic 2D camera looking down -z from its object's position. `orthographicSize` is
// half the visible height in world units; the visible width follows the screen's aspect ratio.
// The main camera is the enabled one on an object tagged "MainCamera"; the world is drawn
// through it. Screen points are pixels of the game's view, origin bottom-left.
class Camera final : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The camera that draws the world; nullptr when no object tagged "MainCamera" has one.
    static Camera* main();

    // The screen the camera draws on (Screen::width/height).
    static Vector2 ScreenSize();
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Half of the visible width in world units.
    float HalfWidth() const { return orthographicSize * aspect(); }
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    // World point → screen point (z: distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen point → world point on the plane `screen.z` in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The visible world rectangle.
    void ViewBounds(Vector2& min, Vector2& max) const;

private:
    RenderModule* registeredWith = nullptr;
};

}  // namespace parapet
