/*
 * Drives SimpleProjectile through launch, contact, ending, return and stop inside a stepped engine
 * fixture. The fixture builds a sound manager, a battle manager, a pool, a shooter and one shot,
 * and steps once before a test begins. Tests launch shots through Fire, then either step the
 * engine so that flight and physics play out, or call a handler directly to judge one event alone.
 * Results are read from the shot's active flag and position, the audio history, the pool's copies
 * and the static blast counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/archer/SimpleProjectile.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/ICanTakeDamageBodyPart.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

std::shared_ptr<AudioClip> MakeClip(const char* name) {
    // The samples are all zero, since nothing listens to them: the tests tell clips apart by name
    // in the audio history.
    return std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0));
}

// Keeps what hurt it.
class Target : public Component, public ICanTakeDamage {
public:
    void TakeDamage(float damage, Vector2, Vector2 hitPoint_, GameObject* instigator_, BODYPART,
                    const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) override {
        // Each hit is kept rather than summed, so a shot that hurt its target twice would show as
        // two entries.
        taken.push_back(damage);
        instigator = instigator_;
        hitPoint = hitPoint_;
    }
    std::vector<float> taken;
    GameObject* instigator = nullptr;
    Vector2 hitPoint;
};

// Takes damage through the body-part interface instead. It counts calls so that the contact table
// can show a shot passing it without one.
class PartTarget : public Component, public ICanTakeDamageBodyPart {
public:
    void TakeDamage(float, Vector2, Vector2, GameObject*, const std::shared_ptr<WeaponEffect>&,
                    float, float, float) override {
        ++hits;
    }
    int hits = 0;
};

// Counts the explosions made where explosive shots end.
class Blast : public Component {
public:
    void Awake() override { ++made; }
    // Static, because the copies are made out of the tests' reach and only a shared count can
    // report them. It outlives a single test, so the fixture sets it back to 0.
    static inline int made = 0;
};

// Holds the world the shots fly in. The shot and the pool keep raw pointers to the impact and
// blast templates, which the fixture owns and must keep alive as long as either may use them.
class SimpleProjectileTest : public test::EngineFixture {
protected:
    SimpleProjectileTest() {
        Blast::made = 0;
        engine().components().Register<Blast>("Blast");
        Create("Sound")->AddComponent<SoundManager>();
        manager = Create("GameManager")->AddComponent<GameManager>();
        // The templates are built directly rather than through Create, which leaves their
        // ownership with these pointers.
        impact = std::make_unique<GameObject>("Impact");
        blast = std::make_unique<GameObject>("Blast");
        // Tests expect exact counts of 0 and 1, so putting the component on the template must not
        // itself count as a blast.
        blast->AddComponent<Blast>();
        pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
        // The two lists are matched by position: the impact template goes with the 4 below.
        pool->objectsToPreload = {impact.get()};
        pool->objectsToPreloadTimes = {4};
        // The shooter sits on a layer its own shots collide with and carries a Target. When a shot
        // passes it, that is because it is the owner, and any damage by mistake would be recorded.
        shooter = Body("Shooter", "Enemy", {0, 0});
        shooter->AddComponent<Target>();
        shot = Shot("Shot", {0, 0});
        Step();  // the pool preloads
    }

    // Colliders are triggers, so bodies report contact without pushing each other off course.
    GameObject* Body(const char* name, const char* layer, Vector2 at) {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        return go;
    }
    SimpleProjectile* Shot(const char* name, Vector2 at) {
        GameObject* go = Body(name, "Projectile", at);
        go->GetComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
        auto* p = go->AddComponent<SimpleProjectile>();
        // Default is left out of the mask, which gives the contact table a layer that shots must
        // ignore.
        p->LayerCollision = LayerMask::GetMask({"Enemy", "Projectile", "Fortress"});
        p->DestroyEffect = impact.get();
        p->ExplosionObj = blast.get();
        p->soundHitEnemy = MakeClip("hitEnemy");
        p->soundHitNothing = MakeClip("hitNothing");
        return p;
    }
    // Taken out of the pool: placed and initialised while inactive, then switched on.
    void Fire(SimpleProjectile* p, Vector2 at, Vector2 dir, GameObject* owner,
              bool explosive = false, bool goBack = false, float damage = 0.0f) {
        p->gameObject().SetActive(false);
        p->transform().SetPosition({at.x, at.y, 0});
        // A damage of 0 leaves the shot its own damage: the contact table expects 30 for 0, but
        // 0.01 for 0.01.
        p->Initialize(owner, dir, {}, explosive, goBack, damage, nullptr);
        p->gameObject().SetActive(true);
    }
    float X(const SimpleProjectile* p) const { return p->transform().position().x; }
    // An ended shot is switched off, not destroyed, so its pointer and last position can still be
    // read afterwards.
    bool Flying(const SimpleProjectile* p) const { return p->gameObject().activeSelf(); }

    GameManager* manager = nullptr;
    SpawnSystemHelper* pool = nullptr;
    std::unique_ptr<GameObject> impact;
    std::unique_ptr<GameObject> blast;
    GameObject* shooter = nullptr;
    SimpleProjectile* shot = nullptr;
};

TEST_F(SimpleProjectileTest, AStraightShotFliesItsLifetimeAndEnds) {
    shot->Speed = 3.0f;
    shot->timeToLive = 3.0f;
    Fire(shot, {0, 0}, {1, 0}, shooter);
    // 2.9 seconds at 3 units a second is 8.7 units, a tenth of a second before the lifetime runs
    // out. The tolerance of 0.06 equals 0.02 seconds of flight.
    StepSeconds(2.9);
    EXPECT_TRUE(Flying(shot));
    EXPECT_NEAR(X(shot), 8.7f, 0.06f);
    // 3.1 seconds have passed now, yet the shot must stand near 9.0 and not 9.3: it stops moving
    // when it ends.
    StepSeconds(0.2);
    EXPECT_FALSE(Flying(shot));
    EXPECT_NEAR(X(shot), 9.0f, 0.06f);  // 3 units a second for 3 seconds
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Four rows share the Enemy layer and still end differently. The layer only decides whether a
// contact counts at all; after that the owner and the kind of receiver settle the outcome.
TEST_F(SimpleProjectileTest, ContactsAreSortedByWhatWasTouched) {
    struct Case {
        const char* what;
        const char* layer;
        enum Kind { Receiver, PartReceiver, Rock, OwnShot, OtherShot, Owner } kind;
        float newDamage;
        bool ends;
        float damage;  // what the touched receiver takes, -1 for nothing
        const char* sound;
    };
    const Case cases[] = {
        {"a receiver, own damage", "Enemy", Case::Receiver, 0.0f, true, 30.0f, "hitEnemy"},
        {"a receiver, the shot's damage", "Fortress", Case::Receiver, 0.01f, true, 0.01f,
         "hitEnemy"},
        {"a receiver off the layers", "Default", Case::Receiver, 0.0f, false, -1.0f, nullptr},
        {"the shooter", "Enemy", Case::Owner, 0.0f, false, -1.0f, nullptr},
        {"a body-part receiver", "Enemy", Case::PartReceiver, 0.0f, false, -1.0f, nullptr},
        {"a rock", "Enemy", Case::Rock, 0.0f, true, -1.0f, "hitNothing"},
        {"a shot of the same shooter", "Projectile", Case::OwnShot, 0.0f, false, -1.0f, nullptr},
        {"a shot of someone else", "Projectile", Case::OtherShot, 0.0f, true, -1.0f, "hitNothing"},
    };
    GameObject* stranger = Create("Stranger");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same shot serves every row, so this also has to bring back a shot that ended in the
        // row before.
        Fire(shot, {0, 0}, {1, 0}, shooter, false, false, c.newDamage);
        // Cleared after the launch, so only sounds made by the contact are counted.
        audio().ClearHistory();
        GameObject* touched = nullptr;
        SimpleProjectile* otherShot = nullptr;
        const std::string name = "Other" + std::to_string(n++);
        switch (c.kind) {
            case Case::Owner:
                touched = shooter;
                break;
            case Case::OwnShot:
            case Case::OtherShot:
                // Placed at 5, 5, well away from the tested shot, and no step is run in this loop,
                // so the direct call below is the sole contact.
                otherShot = Shot(name.c_str(), {5, 5});
                Fire(otherShot, {5, 5}, {-1, 0}, c.kind == Case::OwnShot ? shooter : stranger);
                touched = &otherShot->gameObject();
                break;
            default:
                touched = Body(name.c_str(), c.layer, {5, 5});
                if (c.kind == Case::Receiver) touched->AddComponent<Target>();
                if (c.kind == Case::PartReceiver) touched->AddComponent<PartTarget>();
                break;
        }
        touched->layer = LayerMask::NameToLayer(c.layer);
        // Only the tested shot is told of the contact. The other side gets no call of its own,
        // which is why another shot is still flying afterwards.
        shot->OnTriggerEnter2D(*touched->GetComponent<BoxCollider2D>());
        EXPECT_EQ(Flying(shot), !c.ends);
        // The shooter has a Target too, so this also checks that the owner took nothing.
        if (Target* t = touched->GetComponent<Target>()) {
            if (c.damage < 0.0f) {
                EXPECT_TRUE(t->taken.empty());
            } else {
                // Must be an ASSERT: the next line reads element 0, which an empty list does not
                // have.
                ASSERT_EQ(t->taken.size(), 1u);
                EXPECT_FLOAT_EQ(t->taken[0], c.damage);
                EXPECT_EQ(t->instigator, shooter);
            }
        }
        if (PartTarget* part = touched->GetComponent<PartTarget>()) {
            EXPECT_EQ(part->hits, 0);
        }
        if (otherShot) {
            EXPECT_TRUE(Flying(otherShot));  // its TakeDamage was not called
        }
        EXPECT_EQ(audio().History().size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(audio().Count(c.sound), 1);
        }
    }
}

TEST_F(SimpleProjectileTest, AnEndingShotLeavesItsImpactWhereItStood) {
    // The flag is set on the shot and the explosive argument is passed as well. The returning shot
    // further down passes the argument alone and expects no blast.
    shot->Explosion = true;
    Fire(shot, {1.5f, 2.0f}, {1, 0}, shooter, true);
    shot->TakeDamage(5.0f, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
    EXPECT_FALSE(Flying(shot));  // shooting it ends it
    EXPECT_EQ(audio().Count("hitNothing"), 1);
    int impacts = 0;
    // The pool files its copies under the template's instance id. Copies not in use stay inactive,
    // so counting active ones gives the impacts really shown.
    for (const auto& copy : pool->instantiatedObjects.at(impact->GetInstanceID()))
        if (copy->activeSelf()) {
            ++impacts;
            EXPECT_EQ(copy->transform().position(), Vector3(1.5f, 2.0f, 0.0f));
        }
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(Blast::made, 1);  // explosive: a blast is made as well
}

// The pairs fly along y = 3 and y = -3, clear of each other and of the shooter at the origin.
// Starting 4 units apart and crossing within a second takes a closing speed above 4 at the default
// Speed. A contact ends only the shot that handles it, so both foes vanish because each handles
// its own.
TEST_F(SimpleProjectileTest, ShotsOfDifferentShootersEndEachOtherInFlight) {
    GameObject* stranger = Create("Stranger");
    SimpleProjectile* mine = Shot("Mine", {0, 3});
    SimpleProjectile* kin = Shot("Kin", {4, 3});
    SimpleProjectile* theirs = Shot("Theirs", {0, -3});
    SimpleProjectile* foe = Shot("Foe", {4, -3});
    Fire(mine, {0, 3}, {1, 0}, shooter);
    Fire(kin, {4, 3}, {-1, 0}, shooter);  // same shooter: they pass
    Fire(theirs, {0, -3}, {1, 0}, shooter);
    Fire(foe, {4, -3}, {-1, 0}, stranger);
    StepSeconds(1.0);
    EXPECT_TRUE(Flying(mine));
    EXPECT_TRUE(Flying(kin));
    EXPECT_GT(X(mine), X(kin));  // crossed
    EXPECT_FALSE(Flying(theirs));
    EXPECT_FALSE(Flying(foe));
}

TEST_F(SimpleProjectileTest, AReturningShotGoesHomeAndItsNextShotFliesOut) {
    shot->Speed = 3.0f;
    // Turning point: 3 units a second for 1 second puts it at x = 3.
    shot->timeToLive = 1.0f;
    Fire(shot, {0, 0}, {1, 0}, shooter, true, true);
    StepSeconds(1.0);
    EXPECT_NEAR(X(shot), 3.0f, 0.06f);
    StepSeconds(0.5);
    EXPECT_TRUE(Flying(shot));
    EXPECT_LT(X(shot), 3.0f);  // on its way home
    // 1.1 seconds after the turn. Flying back from 3 to 0.26 at the same speed takes about (3 -
    // 0.26) / 3 = 0.91 seconds, so the shot must be home.
    StepSeconds(0.6);
    EXPECT_FALSE(Flying(shot));  // within 0.26 of its shooter
    EXPECT_LT(X(shot), 0.26f);
    // Coming home is a quiet end: no blast, although the shot was launched as explosive.
    EXPECT_EQ(Blast::made, 0);

    // Out of the pool again, for a shot that is not to return.
    for (bool first : {false, true}) {
        // The shot still carries the state of its return flight. Each form of Initialize has to
        // clear it, or the shot would turn back again instead of ending far out.
        SCOPED_TRACE(first ? "first form" : "second form");
        shot->gameObject().SetActive(false);
        // Starting at 0.5, the shot should be at 0.5 + 3 * 0.5 = 2.0 halfway and end near 3.5,
        // beyond the 3.0 checked below.
        shot->transform().SetPosition({0.5f, 0, 0});
        if (first)
            shot->Initialize(shooter, {1, 0}, {}, true, false, 0.0f, nullptr);
        else
            shot->Initialize(shooter, {1, 0}, {}, true, 27.0f, 33.0f, 0.0f, {}, nullptr);
        if (!first) {
            // This form takes a damage range in place of a single value; the amount picked may
            // equal either bound.
            EXPECT_GE(shot->NewDamage, 27.0f);
            EXPECT_LE(shot->NewDamage, 33.0f);
        }
        shot->gameObject().SetActive(true);
        StepSeconds(0.5);
        EXPECT_TRUE(Flying(shot));
        EXPECT_NEAR(X(shot), 2.0f, 0.06f);
        StepSeconds(0.6);
        EXPECT_FALSE(Flying(shot));  // ends out there
        EXPECT_GT(X(shot), 3.0f);
    }
}

TEST_F(SimpleProjectileTest, AShotWhoseShooterIsGoneEndsInsteadOfGoingHome) {
    GameObject* doomed = Create("Doomed");
    shot->timeToLive = 0.5f;
    Fire(shot, {0, 0}, {1, 0}, doomed, true, true);
    // Destroyed after launch, so the shot holds an owner that is gone by the time it would turn,
    // at 0.5 seconds.
    Object::Destroy(doomed);
    StepSeconds(0.6);
    EXPECT_FALSE(Flying(shot));
    // Any logged line fails the test, whatever its level, and its text is shown as the failure.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(SimpleProjectileTest, AStoppedShotHoldsItsPlaceAndItsLifetime) {
    shot->timeToLive = 1.0f;
    Fire(shot, {0, 0}, {1, 0}, shooter);
    Step();  // joins the battle's listeners at its start
    // Exactly one entry: being switched off and on by Fire must not enlist the shot twice.
    EXPECT_EQ(std::count(manager->listeners.begin(), manager->listeners.end(),
                         static_cast<IListener*>(shot)),
              1);
    shot->IOnStopMovingOn();
    const float x = X(shot);
    // Five times the lifetime. The shot survives only if the time it stands still is not counted.
    StepSeconds(5.0);
    EXPECT_TRUE(Flying(shot));
    EXPECT_FLOAT_EQ(X(shot), x);
    shot->IOnStopMovingOff();
    // About half of the 1 second lifetime has been used in flight before this, so the shot must
    // still be up and moving on.
    StepSeconds(0.5);
    EXPECT_TRUE(Flying(shot));
    EXPECT_GT(X(shot), x);
}

}  // namespace
}  // namespace parapet
