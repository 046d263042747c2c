/*
 * Runs an archer that walks until something enters its shooting zone, then stands and looses
 * arrows on ballistic arcs. AutoCheckAndShoot waits on the zone, has ChooseTarget set the aim
 * point and calls Shoot, which starts the CheckTarget routine; that one searches the launch angle,
 * looses one or two arrows and starts ReloadingCo. Target choices and angle searches are counted
 * per frame across archers, so a crowded frame pushes work into later ones. LateUpdate does the
 * walking and meets the shooting side in isLoading, which holds the archer still during a reload.
 */
#include "game/archer/Player_Archer.h"

#include <cmath>
#include <limits>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/routine/Routine.h"
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/AnimationHelper.h"
#include "game/effects/BoostItemUI.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

namespace {

constexpr float kCandidateRadius = 100.0f;
constexpr float kAimRayLength = 100.0f;
// The horizontal distance the first candidate has to beat in ChooseTarget.
constexpr float kNoCandidateYet = 99999.0f;
// Starts the angle search so high that the straight aim counts as an improvement and at least one
// raised angle is tried.
constexpr float kFirstComparison = 2147483648.0f;  // 2^31
constexpr float kDoubleSpread = 1.5f;              // degrees either side
constexpr float kAfterShot = 0.2f;
constexpr float kGroundSmoothing = 0.1f;
constexpr float kAirSmoothing = 0.2f;
constexpr float kStayAfterDeath = 2.0f;
// Bounds that only odd settings reach (a tiny step, a launch that hangs in the air): the search
// stays inside one frame whatever the editor holds.
constexpr int kMaxSamplesPerArc = 1 << 16;
constexpr float kMaxSearchTurn = 180.0f;  // degrees raised from the straight line
constexpr size_t kCandidatesReserved = 256;

Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}

bool BattlePlaying() {
    return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

bool SameDirection(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    // Compared squared, which spares the root: the two count as equal when less than 1e-5 apart.
    return d.x * d.x + d.y * d.y < 1e-10f;
}

// The arrow boosts running now (none without a boost panel).
NumberArrow BoostArrows() {
    return BoostItemUI::Instance ? BoostItemUI::Instance->currentNumberOfArrows
                                 : NumberArrow::Single;
}

WEAPON_EFFECT BoostEffect() {
    return BoostItemUI::Instance ? BoostItemUI::Instance->currentEffect : WEAPON_EFFECT::NONE;
}

// How many of one kind of aiming work ran in the current frame. The count belongs to the archer
// that opened it: frame numbers start again with every engine (each test has its own), and a
// count whose archer is gone is not this engine's.
struct FrameShare {
    int frame = -1;
    int used = 0;
    Ref<Component> opener;

    bool Current() const { return frame == Time::frameCount() && opener; }
    int Used() const { return Current() ? used : 0; }
    // Grants one piece of work in this frame, or refuses it. The first caller of a new frame
    // resets the count and becomes its opener. With a limit of 2 the third caller gets false and
    // the count stays at 2; a limit of 0 or less grants every request but still counts it.
    bool Take(int limit, const Component* who) {
        if (!Current()) {
            frame = Time::frameCount();
            used = 0;
            opener = who;
        }
        if (limit > 0 && used >= limit) return false;
        ++used;
        return true;
    }
};
// Choices and searches are counted apart, so an archer that picks a target does not use up the
// frame's room for an angle search.
FrameShare choices;
FrameShare searches;

}  // namespace

int Player_Archer::ChoicesThisFrame() {
    return choices.Used();
}

int Player_Archer::SearchesThisFrame() {
    return searches.Used();
}

bool Player_Archer::TakeChoiceTurn() const {
    return choices.Take(maxAimsPerFrame, this);
}

bool Player_Archer::TakeSearchTurn() const {
    return searches.Take(maxAimsPerFrame, this);
}

// The record has to exist from construction on, because Reflect dereferences weaponEffect.
Player_Archer::Player_Archer() : weaponEffect(std::make_shared<WeaponEffect>()) {}

