/*
 * Finds assets by kind and name, reads them from files under a content root and keeps the results
 * so that later requests share them. Load tries the cache, then checks the name, then turns to
 * LoadText or the loader registered for the kind. Templates are built by SceneLoader and kept in a
 * map of their own, which owns their objects. A load that fails leaves no entry behind, so a later
 * call tries again. The Resources calls go to the current database, which has to be set first.
 */
#include "engine/data/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

namespace parapet {

AssetDatabase::AssetDatabase(std::string root) : contentRoot(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

std::string AssetDatabase::Path(std::string_view relative) const {
    std::string p = contentRoot;
    // An empty root gets no slash, so the relative path is returned unchanged instead of becoming
    // an absolute one.
    if (!p.empty() && p.back() != '/') p.push_back('/');
    p.append(relative);
    return p;
}

std::optional<std::string> AssetDatabase::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, but str() still returns an empty string, so it counts
    // as read.
    ss << in.rdbuf();
    return ss.str();
}

bool AssetDatabase::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets the part after a trailing slash be examined: for "a/" start reaches 2, the size,
    // and the empty last part is rejected.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void AssetDatabase::RegisterLoader(std::string_view kind, Loader loader) {
    loaders[std::string(kind)] = std::move(loader);
}

void AssetDatabase::Add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> a) {
    if (a) a->SetAssetName(name);
    std::string key(kind);
    key.push_back(':');
    key.append(name);
    cache[key] = std::move(a);
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view kind, std::string_view name) {
    std::string key(kind);
    key.push_back(':');
    key.append(name);
    // The cache comes before the name check, so an asset put in place by Add is found even under a
    // name that could not serve as a path.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (!IsSafeName(name)) {
        Log::Error("Asset name '", name, "' (", kind, ") is not a plain content name");
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    if (kind == TextAsset::kKind) {
        asset = LoadText(name);
    } else if (auto it = loaders.find(kind); it != loaders.end()) {
        asset = it->second(*this, name);
    } else {
        Log::Error("No loader for assets of kind '", kind, "' (asked for '", name, "')");
        return nullptr;
    }
    if (!asset) {
        Log::Error("Missing ", kind, " asset '", name, "'");
        return nullptr;  // not cached: the error repeats where it matters
    }
    asset->SetAssetName(name);
    cache[key] = asset;
    return asset;
}

GameObject* AssetDatabase::LoadTemplate(std::string_view name) {
    // An empty slot marks a template whose build has begun but not finished; a nested request for
    // it gets nullptr.
    if (auto it = templates.find(name); it != templates.end())
        return it->second.empty() ? nullptr : it->second.front().get();
    if (!IsSafeName(name)) {
        Log::Error("Template name '", name, "' is not a plain content name");
        return nullptr;
    }
    for (const char* folder : {"prefabs/", "Resources/"}) {
        std::string path = Path(std::string(folder) + std::string(name) + ".json");
        auto text = ReadFile(path);
        if (!text) continue;
        // Reserve the slot first, so a template that names itself does not recurse.
        auto& slot = templates[std::string(name)];
        slot.clear();
        auto built = SceneLoader::LoadTemplate(*text, path);
        if (built.empty()) {
            // Ends the search: a prefabs/ file that yields no objects is not replaced by one of
            // the same name in Resources/. The slot must go, or later calls would take it for a
            // build in progress.
            templates.erase(std::string(name));
            return nullptr;
        }
        // The reference is still good after the build, because inserting other templates into a
        // std::map does not move its entries.
        slot = std::move(built);
        return slot.front().get();
    }
    Log::Error("Missing template '", name, "' (looked in prefabs/ and Resources/)");
    return nullptr;
}

std::shared_ptr<TextAsset> AssetDatabase::LoadText(std::string_view name) {
    // The same key that Load forms, so both ways of asking share one asset.
    std::string key = "TextAsset:" + std::string(name);
    if (auto it = cache.find(key); it != cache.end())
        return std::dynamic_pointer_cast<TextAsset>(it->second);
    if (!IsSafeName(name)) {
        Log::Error("Resource name '", name, "' is not a plain content name");
        return nullptr;
    }
    for (const char* ext : {".json", ".txt"}) {
        auto text = ReadFile(Path("Resources/" + std::string(name) + ext));
        if (!text) continue;
        auto asset = std::make_shared<TextAsset>();
        asset->text = std::move(*text);
        asset->SetAssetName(name);
        cache[key] = asset;
        return asset;
    }
    // Nothing is logged for a missing file here; Load reports it when the request came that way.
    return nullptr;
}

AssetDatabase& AssetDatabase::Current() {
    if (!current) CoreServices::NoEngine("the asset database");
    return *current;
}

GameObject* Resources::LoadTemplate(std::string_view name) {
    return AssetDatabase::Current().LoadTemplate(name);
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view name) {
    return AssetDatabase::Current().LoadText(name);
}

}  // namespace parapet
