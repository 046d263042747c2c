/*
 * Runs the drawing of a frame and the bookkeeping around it. Render decides whether the frame is
 * drawn and records that in State with the renderer and its size; Present relies on those values
 * to add the overlay, save due screenshots and flip, so it must follow Render. DrawFrame shares
 * DrawWorld and DrawOverlay with them but bypasses the decision, the screenshots and the flip.
 * Cameras, layers, screenshot requests and overlay labels gather in State between frames, and
 * Present turns over the labels even when nothing was drawn.
 */
#include "engine/render/RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImGuiOverlay.h"
#include "engine/render/PerformanceOverlay.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpritePass.h"
#include "engine/render/TextureFile.h"

namespace parapet {

struct RenderModule::State {
    State(CoreServices& e, const std::string& contentRoot) : engine(e), library(contentRoot) {}

    CoreServices& engine;
    SpriteLibrary library;
    SpritePass pass;
    SpriteBatch batch;
    // Cameras and layers are borrowed pointers: each must be removed before its object is
    // destroyed, or the next frame follows a dangling pointer.
    std::vector<Camera*> cameras;
    struct Layer {
        RenderLayer* layer;
        int order;
    };
    std::vector<Layer> layers;

    // Labels gather in pending, and Present moves them to shown so that LastOverlayLabels can
    // still report a finished frame.
    std::array<OverlayLabel, PerformanceOverlay::kMaxLabels> pending{}, shown{};
    size_t pendingCount = 0, shownCount = 0;

    struct Shot {
        std::string path;
        double seconds;
        bool done = false;
    };
    std::vector<Shot> shots;
    int written = 0;