// A copy has a record of its own, as a separately placed archer would; the shared record comes
// from the upgrade data at start.
Player_Archer::Player_Archer(const Player_Archer& other)
    : Enemy(other),
      checkTargetHelper(other.checkTargetHelper),
      numberArrow(other.numberArrow),
      shootRate(other.shootRate),
      force(other.force),
      aimOffset(other.aimOffset),
      iconIce(other.iconIce),
      iconPoison(other.iconPoison),
      iconDoubleArrow(other.iconDoubleArrow),
      weaponEffect(std::make_shared<WeaponEffect>(other.weaponEffect ? *other.weaponEffect
                                                                     : WeaponEffect())),
      damageMin(other.damageMin),
      damageMax(other.damageMax),
      stepCheck(other.stepCheck),
      stepAngle(other.stepAngle),
      gravityScale(other.gravityScale),
      onlyShootTargetInFront(other.onlyShootTargetInFront),
      arrow(other.arrow),
      criticalRate(other.criticalRate),
      firePostion(other.firePostion),
      soundShootVolume(other.soundShootVolume),
      soundShoot(other.soundShoot),
      aimPivot(other.aimPivot) {}

Player_Archer::~Player_Archer() = default;

// ---- start and the per-frame steps ------------------------------------------------------------

void Player_Archer::Start() {
    // 1.
    Enemy::Start();
    // 2.
    controller = GetComponent<Controller2D>();
    // 3.
    _direction = isFacingRight() ? Vector2{1.0f, 0.0f} : Vector2{-1.0f, 0.0f};
    // Turns the archer only when its walking order contradicts the way it was placed; any other
    // start behaviour keeps the placed facing.
    if ((SameDirection(_direction, {1.0f, 0.0f}) && startBehavior == STARTBEHAVIOR::WALK_LEFT) ||
        (SameDirection(_direction, {-1.0f, 0.0f}) && startBehavior == STARTBEHAVIOR::WALK_RIGHT))
        Flip();
    // 4.
    isPlaying = true;
    isSocking = false;
    if (Controller2D* c = controller.Get()) c->collisions.faceDir = 1;
    // Scene data an archer cannot shoot without: said once, here.
    if (!checkTargetHelper)
        Log::Error("Player_Archer ", gameObject().name(),
                   ": no checkTargetHelper (shooting zone); it never shoots");
    if (!arrow)
        Log::Error("Player_Archer ", gameObject().name(), ": no arrow template; it shoots nothing");
    // 6. Room for a crowded field (every enemy already there), so the target choice's query
    // does not grow it mid-battle.
    candidates.reserve(kCandidatesReserved);
    if (const GameManager* manager = GameManager::Instance)
        Physics2D::ReserveResults(candidates, manager->layerEnemy);
    // The routine waits a frame before it looks for a target, so the upgrade values read below are
    // in place before the first shot.
    StartCoroutine(AutoCheckAndShoot());
    // 7.
    if (const UpgradedCharacterParameter* upgrade = upgradedCharacterID.Get()) {
        weaponEffect = upgrade->weaponEffect;
        // The bonus moves both ends of the range and replaces the damage from scene data. A record
        // of 10 to 20 with a bonus of 5 gives 15 to 25, of which an arrow draws 15 to 24.
        const int bonus = upgrade->UpgradeRangeDamage();
        damageMin = weaponEffect->normalDamageMin + bonus;
        damageMax = weaponEffect->normalDamageMax + bonus;
        // Percent to fraction: 25 becomes 0.25, which CheckTarget compares with one random value
        // per shot.
        criticalRate = upgrade->UpgradeCriticalDamage() / 100.0f;
    }
    // 5. The badges show what the arrows carry: the effect after the upgrade record's.
    ShowBadges();
}

