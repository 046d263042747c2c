#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

namespace parapet::test {

// A headless engine with null audio, an in-memory store, a captured log and 1/60 s frames.
// Content comes from the repository's content/ folder unless a test names another.
class EngineFixture : public ::testing::Test {
protected:
    struct Options {
        bool developer = false;
        std::string contentRoot = {};  // the repository's content/ when empty
    };
    EngineFixture() : EngineFixture(Options{}) {}
    explicit EngineFixture(Options options);
    ~EngineFixture() override;

    Engine& engine() { return *eng; }
    NullAudioBackend& audio() { return *nullAudio; }
    Scene& scene() { return SceneManager::GetActiveScene(); }
    // Loads a scene from JSON text (comments allowed) and activates it.
    bool LoadScene(std::string_view json, std::string_view name = "Test");
    GameObject* Create(std::string_view name) { return scene().CreateGameObject(name); }
    void Step(int frames = 1) { eng->Step(frames); }
    void StepSeconds(double seconds);

    LogCapture log;
    static std::string ContentRoot();

private:
    std::unique_ptr<Engine> eng;
    NullAudioBackend* nullAudio = nullptr;
};

}  // namespace parapet::test
