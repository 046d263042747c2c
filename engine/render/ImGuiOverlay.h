#pragma once

#include <span>

struct ImGuiContext;
struct ImFont;
struct SDL_Renderer;
struct SDL_Window;

namespace parapet {

struct OverlayLabel;

// The performance overlay's text, drawn with Dear ImGui (its SDL2 platform backend when there is
// a window, its SDL_Renderer backend always). The context exists only while there is text.
class ImGuiOverlay {
public:
    ImGuiOverlay() = default;
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // `window` may be null (headless): the display size is then the output size in pixels.
    void Draw(SDL_Renderer* renderer, SDL_Window* window, std::span<const OverlayLabel> labels,
              float displayWidth, float displayHeight, float deltaSeconds);
    void Shutdown();

private:
    bool Init(SDL_Renderer* renderer, SDL_Window* window);

    ImGuiContext* context = nullptr;
    ImFont* font = nullptr;
    SDL_Renderer* owner = nullptr;
    bool platform = false;
};

}  // namespace parapet