// Without a record both effect badges go dark. The double badge follows the archer's own
// numberArrow, so a running boost does not light it.
void Player_Archer::ShowBadges() {
    const WEAPON_EFFECT effect = weaponEffect ? weaponEffect->effectType : WEAPON_EFFECT::NONE;
    if (GameObject* ice = iconIce.Get()) ice->SetActive(effect == WEAPON_EFFECT::FREEZE);
    if (GameObject* poison = iconPoison.Get()) poison->SetActive(effect == WEAPON_EFFECT::POISON);
    if (GameObject* two = iconDoubleArrow.Get()) two->SetActive(numberArrow == NumberArrow::Double);
}

void Player_Archer::Update() {
    // 1.
    Enemy::Update();
    // 2.
    const float speed = std::fabs(velocity.x);
    AnimSetFloat(speedParameter, speed);
    AnimSetBool(runningParameter, speed > walkSpeed);
    AnimSetBool(stunningParameter, isStunning);
    // 3.
    if (enemyState == ENEMYSTATE::WALK) {
        // This zone, checkTarget, leads to detection; checkTargetHelper is a separate one that
        // decides on standing still and shooting.
        if (CheckTargetHelper* zone = checkTarget.Get(); zone && zone->CheckTarget(FacingSign()))
            DetectPlayer(delayChasePlayerWhenDetect);
    } else {
        // LateUpdate smooths from the current velocity, so outside the walk state it starts from 0
        // here instead of from leftover walking speed.
        velocity.x = 0.0f;
    }
}

void Player_Archer::DetectPlayer(float delayChase) {
    Enemy::DetectPlayer(delayChase);
}

// Builds this frame's velocity and hands it to Controller2D. The wall test comes before Move and
// so reads the contacts left from earlier, while the floor and ceiling test reads them after Move.
// Clearing velocity.y on contact keeps gravity from piling up while the archer stands on the
// ground.
void Player_Archer::LateUpdate() {
    // 1.
    if (!BattlePlaying()) return;
    Controller2D* c = controller.Get();
    // 2.
    CheckTargetHelper* zone = checkTargetHelper.Get();
    // Each of these halts the archer outright: velocity is zeroed, gravity included, and Move is
    // not called. The zone comes last because it costs physics queries, which are skipped when a
    // flag has already settled the matter.
    if (!isPlaying || isSocking || enemyEffect == ENEMYEFFECT::SHOKING || isLoading || !c ||
        (zone && zone->CheckTarget(FacingSign()))) {
        velocity = Vector3();
        return;
    }
    // 3.
    const bool holds = enemyState != ENEMYSTATE::WALK || enemyEffect == ENEMYEFFECT::FREEZE ||
                       isStopping || isStunning;
    // A held archer differs from a halted one above: its speed is smoothed toward 0, and gravity
    // and Move go on.
    const float targetSpeed = holds ? 0.0f : _direction.x * moveSpeed;
    // 4.
    const float dt = Time::deltaTime();
    velocity.x =
        SmartEnemyGrounded::Smooth(velocity.x, targetSpeed, velocityXSmoothing,
                                   c->collisions.below ? kGroundSmoothing : kAirSmoothing, dt);
    // 5.
    velocity.y -= gravity * dt;
    // 6.
    if ((_direction.x > 0.0f && c->collisions.right) || (_direction.x < 0.0f && c->collisions.left))
        velocity.x = 0.0f;
    // 7.
    c->Move(velocity * (dt * multipleSpeed), false, isFacingRight(), true);
    // 8.
    if (c->collisions.above || c->collisions.below) velocity.y = 0.0f;
}

// ---- shooting ---------------------------------------------------------------------------------

Routine Player_Archer::AutoCheckAndShoot() {
    for (;;) {
        // 1.
        target = nullptr;
        // This wait also keeps the loop from spinning inside one frame when ChooseTarget finds
        // nothing and the round starts over.
        co_await NextFrame();
        // 2.
        for (;;) {
            CheckTargetHelper* zone = checkTargetHelper.Get();
            // An archer without a shooting zone stays in this wait, looking again each frame.
            if (zone && zone->CheckTarget(FacingSign())) break;
            co_await NextFrame();
        }
        // 3-4. The frame's share of choices taken, this one waits.
        while (!TakeChoiceTurn()) co_await NextFrame();
        // The turn is spent even if no target is found; the next round has to take another.
        if (!ChooseTarget()) continue;
        // 5.
        Shoot();
        // Shoot itself turns down a round that comes during a reload, so this loop needs no check
        // of isAvailable.
        co_await WaitForSeconds(kAfterShot);
    }
}

