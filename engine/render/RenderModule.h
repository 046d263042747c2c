#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"

namespace parapet {

class Camera;
class CoreServices;
class RenderLayer;
class SpriteLibrary;
class SpritePass;
class TextureFile;
struct OverlayLabel;

// Draws each frame after LateUpdate to the window's renderer: in Render, the main camera's
// background, the world's sprites and the render layers; modules added later draw over that in
// their own Render (the screen UI); in Present, the performance overlay on top, the screenshots
// that are due, and the flip. A window shows every frame; a headless run draws only the frames
// it writes as screenshots (--screenshot FILE@SECONDS, due when the unscaled game clock reaches
// SECONDS), and drawingThisFrame() tells other modules whether to bother.
class RenderModule final : public EngineModule {
public:
    // Sprite sheets come from the content folder; the clock times screenshots and the overlay.
    RenderModule(CoreServices& engine, const std::string& contentRoot);
    ~RenderModule() override;

    // The render module of the current engine; nullptr without one.
    static RenderModule* Current() { return current; }

    void Render() override;
    void Present() override;
    void SceneUnloading(Scene& scene) override;

    // Between this module's Render and Present: is this frame drawn at all?
    bool drawingThisFrame() const;

    SpriteLibrary& sprites();
    // Rasterizes an image now when a window shows the game, so a sprite first seen mid-battle
    // does not stall its frame (headless runs draw too seldom to bother).
    void PrepareTexture(TextureFile& file);
    SpritePass& spritePass();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // The first enabled camera on an object tagged "MainCamera".
    Camera* MainCamera() const;

    void AddLayer(RenderLayer* layer, int order);
    void RemoveLayer(RenderLayer* layer);

    // Writes the frame a player sees as PNG once the unscaled clock reaches `seconds`.
    void RequestScreenshot(std::string path, double seconds);
    int screenshotsWritten() const;

    // Draws one complete frame (world, layers, overlay; not presented) to a renderer of this
    // size in pixels. False when there is nothing to draw with.
    bool DrawFrame(void* nativeRenderer, int pixelWidth, int pixelHeight);
    // Frames drawn so far.
    int framesDrawn() const;
    // Texture pixels per file pixel at 100 pixels per unit, for the output's size.
    static float WindowScale(int pixelWidth, int pixelHeight);

    // The overlay's lines, gathered during a frame (PerformanceOverlay).
    void AddOverlayLabel(const OverlayLabel& label);
    std::span<const OverlayLabel> LastOverlayLabels() const;

private:
    void DrawWorld(void* nativeRenderer, int pixelWidth, int pixelHeight);
    void DrawOverlay(void* nativeRenderer);

    struct State;
    std::unique_ptr<State> state;
    static inline RenderModule* current = nullptr;
    RenderModule* previous = nullptr;
};

}  // namespace parapet
