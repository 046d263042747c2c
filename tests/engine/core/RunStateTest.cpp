/*
 * Checks that engines created one after another in the same process do not see each other's
 * leftovers, and that asking for an engine when there is none ends the process with a clear
 * message.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace parapet {
namespace {

// Stands for any global that game code keeps; it returns to zero only through the callback
// registered with RunState.
int runValue = 0;
void ResetRunValue() {
    runValue = 0;
}

std::unique_ptr<Engine> NewEngine() {
    EngineConfig config;
    return std::make_unique<Engine>(std::move(config));
}

TEST(RunStateTest, EachEngineStartsFromTheStateOfAFreshProgram) {
    Log::SetStderrEnabled(false);
    RunState::OnReset(&ResetRunValue);
    int firstId = 0;
    for (int run = 0; run < 2; ++run) {
        // Lives for one pass of the loop, so the first engine is gone before the second is made.
        auto engine = NewEngine();
        GameObject* go = SceneManager::GetActiveScene().CreateGameObject("First");
        // The same object of the same run gets the same id, whatever ran in the process before.
        if (run == 0)
            firstId = go->GetInstanceID();
        else
            EXPECT_EQ(go->GetInstanceID(), firstId);
        EXPECT_EQ(runValue, 0);
        // Dirties the value for the next pass, which expects to find 0 again.
        runValue = 7;
        engine->Step(3);
        EXPECT_EQ(Time::frameCount(), 3);
    }
    // No third engine is created, so the reset must already have run by the end of the second
    // one's life.
    EXPECT_EQ(runValue, 0);
    Log::SetStderrEnabled(true);
}

TEST(RunStateDeathTest, AskingForTheEngineWithoutOneSaysSo) {
    // An engine left alive here would make the calls below succeed instead of die, so the test
    // stops first.
    ASSERT_FALSE(Engine::HasCurrent());
    EXPECT_DEATH(Engine::Current(), "no engine is running");
    EXPECT_DEATH(Time::deltaTime(), "no engine is running");
}

}  // namespace
}  // namespace parapet
