#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/effects/AffectZoneType.h"

namespace parapet {

class AffectZone;
class AffectZoneButton;

// The battle's area powers: a pressed power button shows every candidate zone, the player's next
// touch on one of them starts it with that power, and while a zone is being picked or works no
// power button can be pressed.
class AffectZoneManager final : public Component {
public:
    static inline AffectZoneManager* Instance = nullptr;

    std::vector<Ref<AffectZone>> affectZoneList;
    AffectZoneType affectType = AffectZoneType::Lighting;
    bool isChecking = false;
    bool isAffectZoneWorking = false;
    Ref<AffectZoneButton> pickedBtn;

    void ActiveZone(AffectZoneType _type, AffectZoneButton* _pickedBtn);
    void FinishAffect() { isAffectZoneWorking = false; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    void ShowZones(bool visible);
    // The zone under a screen point, or nullptr.
    AffectZone* ZoneAt(Vector2 screenPoint);

    std::vector<RaycastHit2D> hits;  // reused by every pick
};

}  // namespace parapet