// Tells whether x lies on the side faced. Equal positions count as left: from 3 and facing right,
// 4 passes while 3 and 2 fail; facing left, 3 and 2 pass.
bool Player_Archer::MayShootAt(float x, float fromX, bool facingRight) {
    const bool right = x > fromX;
    return !(right && !facingRight) && !(facingRight && !right);
}

// Picks the nearest enemy that can take damage and sets target and autoShootPoint. The result is
// read from target, so the caller must have cleared it first, as AutoCheckAndShoot does; a
// leftover target would count as found.
bool Player_Archer::ChooseTarget() {
    const GameManager* manager = GameManager::Instance;
    if (!manager) return false;
    const Vector2 me = Flat(transform().position());
    // 3.
    Physics2D::CircleCastAll(me, kCandidateRadius, Vector2(), 0.0f, manager->layerEnemy,
                             candidates);
    if (candidates.empty()) return false;
    // 4.
    float best = kNoCandidateYet;
    const bool facingRight = isFacingRight();
    for (const RaycastHit2D& hit : candidates) {
        const Collider2D* collider = hit.collider.Get();
        if (!collider) continue;
        GameObject& candidate = collider->gameObject();
        const Vector2 at = Flat(candidate.transform().position());
        // An archer that only shoots ahead chooses among what is ahead: the nearest enemy behind
        // it would hold every shot for as long as it lived.
        if (onlyShootTargetInFront && !MayShootAt(at.x, me.x, facingRight)) continue;
        // Distance is measured along x alone: from the origin, an enemy at (3, 8) is chosen over
        // one at (4, 0). Of two equally near, the first in the list stays.
        const float d = std::fabs(at.x - me.x);
        // Nearer first, then whether it can be hurt: the same choice, with the component
        // lookup only for the few that would be chosen.
        if (d < best && candidate.GetComponent<ICanTakeDamage>()) {
            target = &candidate.transform();
            // Whatever enemy stands first on the line toward it is what the arrow meets.
            const RaycastHit2D first =
                Physics2D::Raycast(me, hit.point - me, kAimRayLength, manager->layerEnemy);
            const Transform* blocker = first.transform();
            // The aim can thus rest on another enemy than target. When the ray meets nothing, the
            // candidate's own position serves.
            autoShootPoint = blocker ? Flat(blocker->position()) : at;
            best = d;
        }
    }
    return static_cast<bool>(target);
}

// Starts a shot if one is allowed now, and otherwise does nothing. The side of the aim point is
// stored in isTargetRight, which later tells SearchLaunchAngle which way is up.
void Player_Archer::Shoot() {
    // 1.
    if (!isAvailable || !target || !BattlePlaying()) return;
    // 2.
    isTargetRight = autoShootPoint.x > transform().position().x;
    // 3.
    if (onlyShootTargetInFront) {
        // ChooseTarget filtered by the candidate's position, but the aim point may be that of an
        // enemy in between, so the side is tested again here.
        if (isTargetRight && !isFacingRight()) return;
        if (isFacingRight() && !isTargetRight) return;
    }
    // 4.
    StartCoroutine(CheckTarget());
}

