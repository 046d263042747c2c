#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "tests/engine/physics/PhysicsTestBase.h"

namespace parapet {
namespace {

using test::PhysicsTestBase;

constexpr float kStep = 0.02f;

class RigidbodyTest : public PhysicsTestBase {
protected:
    Rigidbody2D* Body(Vector2 position, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        BoxCollider2D* box = Box("body", position, {1, 1});
        box->SetIsTrigger(true);  // falls freely through everything
        auto* rb = box->gameObject().AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
};

TEST_F(RigidbodyTest, DynamicBodiesFallUnderTheirGravityScale) {
    struct Case {
        float gravityScale;
        Vector2 gravity;
    };
    const Case cases[] = {
        {1.0f, {0, -9.81f}}, {3.5f, {0, -9.81f}}, {0.0f, {0, -9.81f}}, {1.0f, {2.0f, 0.0f}}};
    for (const Case& c : cases) {
        Physics2D::gravity = c.gravity;
        Rigidbody2D* rb = Body({0, 0});
        rb->SetGravityScale(c.gravityScale);
        FixedSteps(50);
        // Semi-implicit Euler: v = n g h, x = g h^2 n (n + 1) / 2.
        const Vector2 g = c.gravity * c.gravityScale;
        const float n = 50.0f;
        EXPECT_NEAR(rb->velocity().y, g.y * n * kStep, 1e-3f) << c.gravityScale;
        EXPECT_NEAR(rb->transform().position().y, g.y * kStep * kStep * n * (n + 1) / 2, 1e-3f);
        EXPECT_NEAR(rb->transform().position().x, g.x * kStep * kStep * n * (n + 1) / 2, 1e-3f);
        rb->gameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, KinematicAndStaticBodiesIgnoreGravity) {
    Rigidbody2D* kinematic = Body({0, 0}, RigidbodyType2D::Kinematic);
    kinematic->SetVelocity({1, 0});
    Rigidbody2D* still = Body({5, 0}, RigidbodyType2D::Static);
    FixedSteps(10);
    EXPECT_NEAR(kinematic->transform().position().x, 10 * kStep, 1e-5f);
    EXPECT_EQ(kinematic->transform().position().y, 0.0f);
    EXPECT_EQ(still->transform().position(), Vector3(5, 0, 0));
    // Switching off kinematic lets gravity act; the velocity stays.
    kinematic->SetIsKinematic(false);
    FixedSteps(1);
    EXPECT_NEAR(kinematic->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kinematic->velocity().y, -9.81f * kStep, 1e-4f);
    kinematic->SetVelocity({0, 0});
    kinematic->SetIsKinematic(true);
    const float y = kinematic->transform().position().y;
    FixedSteps(5);
    EXPECT_EQ(kinematic->transform().position().y, y);
}

TEST_F(RigidbodyTest, ForceActsForOneStepAndTorqueSpins) {
    Physics2D::gravity = {0, 0};
    Rigidbody2D* rb = Body({0, 0});
    rb->SetMass(2.0f);
    rb->AddForce({10, 0});
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    FixedSteps(3);
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-5f);  // no further push
    rb->AddForce({0, 2}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);  // at once

    // A unit square of mass 2: I = m (w^2 + h^2) / 12.
    rb->AddTorque(1.0f);
    FixedSteps(1);
    const float inertia = 2.0f * 2.0f / 12.0f;
    const float expected = 1.0f / inertia * kStep * Mathf::Rad2Deg;
    EXPECT_NEAR(rb->angularVelocity(), expected, expected * 0.01f);  // less a little damping
    FixedSteps(5);
    EXPECT_GT(rb->transform().eulerAngles().z, 0.0f);  // turned counter-clockwise
}

TEST_F(RigidbodyTest, TransformsAndBodiesStayInStep) {
    Physics2D::gravity = {0, 0};
    Rigidbody2D* rb = Body({0, 0});
    rb->SetVelocity({1, 0});
    FixedSteps(1);
    rb->transform().SetPosition({10, 3, 0});  // moved from code
    FixedSteps(1);
    EXPECT_NEAR(rb->transform().position().x, 10.0f + kStep, 1e-5f);
    EXPECT_NEAR(rb->position().y, 3.0f, 1e-5f);
    // What is set while the object is inactive takes effect when it comes back.
    rb->gameObject().SetActive(false);
    rb->SetVelocity({0, 2});
    rb->AddForce({0, 0});
    rb->gameObject().SetActive(true);
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-5f);
    // A pooled body comes back at rest.
    rb->gameObject().SetActive(false);
    rb->gameObject().SetActive(true);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
}

TEST_F(RigidbodyTest, SolidBodiesLandOnStaticColliders) {
    Box("ground", {0, -1}, {20, 1}, "Ground");  // top at y = -0.5
    BoxCollider2D* crate = Box("crate", {0, 3}, {1, 1});
    crate->gameObject().AddComponent<Rigidbody2D>();
    FixedSteps(150);
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.05f);
    // A trigger on a body does not stand on anything.
    crate->SetIsTrigger(true);
    FixedSteps(25);
    EXPECT_LT(crate->transform().position().y, -0.5f);
}

}  // namespace
}  // namespace parapet
