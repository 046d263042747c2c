/*
 * Turns a press into TouchEvent calls on the objects under it. Update maps the pointer into the
 * world through the main camera and casts a circle of radius 0.01 with no direction or distance,
 * which makes it an overlap test at that spot. The receivers found are gathered and then called in
 * the order of their hits.
 */
#include "game/progress/GetTouchListener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiModule.h"
#include "game/progress/IGetTouchEvent.h"

namespace parapet {

void GetTouchListener::Update() {
    // 1.
    if (!Input::GetMouseButtonDown(0)) return;
    if (UiModule::IsPointerOverUI() || Time::timeScale() == 0.0f) return;
    // 2.
    const Camera* camera = Camera::main();
    // Without a main camera the press has no place in the world and is dropped.
    if (!camera) return;
    const Vector2 screen = Input::mousePosition();
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // 3.
    Physics2D::CircleCastAll({world.x, world.y}, 0.01f, {0.0f, 0.0f}, 0.0f,
                             Physics2D::DefaultRaycastLayers(), hits);
    // 4. Gather first, then call: a receiver may hide colliders that are still in the list.
    touched.clear();
    for (const RaycastHit2D& hit : hits) {
        const Collider2D* collider = hit.collider.Get();
        if (!collider) continue;
        IGetTouchEvent* receiver = collider->gameObject().GetComponent<IGetTouchEvent>();
        if (receiver && std::find(touched.begin(), touched.end(), receiver) == touched.end())
            touched.push_back(receiver);
    }
    // The raw pointers serve this press only; the list is cleared before the next one is gathered.
    for (IGetTouchEvent* receiver : touched) receiver->TouchEvent();
}

}  // namespace parapet
