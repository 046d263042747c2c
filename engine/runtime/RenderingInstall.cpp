// The render part's component types, asset loaders and frame modules.
#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

// Registers the camera and sprite types, gives the engine its render module, and links two other
// services to drawing: sprite assets load through that module, and input positions go through the
// main camera.
void InstallRendering(Engine& engine) {
    engine.components().Register<Camera>("Camera");
    engine.components().Register<SpriteRenderer>("SpriteRenderer");

    auto owned = std::make_unique<RenderModule>(engine, engine.contentRoot());
    // Taken before the move empties `owned`. The engine owns the module from then on, so the
    // sprite loader below may only run while the engine's modules live.
    RenderModule* module = owned.get();
    engine.AddModule(std::move(owned));
    engine.assets().RegisterLoader(Sprite::kKind, [module](AssetDatabase&, std::string_view name) {
        std::shared_ptr<Sprite> sprite = module->sprites().Load(name);
        if (sprite) module->PrepareTexture(sprite->texture());
        return std::shared_ptr<Asset>(sprite);
    });

    // Scripted input names world points; the main camera turns them into screen points.
    engine.input().worldToScreen = [](Vector2 world) {
        // Looked up at each call, so a change of main camera takes effect; with none, the point
        // passes through unchanged.
        Camera* camera = Camera::main();
        if (!camera) return world;
        const Vector3 p = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        return Vector2{p.x, p.y};
    };
}

}  // namespace parapet
