// The audio part's component types and clip loader.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthCache.h"
#include "engine/audio/SynthLoader.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

namespace {

// content/audio/<name>.json (a synthesized recipe), .wav or .ogg.
std::shared_ptr<Asset> LoadAudioClip(AssetDatabase& db, std::string_view name) {
    const std::string base = db.Path("audio/" + std::string(name));
    if (auto text = AssetDatabase::ReadFile(base + ".json")) {
        // Rendered once per recipe and kept on disk: a start only reads what it rendered before.
        const std::optional<SynthRecipe> recipe = SynthLoader::ParseRecipe(name, *text);
        return recipe ? SynthCache::Build(name, *text, *recipe) : nullptr;
    }
    for (const char* ext : {".wav", ".ogg"}) {
        auto bytes = AssetDatabase::ReadFile(base + ext);
        if (!bytes) continue;
        auto* data = reinterpret_cast<const std::byte*>(bytes->data());
        return AudioClip::Load(name, std::span<const std::byte>(data, bytes->size()));
    }
    return nullptr;
}

}  // namespace

void InstallAudio(Engine& engine) {
    engine.components().Register<AudioSource>("AudioSource");
    engine.assets().RegisterLoader(AudioClip::kKind, LoadAudioClip);
}

}  // namespace parapet
