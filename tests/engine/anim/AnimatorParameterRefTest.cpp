#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

std::shared_ptr<AnimatorController> Controller(std::initializer_list<const char*> floats) {
    auto c = std::make_shared<AnimatorController>();
    for (const char* name : floats)
        c->parameters.push_back({name, AnimatorParameterType::Float, 0});
    c->parameters.push_back({"flag", AnimatorParameterType::Bool, 0});
    c->states.push_back({"Idle", nullptr, 1.0f});
    return c;
}

class AnimatorParameterRefTest : public test::EngineFixture {};

// A parameter set through a kept place lands where the same call by name would, whichever
// controller plays, and a missing one is reported as by name.
TEST_F(AnimatorParameterRefTest, SetsWhatTheCallByNameWouldSet) {
    Animator* a = Create("Figure")->AddComponent<Animator>();
    Animator::ParameterRef speed("speed"), flag("flag"), missing("missing");

    const auto first = Controller({"speed", "other"});
    const auto second = Controller({"other", "more", "speed"});
    a->controller = first;
    a->SetFloat(speed, 2.5f);
    a->SetBool(flag, true);
    EXPECT_EQ(a->GetFloat("speed"), 2.5f);
    EXPECT_EQ(a->GetFloat("other"), 0.0f);
    EXPECT_TRUE(a->GetBool("flag"));

    // Another controller, with the parameter elsewhere.
    a->controller = second;
    a->SetFloat(speed, 4.0f);
    EXPECT_EQ(a->GetFloat("speed"), 4.0f);
    EXPECT_EQ(a->GetFloat("other"), 0.0f);
    EXPECT_EQ(a->GetFloat("more"), 0.0f);

    for (int i = 0; i < 3; ++i) a->SetFloat(missing, 1.0f);
    EXPECT_EQ(log.Count("SetFloat: parameter 'missing' does not exist"), 1);
}

}  // namespace
}  // namespace parapet
