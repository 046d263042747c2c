#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace parapet {

// One image of the art folder, shared by every sprite cut from it. Vector art keeps its SVG text
// and is rasterized when a renderer first asks for it, at the density the window needs; bitmaps
// are decoded as they are. Without a renderer (tests, tools) only the natural size is known.
class TextureFile {
public:
    enum class Format { Svg, Png, Placeholder };

    // Reads the file and its natural size; nullptr (logged, with the path) when it is unusable.
    static std::shared_ptr<TextureFile> Open(const std::string& path);
    // A magenta and black checker board for whatever is missing.
    static std::shared_ptr<TextureFile> Checker();

    TextureFile(Format format, std::string path, std::string bytes, float width, float height);
    ~TextureFile();
    TextureFile(const TextureFile&) = delete;
    TextureFile& operator=(const TextureFile&) = delete;

    Format format() const { return kind; }
    const std::string& path() const { return filePath; }
    // Natural size in file pixels (SVG user units).
    float width() const { return naturalWidth; }
    float height() const { return naturalHeight; }

    // Texture pixels per file pixel when the window's scale is 1: 100 / the pixels per unit of
    // the first sprite cut from it, so art drawn at any density lands at 100 texture pixels per
    // world unit. Later calls keep the first choice.
    void ChooseDensity(float factor);
    float densityFactor() const { return density; }

    // The texture for this renderer, rasterized for `windowScale`; rebuilt when the renderer
    // or the scale changes. nullptr when it cannot be made (logged once).
    SDL_Texture* Get(SDL_Renderer* renderer, float windowScale) {
        // The texture made last time, when it still fits (every sprite drawn asks, every frame).
        if (texture && owner == renderer &&
            builtScale == (kind == Format::Svg ? windowScale * density : 1.0f))
            return texture;
        return Make(renderer, windowScale);
    }
    // Drops the texture (before its renderer goes away).
    void Release();

    // The natural size an SVG document declares (width/height in px or plain numbers, else its
    // viewBox); false when it declares none that can be read without rasterizing.
    static bool ReadSvgSize(std::string_view svg, float& width, float& height);

private:
    SDL_Texture* Make(SDL_Renderer* renderer, float windowScale);
    bool Build(SDL_Renderer* renderer, float windowScale);

    Format kind;
    std::string filePath;
    std::string data;  // SVG text, kept to rasterize again at another density
    float naturalWidth;
    float naturalHeight;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    float builtScale = 0.0f;
    float density = 1.0f;
    bool densityChosen = false;
    bool failed = false;
};

}  // namespace parapet
