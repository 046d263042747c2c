/*
 * Checks which trigger events two overlapping objects receive, and when, as they meet, part, are
 * switched off or are destroyed. A listener on each object appends its events to one shared list;
 * a test moves or changes the body or zone, runs fixed steps and compares the list. Tests clear
 * the list before the action they examine, so that earlier events do not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestBase.h"

namespace parapet {
namespace {

using test::PhysicsTestBase;

// Shared by both listeners so that the order between objects shows too. It outlives a single test,
// so the fixture's constructor empties it.
std::vector<std::string> heard;

// Notes every trigger event as "<listener>:<event>:<other>".
class TriggerListener : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { Note("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }
    void Note(const char* what, Collider2D& other) {
        heard.push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
    }
};

class PhysicsTriggerTest : public PhysicsTestBase {
protected:
    // The zone covers x from -1 to 1 and the body from 4.5 to 5.5, so they start apart. Only the
    // zone is a trigger, yet both objects carry a listener because both sides are told.
    PhysicsTriggerTest() {
        heard.clear();
        zone = Box("zone", {0, 0}, {2, 2});
        zone->SetIsTrigger(true);
        zone->gameObject().AddComponent<TriggerListener>();
        body = Box("body", {5, 0}, {1, 1});
        body->gameObject().AddComponent<TriggerListener>();
        Step();  // first frame: no fixed step yet
    }
    static int Count(const std::string& e) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), e));
    }
    // At x = 0.5 the body covers 0 to 1, inside the zone's right half. Overlap is noticed in the
    // fixed step, so moving alone sends nothing.
    void Enter() {
        body->transform().SetPosition({0.5f, 0, 0});
        FixedSteps(1);
    }
    BoxCollider2D* zone = nullptr;
    BoxCollider2D* body = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterOnceStayEachStepExitOnLeaving) {
    FixedSteps(2);
    EXPECT_TRUE(heard.empty());
    Enter();
    EXPECT_EQ(heard, (std::vector<std::string>{"zone:enter:body", "body:enter:zone"}));
    FixedSteps(3);
    EXPECT_EQ(Count("zone:enter:body"), 1);
    EXPECT_EQ(Count("zone:stay:body"), 3);
    EXPECT_EQ(Count("body:stay:zone"), 3);
    heard.clear();
    body->transform().SetPosition({1.6f, 0, 0});  // 0.1 clear of the zone
    FixedSteps(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"zone:exit:body", "body:exit:zone"}));
    FixedSteps(2);
    EXPECT_EQ(heard.size(), 2u);
}

// Disabling a collider leaves its object active, so both sides hear the exit. Deactivating the
// object silences its own listener, and only the other side hears it.
TEST_F(PhysicsTriggerTest, LeavingThePhysicsSendsExitAtOnce) {
    struct Case {
        const char* label;
        bool onZone;  // what leaves: the zone or the body
        void (*leave)(Collider2D&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"body collider disabled",
         false,
         [](Collider2D& c) { c.SetEnabled(false); },
         {"zone:exit:body", "body:exit:zone"}},
        {"body deactivated",
         false,
         [](Collider2D& c) { c.gameObject().SetActive(false); },
         {"zone:exit:body"}},
        {"zone deactivated",
         true,
         [](Collider2D& c) { c.gameObject().SetActive(false); },
         {"body:exit:zone"}},
        {"zone collider disabled",
         true,
         [](Collider2D& c) { c.SetEnabled(false); },
         {"zone:exit:body", "body:exit:zone"}},
    };
    // The cases share one scene, so each must put back what it switched off and part the pair
    // again before the next one.
    for (const Case& c : cases) {
        Enter();
        heard.clear();
        Collider2D& leaving = c.onZone ? static_cast<Collider2D&>(*zone) : *body;
        c.leave(leaving);
        EXPECT_EQ(heard, c.expected) << c.label;
        FixedSteps(2);
        EXPECT_EQ(heard, c.expected) << c.label << ": nothing more";
        // Back in: enter again.
        leaving.SetEnabled(true);
        leaving.gameObject().SetActive(true);
        heard.clear();
        // The body still stands in the zone, so coming back must count as a new meeting and not as
        // a stay.
        FixedSteps(1);
        EXPECT_EQ(Count("zone:enter:body"), 1) << c.label;
        // Moving out here lets the next case's Enter begin from separated colliders.
        body->transform().SetPosition({5, 0, 0});
        FixedSteps(1);
    }
}

TEST_F(PhysicsTriggerTest, DestroyingAnObjectSendsExitToTheOther) {
    Enter();
    heard.clear();
    Object::Destroy(&body->gameObject());
    Step();  // may hold a fixed step (stays) before the end of the frame
    // Single events are counted instead of comparing the whole list, because stays may or may not
    // come first.
    EXPECT_EQ(Count("zone:exit:body"), 1);
    EXPECT_EQ(Count("body:exit:zone"), 0);  // a destroyed object hears nothing
    const size_t after = heard.size();
    FixedSteps(2);
    EXPECT_EQ(heard.size(), after);
}

TEST_F(PhysicsTriggerTest, TriggersMeetEachOtherAndIgnoreTheirOwnObject) {
    body->SetIsTrigger(true);
    auto* second = body->gameObject().AddComponent<CircleCollider2D>();  // same object: no pair
    second->SetIsTrigger(true);
    Enter();
    // The body object now has a box and a circle, and each forms its own pair with the zone.
    // Events carry object names, so the two pairs read alike.
    EXPECT_EQ(heard, (std::vector<std::string>{"zone:enter:body", "body:enter:zone",
                                               "zone:enter:body", "body:enter:zone"}));
    // Plain colliders do not meet each other.
    heard.clear();
    zone->SetIsTrigger(false);
    body->SetIsTrigger(false);
    second->SetIsTrigger(false);
    FixedSteps(1);
    EXPECT_EQ(Count("zone:exit:body"), 2);
    FixedSteps(1);
    // Two pairs ended with two exits each, which makes four; the second step must add none.
    EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
}  // namespace parapet
