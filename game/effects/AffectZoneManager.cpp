/*
 * Carries an area power from the button press to the chosen zone. ActiveZone remembers the button
 * and the power and shows the zones; Update then waits for a press that hits one, hides the rest,
 * starts it and lets the button's cooldown begin. The two flags mark the stages: isChecking while
 * choosing, isAffectZoneWorking from the pick until FinishAffect.
 */
#include "game/effects/AffectZoneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiModule.h"
#include "game/effects/AffectZone.h"
#include "game/effects/AffectZoneButton.h"

namespace parapet {

void AffectZoneManager::Awake() {
    Instance = this;
}

void AffectZoneManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AffectZoneManager::Start() {
    ShowZones(false);
}

void AffectZoneManager::ShowZones(bool visible) {
    for (const Ref<AffectZone>& zone : affectZoneList)
        if (AffectZone* z = zone.Get()) z->gameObject().SetActive(visible);
}

void AffectZoneManager::ActiveZone(AffectZoneType _type, AffectZoneButton* _pickedBtn) {
    // A second request during a choice is dropped, so the first button and its power stay the ones
    // in effect.
    if (isChecking) return;
    // With nothing to pick, checking would never end and every power button would stay locked.
    bool anyZone = false;
    // Only empty references are passed over; zones that are merely hidden count, as they normally
    // are at this point.
    for (const Ref<AffectZone>& zone : affectZoneList) anyZone = anyZone || zone;
    if (!anyZone) {
        Log::Error("AffectZoneManager on '", gameObject().name(),
                   "': affectZoneList holds no zone to pick");
        return;
    }
    pickedBtn = _pickedBtn;
    affectType = _type;
    isChecking = true;
    ShowZones(true);
}

void AffectZoneManager::Update() {
    if (!isChecking || !Input::GetMouseButtonDown(0)) return;
    // A press on a screen button over a zone, or any press while paused, picks nothing.
    if (UiModule::IsPointerOverUI() || Time::timeScale() == 0.0f) return;
    AffectZone* picked = ZoneAt(Input::mousePosition());
    // A press that misses leaves the choice open, with the zones still shown.
    if (!picked) return;
    ShowZones(false);
    // ShowZones(false) has just switched off the picked zone along with the others, so it is
    // switched on again before it is told to work.
    picked->gameObject().SetActive(true);
    picked->Active(affectType);
    if (AffectZoneButton* button = pickedBtn.Get()) button->StartCountingDown();
    isChecking = false;
    // Both flags change within this one call, so no button's Update can run between them and find
    // the powers free.
    isAffectZoneWorking = true;
}

AffectZone* AffectZoneManager::ZoneAt(Vector2 screenPoint) {
    // 1.
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    // 2-3. Everything that overlaps the point; an enemy standing in a zone does not hide it.
    Physics2D::CircleCastAll({world.x, world.y}, 0.01f, {0.0f, 0.0f}, 0.0f,
                             Physics2D::DefaultRaycastLayers(), hits);
    // Hits without an AffectZone, such as enemies, are skipped; where zones overlap, the first in
    // the hit list wins.
    for (const RaycastHit2D& hit : hits)
        if (const Collider2D* c = hit.collider.Get())
            if (AffectZone* zone = c->gameObject().GetComponent<AffectZone>()) return zone;
    return nullptr;
}

void AffectZoneManager::Reflect(Fields& f) {
    f("affectZoneList", affectZoneList);
    f("affectType", affectType);
    f("isChecking", isChecking);
    f("isAffectZoneWorking", isAffectZoneWorking);
}

}  // namespace parapet
