#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/enemies/Enemy.h"
#include "game/progress/NumberArrow.h"

namespace parapet {

class ArrowProjectile;
class AudioClip;
class CheckTargetHelper;
class Controller2D;
class WeaponEffect;

// The player's archer unit. It reuses the enemy machinery (health, status effects, hit reactions,
// death) and adds a fully automatic shooting loop: while its shooting zone sees a target it picks
// the enemy nearest to it horizontally, searches by simulation for the launch angle whose arc
// passes closest to it, and looses one arrow (or two spread 1.5 degrees apart) with one damage
// and critical roll, then reloads. With its zone empty it walks the way it faces. Damage,
// critical chance and weapon effect come from its upgrade record; the arrow boosts can double
// its arrows and force an effect on them.
//
// What its animator is driven with (the controller must offer these; none is required to exist):
//   float   "speed"        |velocity.x|, every frame
//   bool    "isRunning"    |velocity.x| > walkSpeed, every frame
//   bool    "isStunning"   every frame
//   trigger "shoot"        the frame the arrows leave the bow (the release)
//   bool    "isLoading"    true from 0.1 s after the release until shootRate has passed since it
//                          (nock and draw the next arrow), then false for the last 0.2 s before
//                          the archer may shoot again (hold at full draw)
//   trigger "hit"          a hit that did not kill
//   trigger "stun"         stunned
//   bool    "isDead"       true at death; trigger "die2" as well, every other death (a second
//                          death clip); the clip named "Die" sets how long the body stays
//   bool    "victory"      true when the battle is won (Victory)
//   bool    "isFreezing", "isLighting", "isPoisoning"   the status effects' looks (from Enemy)
// No clip event is needed: the shot leaves from code, with the "shoot" trigger. A clip event
// named "Shoot" would start a shot of its own (a reloading archer ignores it).
//
// Facing: like every body it faces left at rotation 0 and right when turned 180 degrees about y,
// and it shoots only the way it faces (onlyShootTargetInFront). So a rig is drawn facing left,
// and archers on the wall stand turned 180 degrees ("rotation": [0, 180, 0]).
class Player_Archer final : public Enemy {
public:
    Ref<CheckTargetHelper> checkTargetHelper;  // the shooting zone
    NumberArrow numberArrow = NumberArrow::Single;
    float shootRate = 1.0f;
    float force = 20.0f;            // launch speed, units per second
    Vector2 aimOffset{0.1f, 0.1f};  // added to the target's position, not mirrored by facing
    Ref<GameObject> iconIce;
    Ref<GameObject> iconPoison;
    Ref<GameObject> iconDoubleArrow;
    std::shared_ptr<WeaponEffect> weaponEffect;  // replaced by the upgrade record's at start
    int damageMin = 30;                          // included
    int damageMax = 50;                          // excluded
    float stepCheck = 0.1f;                      // trajectory sampling step, in physics steps
    float stepAngle = 1.0f;                      // degrees per search iteration
    float gravityScale = 3.5f;
    bool onlyShootTargetInFront = true;
    Ref<ArrowProjectile> arrow;  // the template
    float criticalRate = 0.1f;
    Ref<Transform> firePostion;
    float soundShootVolume = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundShoot;
    float x1 = 0.0f;  // the last trajectory sample of the search
    float y1 = 0.0f;
    bool isTargetRight = false;
    float lastShoot = 0.0f;
    bool isAvailable = true;  // not reloading
    bool isSocking = false;   // movement and shooting are held
    bool isDead = false;
    Vector3 velocity;
    Vector2 _direction{1.0f, 0.0f};
    Ref<Controller2D> controller;
    float velocityXSmoothing = 0.0f;
    bool isLoading = false;
    Vector2 autoShootPoint;
    Ref<Transform> target;
    // Optional: the rig's shoulder, turned about z at each shot so that the rig's forward (its
    // facing side: local -x, the rig being drawn facing left) points along the launch.
    Ref<Transform> aimPivot;

    // Target choices and launch-angle searches each run at most this many times in one frame,
    // over all archers; the rest wait for the next frame (0: no limit). Archers that see their
    // targets in the same frame (an enemy walking into every zone at once) would otherwise all
    // aim in it, and stay in step, shot after shot.
    static inline int maxAimsPerFrame = 4;
    // Choices and searches run so far in the current frame.
    static int ChoicesThisFrame();
    static int SearchesThisFrame();

    Player_Archer();
    Player_Archer(const Player_Archer& other);
    ~Player_Archer() override;

    void Start() override;
    void Update() override;
    void DetectPlayer(float delayChase) override;
    void Hit(Vector2 force, bool pushBack, bool knockDownRagdoll, bool shock) override;
    void KnockBack(Vector2 force, float stunningTime) override;
    void Die() override;
    void Stun(float time) override;
    void StunManuallyOn() override;
    void StunManuallyOff() override;
    void LateUpdate() override;

    // Starts one aimed shot at `target` if the archer may shoot.
    void Shoot();
    static float Vector2ToAngle(Vector2 v);  // degrees
    static Vector2 AngleToVector2(float degrees);
    void SetForce(float x, float y);
    void Flip();
    void Victory();

    // The launch angle (degrees) for an arrow from `firePoint` to pass closest to `aimPoint`:
    // raised one `stepAngle` at a time from the straight line until the closest approach stops
    // improving; the angle kept is the first one that did not improve. When arrows do not fall
    // (gravity and gravityScale) the straight line is kept. Leaves the last sample in x1, y1.
    float SearchLaunchAngle(Vector2 firePoint, Vector2 aimPoint);

    Routine AutoCheckAndShoot();
    Routine CheckTarget();
    Routine ReloadingCo();
    Routine PushBack(Vector2 force);
    Routine Shock();

    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    // Loop step 4: the candidate nearest horizontally, and the point to aim at for it.
    bool ChooseTarget();
    // Fire step 3-4: one arrow at `angle` from `firePoint`.
    void LooseArrow(Vector2 firePoint, float angle, bool critical, float floorY);
    // Whether a target at `x` is on the side an archer at `fromX` faces.
    static bool MayShootAt(float x, float fromX, bool facingRight);
    // A choice or search may run in this frame (and is counted), or must wait for the next.
    bool TakeChoiceTurn() const;
    bool TakeSearchTurn() const;
    void ShowBadges();
    void TurnAimPivot(float launchAngle);
    int FacingSign() const { return isFacingRight() ? 1 : -1; }

    std::vector<RaycastHit2D> candidates;  // reused by every loop round
    bool warnedStraight = false;
};

}  // namespace parapet
