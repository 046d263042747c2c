/*
 * Times an object's end with a coroutine started on every activation.
 */
#include "game/effects/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"

namespace parapet {

void AutoDestroy::OnEnable() {
    StartCoroutine(DestroyAfterTime());
}

Routine AutoDestroy::DestroyAfterTime() {
    co_await NextFrame();
    co_await WaitForSeconds(destroyAfterTime);
    // Deactivating keeps the object for another OnEnable, which starts a new wait; destroying it
    // ends that cycle.
    if (onlyDisactive)
        gameObject().SetActive(false);
    else
        Object::Destroy(&gameObject());
}

void AutoDestroy::Reflect(Fields& f) {
    f("onlyDisactive", onlyDisactive);
    f("destroyAfterTime", destroyAfterTime);
}

}  // namespace parapet
