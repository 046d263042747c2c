#include "engine/core/SceneManager.h"

#include <atomic>
#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

namespace parapet {

SceneManager::SceneManager(Engine& e)
    : engine(e),
      activeScene(std::make_unique<Scene>("Untitled", -1)),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    activeScene->Activate();
    persistentScene->Activate();
}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::UnloadAll() {
    if (async && async->worker.joinable()) async->worker.join();
    async.reset();
    if (activeScene) {
        engine.NotifySceneUnloading(*activeScene);
        activeScene->Unload();
    }
    if (persistentScene) {
        engine.NotifySceneUnloading(*persistentScene);
        persistentScene->Unload();
    }
}

void SceneManager::LoadScene(std::string_view name) {
    Engine::Current().scenes().RequestLoad(name);
}
void SceneManager::LoadScene(int index) {
    Engine::Current().scenes().RequestLoad(index);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().scenes().RequestLoadAsync(name);
}
Scene& SceneManager::GetActiveScene() {
    return Engine::Current().scenes().active();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().project().scenes.size());
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene()) return;
    Transform* root = object->transform().root();
    SceneManager& sm = Engine::Current().scenes();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad only works for root objects: '", object->name(), "'");
    root->gameObject().scene()->MoveTo(&root->gameObject(), sm.persistent());
}

std::string SceneManager::ScenePath(std::string_view name) const {
    return engine.assets().Path("scenes/" + std::string(name) + ".json");
}

bool SceneManager::SceneExists(std::string_view name) const {
    if (!AssetDatabase::IsSafeName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

bool SceneManager::RequestLoad(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        return false;
    }
    pendingName.assign(name);
    pending = true;
    return true;
}

bool SceneManager::RequestLoad(int buildIndex) {
    const auto& list = engine.project().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded: the build has ",
                   list.size(), " scenes");
        return false;
    }
    return RequestLoad(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        op->isDone = true;
        return op;
    }
    if (async) {
        Log::Warning("A scene is already loading in the background; '", name, "' waits for it");
        if (async->worker.joinable()) async->worker.join();
        async.reset();
    }
    async = std::make_unique<AsyncLoad>();
    async->name.assign(name);
    async->op = op;
    async->finished = std::make_shared<std::atomic<bool>>(false);
    auto finished = async->finished;
    auto* slot = &async->doc;
    std::string path = ScenePath(name);
    std::string label = "scenes/" + std::string(name) + ".json";
    // The worker only reads and parses: building objects stays on the main thread.
    async->worker = std::thread([path, label, slot, finished] {
        auto text = AssetDatabase::ReadFile(path);
        if (text) *slot = SceneLoader::Parse(*text, label);
        *finished = true;
    });
    return op;
}

void SceneManager::PollAsync() {
    if (!async) return;
    ++async->frames;
    AsyncOperation& op = *async->op;
    // Parsing has no progress of its own: creep towards 0.9 while it runs.
    op.progress = std::min(0.85f, op.progress + 0.05f);
    if (!*async->finished) return;
    if (async->worker.joinable()) async->worker.join();
    op.progress = 0.9f;
    if (!op.allowSceneActivation) return;
    // The switch itself happens at the end of this frame.
    pending = true;
    pendingName = async->name;
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    pending = false;
    std::unique_ptr<AsyncLoad> done;
    if (async && async->name == pendingName && *async->finished) done = std::move(async);
    if (done) {
        if (!done->doc) {
            Log::Error("Scene '", done->name, "' could not be read; the current scene stays");
            done->op->isDone = true;
            return;
        }
        SwitchTo(done->name, done->doc.get());
        done->op->progress = 1.0f;
        done->op->isDone = true;
        return;
    }
    SwitchTo(pendingName, nullptr);
}

void SceneManager::SwitchTo(const std::string& name, const SceneDocument* doc) {
    std::shared_ptr<SceneDocument> parsed;
    if (!doc) {
        const std::string path = ScenePath(name);
        auto text = AssetDatabase::ReadFile(path);
        if (!text) {
            Log::Error("Scene '", name, "' could not be read from ", path,
                       "; the current scene stays");
            return;
        }
        parsed = SceneLoader::Parse(*text, "scenes/" + name + ".json");
        if (!parsed) {
            Log::Error("Scene '", name, "' is not valid; the current scene stays");
            return;
        }
        doc = parsed.get();
    }
    engine.NotifySceneUnloading(*activeScene);
    activeScene->Unload();
    activeScene = std::make_unique<Scene>(name, engine.project().SceneIndex(name));
    SceneLoader::Build(*doc, *activeScene);
    activeScene->Activate();
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        return false;
    }
    SwitchTo(std::string(name), nullptr);
    return activeScene->name() == name;
}

bool SceneManager::LoadFromText(std::string_view name, std::string_view text) {
    auto doc = SceneLoader::Parse(text, std::string(name) + ".json");
    if (!doc) return false;
    engine.NotifySceneUnloading(*activeScene);
    activeScene->Unload();
    activeScene = std::make_unique<Scene>(name, engine.project().SceneIndex(name));
    const bool ok = SceneLoader::Build(*doc, *activeScene);
    activeScene->Activate();
    return ok;
}

GameObject* SceneManager::Find(std::string_view name) const {
    if (GameObject* go = activeScene->Find(name)) return go;
    return persistentScene->Find(name);
}

}  // namespace parapet
