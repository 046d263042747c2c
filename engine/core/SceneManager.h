#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace parapet {

class ProjectSettings;
class SceneSource;
struct SceneDocument;

// A scene load in the background: `progress` climbs to 0.9 while the file is read and parsed off
// the main thread, and reaches 1 when the new scene takes over at the end of a frame.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Scenes by name or build index. A load takes effect at the end of the frame; objects marked
// with DontDestroyOnLoad live on in a scene of their own. The latest load asked for wins: a
// background load overtaken by a later LoadScene or LoadSceneAsync is dropped when it finishes
// (its operation reads as done, the scene does not change). A background load that fails logs
// why and leaves the current scene running. The worker thread only reads and parses; its log
// lines are replayed on the main thread.
class SceneManager {
public:
    SceneManager(SceneSource& source, ProjectSettings& project);
    ~SceneManager();

    // Game code calls these.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static void DontDestroyOnLoad(GameObject* object);

    // The engine's side.
    bool RequestLoad(std::string_view name);
    bool RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(std::string_view name);
    // Loads at once, outside the frame (start-up, tests). False when the scene is missing.
    bool LoadNow(std::string_view name);
    // Loads a scene from text at once (tests).
    bool LoadFromText(std::string_view name, std::string_view text);
    void ApplyPendingLoad();
    void PollAsync();
    // Blocks until every background read and parse has finished (tests: no waiting on the clock).
    // Their results are taken by the next frame as usual.
    void WaitForBackgroundLoads();
    Scene& active() { return *activeScene; }
    Scene& persistent() { return *persistentScene; }
    GameObject* Find(std::string_view name) const;
    void UnloadAll();
    // How many loads have been asked for in this run (each LoadScene, background or immediate).
    uint64_t LoadRequests() const { return requests; }

private:
    void SwitchTo(const std::string& name, const SceneDocument* doc);

    SceneSource& source;
    ProjectSettings& settings;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::string pendingName;
    bool pending = false;
    uint64_t requests = 0;       // grows with every load asked for; the latest one wins
    uint64_t pendingSerial = 0;  // the request behind `pending`

    struct AsyncLoad;
    void Overtake(std::string_view name);
    void Drop(AsyncLoad& load, std::string_view laterScene);
    std::vector<std::unique_ptr<AsyncLoad>> loads;  // background loads still reading or waiting
    std::unique_ptr<AsyncLoad> ready;               // switches at the end of this frame
};

}  // namespace parapet
