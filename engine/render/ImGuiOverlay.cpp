/*
 * Draws text labels through a Dear ImGui context that the first Draw with labels creates and a
 * change of renderer rebuilds. Each Draw runs one whole ImGui frame: the backends begin it, a bare
 * full-screen window collects the text, and the result goes to the renderer. The owner and
 * platform fields record which backends started, so that Shutdown ends just those.
 */
#include "engine/render/ImGuiOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "engine/render/PerformanceOverlay.h"
#include "engine/render/third_party/imgui_impl_sdlrenderer.h"

namespace parapet {

namespace {
constexpr float kAtlasSize = 32.0f;  // glyphs are drawn smaller from this size
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

ImGuiOverlay::~ImGuiOverlay() {
    Shutdown();
}

bool ImGuiOverlay::Init(SDL_Renderer* renderer, SDL_Window* window) {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::error_code ec;
    // With an error code, exists reports false instead of throwing, and the built-in font takes
    // over.
    font = std::filesystem::exists(kFont, ec) ? io.Fonts->AddFontFromFileTTF(kFont, kAtlasSize)
                                              : nullptr;
    if (!font) font = io.Fonts->AddFontDefault();
    platform = window != nullptr && ImGui_ImplSDL2_InitForSDLRenderer(window);
    if (!ImGui_ImplSDLRenderer_Init(renderer)) {
        // owner is still null here, so Shutdown skips the renderer backend that failed but ends
        // the platform backend and the context.
        Shutdown();
        return false;
    }
    owner = renderer;
    return true;
}

void ImGuiOverlay::Shutdown() {
    if (!context) return;
    // The backends act on the current context, so it is selected first and destroyed only after
    // they have ended.
    ImGui::SetCurrentContext(context);
    if (owner) ImGui_ImplSDLRenderer_Shutdown();
    if (platform) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    context = nullptr;
    font = nullptr;
    owner = nullptr;
    platform = false;
}

void ImGuiOverlay::Draw(SDL_Renderer* renderer, SDL_Window* window,
                        std::span<const OverlayLabel> labels, float displayWidth,
                        float displayHeight, float deltaSeconds) {
    if (labels.empty() || !renderer) return;
    // The renderer backend is bound to the renderer it was started with, so a different one needs
    // a fresh start.
    if (context && owner != renderer) Shutdown();
    if (!context && !Init(renderer, window)) return;
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplSDLRenderer_NewFrame();
    if (platform) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        // Without the platform backend nothing else sets the display size, which the window below
        // takes as its own.
        io.DisplaySize = ImVec2(displayWidth, displayHeight);
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    }
    // ImGui needs a positive time step, so zero or negative becomes 0.0001. Set after the platform
    // backend's new frame, this replaces the step measured there.
    io.DeltaTime = deltaSeconds > 1e-4f ? deltaSeconds : 1e-4f;
    ImGui::NewFrame();
    // A fixed-size window: an auto-sized one draws nothing on its first frame.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("PerformanceOverlay", nullptr, flags)) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        for (const OverlayLabel& l : labels) {
            const ImU32 colour =
                ImGui::ColorConvertFloat4ToU32(ImVec4(l.color.r, l.color.g, l.color.b, l.color.a));
            draw->AddText(font, static_cast<float>(l.fontSize > 1 ? l.fontSize : 1),
                          ImVec2(l.x, l.y), colour, l.text);
        }
    }
    // End is due whatever Begin returned, and the pop matches the two pushes above.
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace parapet