    ImGuiOverlay overlay;
    int frames = 0;
    bool due = false;      // a screenshot is due this frame
    bool drawing = false;  // this frame is drawn (between Render and Present)
    void* renderer = nullptr;
    int width = 0, height = 0;
    bool warnedNoCamera = false;
};

namespace {

bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (ok) {
        // What the player sees is opaque.
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch in bytes, because a surface row may be longer than w * 4.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) +
                                                    static_cast<size_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Screenshot '", path, "' could not be written: ", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace

RenderModule::RenderModule(CoreServices& engine, const std::string& contentRoot)
    : state(std::make_unique<State>(engine, contentRoot)), previous(current) {
    // The initializer list has already saved the earlier module in previous, so the destructor can
    // put it back. Nested modules should be destroyed in reverse order of creation; one destroyed
    // while it is not current leaves current alone.
    current = this;
}

RenderModule::~RenderModule() {
    for (const State::Shot& s : state->shots)
        if (!s.done)
            Log::Warning("Screenshot '", s.path, "' at ", s.seconds,
                         " s was not written: the run ended before it");
    state->overlay.Shutdown();
    state->library.ReleaseTextures();
    if (current == this) current = previous;
}

SpriteLibrary& RenderModule::sprites() {
    return state->library;
}
void RenderModule::PrepareTexture(TextureFile& file) {
    Window* window = Window::Current();
    if (!window || window->headless()) return;
    auto* r = static_cast<SDL_Renderer*>(window->NativeRenderer());
    int w = 0, h = 0;
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // Asks for the same scale DrawWorld passes on for this output size, so the image is prepared
    // at the size it will be drawn with.
    file.Get(r, WindowScale(w, h));
}

SpritePass& RenderModule::spritePass() {
    return state->pass;
}

void RenderModule::AddCamera(Camera* camera) {
    // Adding a camera twice has no effect. Registration order matters: MainCamera returns the
    // first tagged one.
    if (std::find(state->cameras.begin(), state->cameras.end(), camera) == state->cameras.end())
        state->cameras.push_back(camera);
}

void RenderModule::RemoveCamera(Camera* camera) {
    std::erase(state->cameras, camera);
}

Camera* RenderModule::MainCamera() const {
    for (Camera* c : state->cameras)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void RenderModule::AddLayer(RenderLayer* layer, int order) {
    // Removing first makes a repeated call change the layer's order instead of drawing it twice.
    // upper_bound then places it after layers of equal order, so ties draw in the order they were
    // added.
    RemoveLayer(layer);
    auto at = std::upper_bound(state->layers.begin(), state->layers.end(), order,
                               [](int o, const State::Layer& l) { return o < l.order; });
    state->layers.insert(at, {layer, order});
}

void RenderModule::RemoveLayer(RenderLayer* layer) {
    std::erase_if(state->layers, [layer](const State::Layer& l) { return l.layer == layer; });
}

void RenderModule::RequestScreenshot(std::string path, double seconds) {
    State::Shot shot{std::move(path), seconds};
    // Keeps requests sorted by time, with equal times in request order, so shots that fall due in
    // one frame are written in that sequence.
    auto at = std::upper_bound(state->shots.begin(), state->shots.end(), seconds,
                               [](double s, const State::Shot& o) { return s < o.seconds; });
    state->shots.insert(at, std::move(shot));
}

int RenderModule::screenshotsWritten() const {
    return state->written;
}
int RenderModule::framesDrawn() const {
    return state->frames;
}

float RenderModule::WindowScale(int pixelWidth, int pixelHeight) {
    // The larger ratio wins, so the art is sharp enough along both axes. The 0.01 keeps a float
    // error from pushing an exact step up: 1920 x 1080 gives 1.5, then ceil(5.99) / 4 = 1.5, while
    // 1300 x 720 gives about 1.016, then ceil(4.05) / 4 = 1.25.
    const float s = std::max(static_cast<float>(pixelWidth) / 1280.0f,
                             static_cast<float>(pixelHeight) / 720.0f);
    // Quarter steps, so a window dragged wider does not rasterize the art again every frame.
    return std::clamp(std::ceil(s * 4.0f - 0.01f) / 4.0f, 0.5f, 4.0f);
}

void RenderModule::AddOverlayLabel(const OverlayLabel& label) {
    // Labels beyond the fixed capacity are dropped without a message.
    if (state->pendingCount < state->pending.size()) state->pending[state->pendingCount++] = label;
}

std::span<const OverlayLabel> RenderModule::LastOverlayLabels() const {
    // The span views State's own array, so its contents change at the next Present; copy the
    // labels to keep them longer.
    return {state->shown.data(), state->shownCount};
}

bool RenderModule::drawingThisFrame() const {
    return state->drawing;
}

void RenderModule::DrawWorld(void* nativeRenderer, int w, int h) {
    auto* r = static_cast<SDL_Renderer*>(nativeRenderer);
    State& s = *state;
    ++s.frames;
    const Vector2 screen = Camera::ScreenSize();
    // Output pixels per screen point: an output 2560 wide over 1280 points gives 2.
    const float pixelScale = static_cast<float>(w) / screen.x;
    const float windowScale = WindowScale(w, h);

    Camera* camera = MainCamera();
    const Color bg = camera ? camera->backgroundColor : Color::black();
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderClear(r);

    if (camera) {
        s.pass.Prepare(*camera, {static_cast<float>(w), static_cast<float>(h), pixelScale},
                       s.frames);
        s.pass.Submit(s.batch, r, windowScale);
    } else if (!s.warnedNoCamera && s.pass.registered() > 0) {
        s.warnedNoCamera = true;
        Log::Warning("No camera tagged MainCamera: the world's sprites are not drawn");
    }

    if (!s.layers.empty()) {
        RenderContext context(r, s.batch, static_cast<float>(w), static_cast<float>(h), pixelScale,
                              windowScale);
        s.batch.Begin(r);
        // Indexing reads the list afresh on each step, so a layer that adds another while drawing
        // cannot leave a dangling iterator here.
        for (size_t i = 0; i < s.layers.size(); ++i) s.layers[i].layer->Draw(context);
        s.batch.End();
    }
}

void RenderModule::DrawOverlay(void* nativeRenderer) {
    State& s = *state;
    if (s.pendingCount == 0) return;
    auto* r = static_cast<SDL_Renderer*>(nativeRenderer);
    Window* shown = Window::Current();
    // DrawFrame may be given a renderer that is not the window's, so the overlay gets the window
    // only when the two belong together.
    SDL_Window* window = shown && !shown->headless() && shown->NativeRenderer() == r
                             ? static_cast<SDL_Window*>(shown->NativeWindow())
                             : nullptr;
    const Vector2 screen = Camera::ScreenSize();
    s.overlay.Draw(r, window, {s.pending.data(), s.pendingCount}, screen.x, screen.y,
                   Time::ToSeconds(s.engine.clock().unscaledDeltaTicks));
}

bool RenderModule::DrawFrame(void* nativeRenderer, int w, int h) {
    if (!nativeRenderer || w <= 0 || h <= 0) return false;
    // Pending labels are drawn here but not cleared; they stay until Present.
    DrawWorld(nativeRenderer, w, h);
    DrawOverlay(nativeRenderer);
    return true;
}

void RenderModule::Render() {
    State& s = *state;
    Window* window = Window::Current();
    const int64_t now = s.engine.clock().unscaledTicks;
    // Recomputed each frame. A shot stays due from its time on until Present marks it done, so a
    // clock that jumps past the time still triggers it.
    s.due = false;
    for (const State::Shot& shot : s.shots)
        if (!shot.done && now >= Time::ToTicks(shot.seconds)) s.due = true;

    s.renderer = window ? window->NativeRenderer() : nullptr;
    const bool headless = !window || window->headless();
    // A headless run needs both a renderer and a due shot; a window needs only the renderer.
    s.drawing = s.renderer && (!headless || s.due);
    if (!s.drawing) {
        // Frames that skip DrawWorld never reach the pass's Prepare, so it is compacted here
        // instead.
        s.pass.Compact();
        return;
    }
    SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(s.renderer), &s.width, &s.height);
    if (s.width <= 0 || s.height <= 0) {
        s.drawing = false;  // a minimized window
        s.pass.Compact();
        return;
    }
    DrawWorld(s.renderer, s.width, s.height);
}

void RenderModule::Present() {
    State& s = *state;
    const int64_t now = s.engine.clock().unscaledTicks;
    if (s.drawing) {
        auto* r = static_cast<SDL_Renderer*>(s.renderer);
        // The overlay goes down before the read-back, so it appears in screenshots too.
        DrawOverlay(r);
        for (State::Shot& shot : s.shots) {
            if (shot.done || now < Time::ToTicks(shot.seconds)) continue;
            // Marked before saving, so a failed write is reported once and not retried every
            // frame.
            shot.done = true;
            if (SavePng(r, s.width, s.height, shot.path)) {
                ++s.written;
                Log::Info("Screenshot written: ", shot.path, " (", s.width, " x ", s.height,
                          ", at ", Time::ToSeconds(now), " s)");
            }
        }
        Window* window = Window::Current();
        // Must come after SavePng: SDL does not guarantee the back buffer's contents once it has
        // been presented.
        if (window && !window->headless()) SDL_RenderPresent(r);
    } else if (s.due) {
        for (State::Shot& shot : s.shots) {
            // Due shots are closed with an error in a frame that could not be drawn, for lack of a
            // renderer or of a usable output size.
            if (shot.done || now < Time::ToTicks(shot.seconds)) continue;
            shot.done = true;
            Log::Error("Screenshot '", shot.path,
                       "' could not be written: nothing draws in this run");
        }
    }
    s.drawing = false;
    // The overlay's lines live for one frame.
    std::copy_n(s.pending.begin(), s.pendingCount, s.shown.begin());
    s.shownCount = s.pendingCount;
    s.pendingCount = 0;
}

void RenderModule::SceneUnloading(Scene&) {
    state->warnedNoCamera = false;
}

}  // namespace parapet
