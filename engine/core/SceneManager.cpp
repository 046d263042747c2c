/*
 * Swaps the running scene for another one, either at once or at the end of a frame, while a second
 * scene carries the objects that outlive the swap. A request only records a name and a serial
 * number; ApplyPendingLoad later does the work through SwitchTo. A background request also starts
 * a worker that parses into an AsyncLoad, which PollAsync collects and hands to ApplyPendingLoad.
 * PollAsync therefore has to run before ApplyPendingLoad for a finished parse to switch in the
 * same frame. The serial is what lets a newer request beat an older one.
 */
#include "engine/core/SceneManager.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"
#include "engine/core/LogBuffer.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneSource.h"

namespace parapet {

// One background load, shared by the worker and the main thread. It lives on the heap because the
// worker keeps a plain pointer to it while the list of loads grows and shifts. It must be joined
// before it is freed: destroying a joinable std::thread ends the program.
struct SceneManager::AsyncLoad {
    std::string name;
    uint64_t serial = 0;
    std::shared_ptr<AsyncOperation> op;
    // Written by the worker before `finished`; read by the main thread only after it.
    std::shared_ptr<SceneDocument> doc;
    LogBuffer messages;
    std::atomic<bool> finished{false};
    std::thread worker;

    void Join() {
        if (worker.joinable()) worker.join();
    }
};

SceneManager::SceneManager(SceneSource& src, ProjectSettings& project)
    : source(src),
      settings(project),
      activeScene(std::make_unique<Scene>("Untitled", -1)),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    activeScene->Activate();
    persistentScene->Activate();
}

SceneManager::~SceneManager() {
    UnloadAll();
}

// Workers are joined first, since they still read from the source and write into their AsyncLoad.
// Both Scene objects stay allocated, so the destructor goes over them again after an explicit
// call.
void SceneManager::UnloadAll() {
    for (auto& load : loads) load->Join();
    loads.clear();
    ready.reset();
    if (activeScene) {
        source.SceneUnloading(*activeScene);
        activeScene->Unload();
    }
    if (persistentScene) {
        source.SceneUnloading(*persistentScene);
        persistentScene->Unload();
    }
}

void SceneManager::LoadScene(std::string_view name) {
    CoreServices::Current().scenes().RequestLoad(name);
}
void SceneManager::LoadScene(int index) {
    CoreServices::Current().scenes().RequestLoad(index);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return CoreServices::Current().scenes().RequestLoadAsync(name);
}
Scene& SceneManager::GetActiveScene() {
    return CoreServices::Current().scenes().active();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(CoreServices::Current().project().scenes.size());
}

// Given a child, this warns and then moves the whole tree from its root, not the child alone. An
// object that is null or in no scene is ignored.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene()) return;
    Transform* root = object->transform().root();
    SceneManager& sm = CoreServices::Current().scenes();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad only works for root objects: '", object->name(), "'");
    root->gameObject().scene()->MoveTo(&root->gameObject(), sm.persistent());
}

bool SceneManager::RequestLoad(std::string_view name) {
    if (!source.SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        return false;
    }
    // Runs after the existence check, so a mistyped name leaves an earlier request standing.
    Overtake(name);
    pendingName.assign(name);
    pending = true;
    // Overtake has just raised the counter, so this serial matches no background load and
    // ApplyPendingLoad will read the file itself.
    pendingSerial = requests;
    return true;
}

bool SceneManager::RequestLoad(int buildIndex) {
    const auto& list = settings.scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded: the build has ",
                   list.size(), " scenes");
        return false;
    }
    return RequestLoad(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!source.SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        // A missing scene still gives the caller an operation, already done, so code that waits on
        // it does not hang or meet a null.
        op->isDone = true;
        return op;
    }
    Overtake(name);
    auto load = std::make_unique<AsyncLoad>();
    load->name.assign(name);
    load->serial = requests;
    load->op = op;
    AsyncLoad* raw = load.get();
    // Path and label are built here and moved into the worker as strings, because the caller's
    // name view may be gone by the time the thread runs.
    std::string path = source.ScenePath(name);
    std::string label = "scenes/" + std::string(name) + ".json";
    // The worker only reads and parses, logging into its own buffer: building objects and
    // writing the log stay on the main thread.
    const SceneSource* files = &source;
    raw->worker = std::thread([raw, files, path = std::move(path), label = std::move(label)] {
        Log::RedirectThisThread(&raw->messages);
        raw->doc = files->ReadScene(path, label);
        Log::RedirectThisThread(nullptr);
        // The release store pairs with the acquire load in PollAsync: once the flag reads true,
        // the document and the messages are visible too. It has to stay the last write to the
        // record.
        raw->finished.store(true, std::memory_order_release);
    });
    loads.push_back(std::move(load));
    return op;
}

