/*
 * Checks that the static accessors of the services lead to the engine now running, switch to a
 * nested engine and back, and report its absence once none is left. Two snapshots of addresses are
 * compared field by field, one asked of an Engine object and one of the statics. Each test ends
 * its own engines, since the death test needs a process state without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiModule.h"

namespace parapet {
namespace {

// Borrowed addresses, owned by the engine they came from, so a snapshot is of use only while that
// engine lives.
struct Wiring {
    InputSystem* input;
    AssetDatabase* assets;
    ComponentRegistry* components;
    AudioBackend* audio;
    Platform* platform;
    RenderModule* render;
    UiModule* ui;
    AnimationModule* animation;
    PhysicsModule* physics;
};

Wiring WiringOf(Engine& e) {
    return {&e.input(),
            &e.assets(),
            &e.components(),
            &e.audio(),
            &e.platform(),
            e.GetModule<RenderModule>(),
            e.GetModule<UiModule>(),
            e.GetModule<AnimationModule>(),
            e.GetModule<PhysicsModule>()};
}

// Call this only while an engine runs: the module accessors return null without one, but others
// end the process, as the death test shows.
Wiring Current() {
    return {&InputSystem::Current(),  &AssetDatabase::Current(),  &ComponentRegistry::Current(),
            &AudioBackend::Current(), &Platform::Current(),       RenderModule::Current(),
            UiModule::Current(),      AnimationModule::Current(), PhysicsModule::Current()};
}

// EXPECT rather than ASSERT, so one wrong service doesn't hide the state of the rest.
void ExpectWired(const Wiring& w, const Wiring& expected) {
    EXPECT_EQ(w.input, expected.input);
    EXPECT_EQ(w.assets, expected.assets);
    EXPECT_EQ(w.components, expected.components);
    EXPECT_EQ(w.audio, expected.audio);
    EXPECT_EQ(w.platform, expected.platform);
    EXPECT_EQ(w.render, expected.render);
    EXPECT_EQ(w.ui, expected.ui);
    EXPECT_EQ(w.animation, expected.animation);
    EXPECT_EQ(w.physics, expected.physics);
}

// The services find each other through their own Current(): it must be the running engine's,
// and the outer engine's again once an engine made inside it has ended.
TEST(ServiceAccessTest, EachServiceIsTheRunningEnginesAndTheOuterOnesAfterANestedRun) {
    Log::SetStderrEnabled(false);
    // Held by pointer so that reset() can end it before the checks for an empty state.
    auto outer = std::make_unique<Engine>(EngineConfig{});
    const Wiring outerWiring = WiringOf(*outer);
    ExpectWired(Current(), outerWiring);
    {
        // Its destructor at the closing brace has to hand every accessor back to the outer engine.
        Engine inner{EngineConfig{}};
        ExpectWired(Current(), WiringOf(inner));
    }
    ExpectWired(Current(), outerWiring);
    outer.reset();
    EXPECT_FALSE(InputSystem::HasCurrent());
    EXPECT_FALSE(AssetDatabase::HasCurrent());
    EXPECT_FALSE(ComponentRegistry::HasCurrent());
    EXPECT_FALSE(AudioBackend::HasCurrent());
    EXPECT_FALSE(Platform::HasCurrent());
    EXPECT_EQ(RenderModule::Current(), nullptr);
    EXPECT_EQ(UiModule::Current(), nullptr);
    EXPECT_EQ(AnimationModule::Current(), nullptr);
    EXPECT_EQ(PhysicsModule::Current(), nullptr);
    Log::SetStderrEnabled(true);
}

// Platform::Quit stops the run as the engine's own flag does.
TEST(ServiceAccessTest, QuittingThroughThePlatformStopsTheSteps) {
    Engine engine{EngineConfig{}};
    engine.Step(2);
    Platform::Current().Quit();
    EXPECT_TRUE(engine.QuitRequested());
    // Asks for five more frames after the quit; none may run, so the frame count stays 2 instead
    // of reaching 7.
    engine.Step(5);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(ServiceAccessDeathTest, AServiceAskedForWithoutAnEngineSaysSo) {
    // Pairs the service name expected in the message with a call that needs that service; some go
    // through a front such as Input or Resources.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"input", [] { Input::GetKey(KeyCode::A); }},
        {"the asset database", [] { Resources::LoadTemplate("Anything"); }},
        {"the component registry", [] { ComponentRegistry::Current(); }},
        {"audio", [] { AudioBackend::Current(); }},
        {"the platform", [] { Platform::Current(); }},
    };
    ASSERT_FALSE(Engine::HasCurrent());
    // EXPECT_DEATH runs the call in a child process, so the test itself survives to try the next
    // case. The text is a regular expression, hence the escaped parenthesis.
    for (const auto& [service, ask] : cases)
        EXPECT_DEATH(ask(), std::string("no engine is running \\(") + service + " was asked for")
            << service;
}

}  // namespace
}  // namespace parapet
