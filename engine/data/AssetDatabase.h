#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace parapet {

class GameObject;

// Assets by kind and name, loaded once and shared. Each kind has a loader that finds its files
// under the content folder; templates (prefabs) are built once from their file and kept.
class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<Asset>(AssetDatabase&, std::string_view name)>;

    explicit AssetDatabase(std::string contentRoot);
    ~AssetDatabase();

    // The running engine's assets; the runtime sets it while it wires an engine.
    static AssetDatabase& Current();
    static bool HasCurrent() { return current != nullptr; }
    static void SetCurrent(AssetDatabase* assets) { current = assets; }

    void RegisterLoader(std::string_view kind, Loader loader);
    // The asset, or nullptr with a logged error naming it.
    std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name);
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(Load(T::kKind, name));
    }
    // Puts an asset in place by hand (tests, generated assets).
    void Add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> asset);

    // A template from content/prefabs/<name>.json or content/Resources/<name>.json.
    GameObject* LoadTemplate(std::string_view name);
    // A text file from content/Resources/<name>.json or .txt.
    std::shared_ptr<TextAsset> LoadText(std::string_view name);

    const std::string& root() const { return contentRoot; }
    std::string Path(std::string_view relative) const;
    // Reads a whole file; nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    // A name used as a path must stay inside the content folder.
    static bool IsSafeName(std::string_view name);

private:
    static inline AssetDatabase* current = nullptr;
    std::string contentRoot;
    std::map<std::string, Loader, std::less<>> loaders;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;  // "kind:name"
    std::map<std::string, std::vector<std::unique_ptr<GameObject>>, std::less<>> templates;
};

// Loading by name from content/Resources/, as game code asks for it.
class Resources {
public:
    static GameObject* LoadTemplate(std::string_view name);
    static std::shared_ptr<TextAsset> LoadText(std::string_view name);
};

}  // namespace parapet