void SceneManager::Overtake(std::string_view name) {
    // A newer load: whatever was asked before it, still waiting for the end of the frame or
    // still reading in the background, no longer switches.
    ++requests;
    pending = false;
    if (ready) {
        Drop(*ready, name);
        ready.reset();
    }
}

void SceneManager::Drop(AsyncLoad& load, std::string_view laterScene) {
    if (laterScene.empty())
        Log::Info("Scene '", load.name, "' loaded in the background is dropped: a later load won");
    else
        Log::Info("Scene '", load.name, "' loaded in the background is dropped: '", laterScene,
                  "' was asked for later");
    // A dropped load counts as done without its progress reaching 1, which frees anyone waiting on
    // it.
    load.op->isDone = true;
}

void SceneManager::WaitForBackgroundLoads() {
    for (auto& load : loads) load->Join();
}

void SceneManager::PollAsync() {
    for (size_t i = 0; i < loads.size();) {
        AsyncLoad& load = *loads[i];
        AsyncOperation& op = *load.op;
        // Parsing has no progress of its own: creep towards 0.9 while it runs.
        if (!load.finished.load(std::memory_order_acquire)) {
            // Each poll adds 0.05 up to 0.85, so a long parse never shows the 0.9 that means
            // parsed and waiting.
            op.progress = std::min(0.85f, op.progress + 0.05f);
            ++i;
            continue;
        }
        load.Join();
        load.messages.Replay();
        bool done = true;
        if (load.serial != requests) {
            Drop(load, {});
        } else if (!load.doc) {
            Log::Error("Scene '", load.name, "' could not be loaded; the current scene stays");
            op.isDone = true;
        } else {
            op.progress = 0.9f;
            // While activation is held back the load stays in the list at 0.9 and is looked at
            // again on each poll. A newer request can still drop it.
            done = false;
            if (op.allowSceneActivation) {
                // The switch itself happens at the end of this frame.
                pending = true;
                pendingName = load.name;
                pendingSerial = load.serial;
                // The name and serial are copied before this move, which leaves a null slot for
                // the erase below. Only the latest serial gets here, so no other load is waiting
                // in ready.
                ready = std::move(loads[i]);
                done = true;
            }
        }
        // Erasing shifts the next load into slot i, so the index advances only when nothing was
        // removed.
        if (done)
            loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    // The request and the ready load are taken out before switching, because waking the new scene
    // runs game code that may ask for another load. That request then survives for the next call,
    // and cannot free the document in use.
    pending = false;
    std::unique_ptr<AsyncLoad> done = std::move(ready);
    if (done && done->serial == pendingSerial) {
        SwitchTo(done->name, done->doc.get());
        done->op->progress = 1.0f;
        done->op->isDone = true;
        return;
    }
    SwitchTo(pendingName, nullptr);
}

// A null doc means the file is read and parsed here, on the calling thread. Parsing comes before
// any unloading, so a failure returns with the current scene untouched.
void SceneManager::SwitchTo(const std::string& name, const SceneDocument* doc) {
    std::shared_ptr<SceneDocument> parsed;
    if (!doc) {
        parsed = source.ReadScene(source.ScenePath(name), "scenes/" + name + ".json");
        if (!parsed) {
            Log::Error("Scene '", name, "' could not be loaded; the current scene stays");
            return;
        }
        doc = parsed.get();
    }
    // The source lets go of the old scene while its objects still exist; only then are they
    // unloaded and the Scene replaced.
    source.SceneUnloading(*activeScene);
    activeScene->Unload();
    activeScene = std::make_unique<Scene>(name, settings.SceneIndex(name));
    source.BuildScene(*doc, *activeScene);
    activeScene->Activate();
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!source.SceneExists(name)) {
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it is not in the content's scenes folder");
        return false;
    }
    // Cancels requests still waiting, so that none of them replaces this scene at the end of the
    // frame.
    Overtake(name);
    SwitchTo(std::string(name), nullptr);
    return activeScene->name() == name;
}

// False has two outcomes: text that does not parse leaves the old scene running, while a failed
// build leaves the new scene in place and activated.
bool SceneManager::LoadFromText(std::string_view name, std::string_view text) {
    auto doc = source.ParseScene(text, std::string(name) + ".json");
    if (!doc) return false;
    Overtake(name);
    source.SceneUnloading(*activeScene);
    activeScene->Unload();
    activeScene = std::make_unique<Scene>(name, settings.SceneIndex(name));
    const bool ok = source.BuildScene(*doc, *activeScene);
    activeScene->Activate();
    return ok;
}

// The active scene is searched first, so its object hides a persistent one of the same name.
GameObject* SceneManager::Find(std::string_view name) const {
    if (GameObject* go = activeScene->Find(name)) return go;
    return persistentScene->Find(name);
}

}  // namespace parapet