// Angle from the positive x axis in degrees, between -180 and 180: (0, 1) gives 90 and (-1, 0)
// gives 180.
float Player_Archer::Vector2ToAngle(Vector2 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

Vector2 Player_Archer::AngleToVector2(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    // A vector of length 1, which callers multiply by force to get a launch velocity.
    return {std::cos(r), std::sin(r)};
}

float Player_Archer::SearchLaunchAngle(Vector2 firePoint, Vector2 aimPoint) {
    const Vector2 F = firePoint;
    const Vector2 A = aimPoint;
    // 2.
    const float straight = Vector2ToAngle(A - F);
    float angle = straight;
    x1 = F.x;
    y1 = F.y;
    // LooseArrow gives the arrow the same gravityScale, so the arc computed here matches the
    // flight; change both together.
    const float g = Physics2D::gravity.y * gravityScale;
    // Arrows that do not fall fly straight: the straight line is the aim, and an arc that never
    // comes down would never end the search.
    if (!(g < 0.0f) || !(stepCheck > 0.0f)) {
        // The search runs for each shot, so the flag keeps this to one warning per archer.
        if (!warnedStraight) {
            warnedStraight = true;
            Log::Warning("Player_Archer ", gameObject().name(), ": arrows do not fall (gravity ",
                         Physics2D::gravity.y, ", gravityScale ", gravityScale, ", stepCheck ",
                         stepCheck, "); it shoots straight at the aim point");
        }
        return angle;
    }
    const float h = Time::fixedDeltaTime();
    // 3.
    float previousBest = kFirstComparison;
    for (;;) {
        // 4. The arc of this angle, sampled every stepCheck physics steps until it comes down.
        const Vector2 v = AngleToVector2(angle) * force;
        // Distances are compared squared, and one root is taken per arc after the loop.
        float closestSq = std::numeric_limits<float>::infinity();
        float previousY = 0.0f;
        for (int i = 0; i < kMaxSamplesPerArc; ++i) {
            // k counts physics steps: with stepCheck 2 and a step of 0.02 s the samples lie at 0,
            // 0.04 and 0.08 s.
            const float k = stepCheck * static_cast<float>(i);
            x1 = F.x + v.x * h * k;
            // Height after h * k seconds of free flight. With v.y 5, g -10 and 0.1 s, the rise of
            // 0.5 less a drop of 0.05 puts the arrow 0.45 above the fire point.
            y1 = F.y + v.y * h * k + 0.5f * g * h * h * k * k;
            const float dx = x1 - A.x;
            const float dy = y1 - A.y;
            const float dSq = dx * dx + dy * dy;
            if (dSq < closestSq) closestSq = dSq;
            // The arc must be falling as well as below the aim point, or a shot at something
            // higher would be cut off while still climbing. The test follows the distance update,
            // so the sample that ends the arc still counts.
            if (i > 0 && y1 < previousY && y1 < A.y) break;
            previousY = y1;
        }
        // If no sample gave a usable distance this stays infinite, and the comparison below ends
        // the search.
        const float closest = std::sqrt(closestSq);
        // 5-6.
        if (!(closest < previousBest)) break;
        // A stepAngle of 0 does not get this far twice: the second round repeats the same arc,
        // gains nothing and stops above.
        if (std::fabs(angle - straight) > kMaxSearchTurn) break;
        previousBest = closest;
        // Raising a launch to the left means a smaller angle: from 180, a step of 1 gives 179,
        // which points slightly up.
        angle += isTargetRight ? stepAngle : -stepAngle;
    }
    return angle;
}

// Carries out one shot over several frames. It works from autoShootPoint rather than target,
// because AutoCheckAndShoot may clear target while this routine is still waiting.
Routine Player_Archer::CheckTarget() {
    // 1.
    co_await NextFrame();
    // The frame's share of searches taken, this one waits (the shot leaves that much later).
    while (!TakeSearchTurn()) co_await NextFrame();
    // 2.
    const Transform* muzzle = firePostion.Get();
    // Read before the pivot turns and used again after the wait, so the arrow starts from the very
    // point the angle was searched for, even if the turn moves the muzzle.
    const Vector2 F = Flat(muzzle ? muzzle->position() : transform().position());
    const Vector2 A = autoShootPoint + aimOffset;
    const float angle = SearchLaunchAngle(F, A);
    TurnAimPivot(angle);
    co_await NextFrame();
    // 3.1
    AnimSetTrigger("shoot");
    // 3.2 One roll for every arrow of the shot.
    const bool critical = Random::value() < criticalRate;
    // 3.3-3.4
    if (BoostArrows() == NumberArrow::Double || numberArrow == NumberArrow::Double) {
        // Boost and own double arrow do not add up: either gives two arrows. An angle of 40 sends
        // them at 41.5 and 38.5, each drawing its own damage. The aim height goes along as the
        // floor below which a falling arrow lands.
        LooseArrow(F, angle + kDoubleSpread, critical, A.y);
        LooseArrow(F, angle - kDoubleSpread, critical, A.y);
    } else {
        LooseArrow(F, angle, critical, A.y);
    }
    // 3.5
    if (!soundShoot.empty())
        SoundManager::PlaySfx(
            soundShoot[static_cast<size_t>(Random::Range(0, static_cast<int>(soundShoot.size())))],
            soundShootVolume);
    // 3.6
    StartCoroutine(ReloadingCo());
}

// Turns the bow to the launch angle so that both facings give the same pose: 30 degrees facing
// right and 150 facing left both become -30.
void Player_Archer::TurnAimPivot(float launchAngle) {
    Transform* pivot = aimPivot.Get();
    if (!pivot) return;
    // Local -x along the launch: a body turned to face right mirrors its local x.
    float turn = isFacingRight() ? -launchAngle : launchAngle - 180.0f;
    // Brings the turn into -180 up to but not including 180: facing left, a launch of -170 gives
    // -350, which becomes 10.
    turn = Mathf::Repeat(turn + 180.0f, 360.0f) - 180.0f;
    const Vector3 e = pivot->localEulerAngles();
    pivot->SetLocalEulerAngles({e.x, e.y, turn});
}

// Looses one arrow. Without a template or a free copy nothing flies, yet the caller still plays
// its sound and starts the reload. The arrow receives the archer's effect record by shared
// pointer, and the boost's effect as it stands at this moment.
void Player_Archer::LooseArrow(Vector2 firePoint, float angle, bool critical, float floorY) {
    const ArrowProjectile* shape = arrow.Get();
    if (!shape) return;
    ArrowProjectile* shot = ArrowProjectile::Take(*shape, {firePoint.x, firePoint.y, 0.0f});
    if (!shot) return;
    shot->Init(damageMin, damageMax, AngleToVector2(angle) * force, gravityScale, critical,
               weaponEffect, BoostEffect(), floorY);
}

// Blocks shooting and walking until the reload is over. With a shootRate of 1, the loading
// animation runs from about 0.1 to 1 s after the shot, and the archer is ready at about 1.2 s. The
// closing wait is added on top of shootRate, so the real interval is longer than the setting.
Routine Player_Archer::ReloadingCo() {
    // 1.
    isAvailable = false;
    lastShoot = Time::time();
    isLoading = true;
    // 2.
    co_await WaitForSeconds(0.1f);
    AnimSetBool("isLoading", true);
    // 3.
    while (Time::time() < lastShoot + shootRate) co_await NextFrame();
    // 4.
    AnimSetBool("isLoading", false);
    co_await WaitForSeconds(0.2f);
    // 5.
    isAvailable = true;
    isLoading = false;
}

// ---- movement helpers -------------------------------------------------------------------------

void Player_Archer::SetForce(float x, float y) {
    // Replaces the velocity instead of adding to it, so earlier motion is lost.
    velocity = Vector3{x, y, 0.0f};
}

void Player_Archer::Flip() {
    // Direction and body turn have to change together: LateUpdate walks along _direction, while
    // the zones and the aim go by the facing.
    _direction = Vector2{-_direction.x, -_direction.y};
    const Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, isFacingRight() ? 0.0f : 180.0f, e.z});
}

