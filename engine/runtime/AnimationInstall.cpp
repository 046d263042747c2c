// The anim part's component types, asset loaders and frame modules.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

// Registers the component type, the frame module and two asset loaders. Loading a controller pulls
// in its clips, and a clip its sprites, through the same database, so the clip loader has to be
// registered before any controller is loaded.
void InstallAnimation(Engine& engine) {
    engine.components().Register<Animator>("Animator");
    engine.AddModule(std::make_unique<AnimationModule>());

    engine.assets().RegisterLoader(
        AnimationClip::kKind,
        [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<Asset> {
            // The asset name is put between folder and suffix: "walk" is read from
            // anim/walk.clip.json under the path the database gives.
            const std::string path = db.Path("anim/" + std::string(name) + ".clip.json");
            auto text = AssetDatabase::ReadFile(path);
            // An unreadable file yields null instead of an asset.
            if (!text) return nullptr;
            auto clip = AnimationClip::Parse(
                *text, path, [&db](std::string_view sprite) { return db.Load<Sprite>(sprite); });
            // Parsing may yield null as well, so the name is set only on a real clip.
            if (clip) clip->SetAssetName(name);
            return clip;
        });
    engine.assets().RegisterLoader(
        AnimatorController::kKind,
        [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<Asset> {
            const std::string path = db.Path("anim/" + std::string(name) + ".controller.json");
            auto text = AssetDatabase::ReadFile(path);
            if (!text) return nullptr;
            // Each clip name the parser passes to this callback is loaded as a clip asset.
            auto controller = AnimatorController::Parse(
                *text, path, [&db](std::string_view clip) { return db.Load<AnimationClip>(clip); });
            if (controller) controller->SetAssetName(name);
            return controller;
        });
}

}  // namespace parapet