void Player_Archer::Victory() {
    AnimSetBool("victory", true);
}

// ---- hits, stun and death ---------------------------------------------------------------------

void Player_Archer::Hit(Vector2 force_, bool pushBack, bool knockDownRagdoll, bool shock) {
    // Hits on a stunned archer are dropped whole, before the base class sees them.
    if (!isPlaying || isStunning) return;
    Enemy::Hit(force_, pushBack, knockDownRagdoll, shock);
    if (!isDead) AnimSetTrigger("hit");
    if (knockDownRagdoll) return;
    // A push wins when both flags are set, and a knock-down, returned on above, wins over either.
    if (pushBack)
        StartCoroutine(PushBack(force_));
    else if (shock)
        StartCoroutine(Shock());
}

Routine Player_Archer::PushBack(Vector2 force_) {
    // The push lasts only until LateUpdate smooths it away, or zeroes it if the archer is halted.
    SetForce(force_.x, force_.y);
    if (isDead) Die();
    co_return;
}

Routine Player_Archer::Shock() {
    if (isDead) Die();
    co_return;
}

void Player_Archer::KnockBack(Vector2 force_, float) {
    Enemy::KnockBack(force_, 0.0f);
    velocity = Vector3{force_.x, force_.y, 0.0f};
}

void Player_Archer::Stun(float time) {
    Enemy::Stun(time);
    StartCoroutine(StunCo(time));
}

void Player_Archer::StunManuallyOn() {
    BeginStun();
}

void Player_Archer::StunManuallyOff() {
    // Update, LateUpdate and Hit test this flag on each run, so they follow it from their next
    // one.
    isStunning = false;
}

// Ends the archer once; repeated calls return at the top. A burning archer leaves early, an
// explosion or the DESTROY behaviour switches the object off at once, and otherwise the body stays
// for its death animation.
void Player_Archer::Die() {
    // 1.
    if (isDead) return;
    // 2.
    Enemy::Die();
    isDead = true;
    CancelInvoke();
    DisableHitBoxes();
    // 3.
    AnimSetBool("isDead", true);
    // The upper bound is excluded, so this draws 0 or 1 and the second death animation plays about
    // half the time.
    if (Random::Range(0, 2) == 1) AnimSetTrigger("die2");
    // 4.
    if (enemyEffect == ENEMYEFFECT::BURNING) return;
    if (enemyEffect == ENEMYEFFECT::EXPLOSION || dieBehavior == DIEBEHAVIOR::DESTROY) {
        gameObject().SetActive(false);
        return;
    }
    // 5.
    StopAllCoroutines();
    // Has to be started after StopAllCoroutines, which would end it along with the shooting loop.
    // A death clip of 1.5 s gives a delay of 3.5 s.
    StartCoroutine(
        DisableEnemy(AnimationHelper::getAnimationLength(anim.Get(), "Die") + kStayAfterDeath));
}

// ---- scene data -------------------------------------------------------------------------------

void Player_Archer::Reflect(Fields& f) {
    Enemy::Reflect(f);
    f("checkTargetHelper", checkTargetHelper);
    f("numberArrow", numberArrow);
    f("shootRate", shootRate);
    f("force", force);
    f("aimOffset", aimOffset);
    f("iconIce", iconIce);
    f("iconPoison", iconPoison);
    f("iconDoubleArrow", iconDoubleArrow);
    // Goes through the pointer into the record, which after Start can be the one held by the
    // upgrade data.
    f("weaponEffect", *weaponEffect);
    f("damageMin", damageMin);
    f("damageMax", damageMax);
    f("stepCheck", stepCheck);
    f("stepAngle", stepAngle);
    f("gravityScale", gravityScale);
    f("onlyShootTargetInFront", onlyShootTargetInFront);
    f("arrow", arrow);
    f("criticalRate", criticalRate);
    f("firePostion", firePostion);
    f("soundShootVolume", soundShootVolume);
    f("soundShoot", soundShoot);
    // Start sets this back to false, so a value from scene data does not outlast it.
    f("isSocking", isSocking);
    f("aimPivot", aimPivot);
}

// Offers methods by name to callers such as animation clips. The entries capture this, so they
// must not be called once the archer is gone.
void Player_Archer::Operations(OperationTable& ops) {
    Enemy::Operations(ops);
    // "Shoot" may come from a clip event too; a reloading archer ignores it.
    ops.Add("Shoot", [this] { Shoot(); });
    ops.Add("Victory", [this] { Victory(); });
}

}  // namespace parapet
