/*
 * Turns an image file into an SDL texture in two stages. Open() reads the bytes and finds the
 * natural size, which needs no renderer; the texture is made later, when Make() finds that the
 * kept one does not fit the renderer and scale asked for, and Build() decodes the kept bytes
 * again. Only SVG depends on the scale, so bitmaps survive a window resize. A failed build is
 * remembered for its renderer and scale until Release() or a request with other values. Textures
 * belong to their renderer, so Release() has to run before that renderer is destroyed.
 */
#include "engine/render/TextureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace parapet {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The value of attribute `name` inside an element's opening tag.
bool Attribute(std::string_view tag, std::string_view name, std::string_view& value) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The name must start the tag or follow whitespace, so in `stroke-width="2" width="40"`
        // the search for "width" passes over the first hit, which follows a '-', and returns 40.
        const bool boundary = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const size_t end = tag.find(quote, p + 1);
                // A quote that is not closed ends the search as a failure. On success `value`
                // points into `tag` and lives only as long as that text.
                if (end == std::string_view::npos) return false;
                value = tag.substr(p + 1, end - p - 1);
                return true;
            }
        }
        at += name.size();
    }
    return false;
}

// "240", "240px", " 240.5 " → number; units other than px (mm, %, em) are not read here.
bool Length(std::string_view text, float& out) {
    // strtod needs a terminated string, which a view does not promise; `rest` below points into
    // this copy.
    std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    std::string_view rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    if (!rest.empty() && rest != "px") return false;
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(v > 0.0)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool TextureFile::ReadSvgSize(std::string_view svg, float& width, float& height) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return false;
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(open + 4, close - open - 4);
    std::string_view w, h, box;
    float fw = 0, fh = 0;
    // Both lengths must be readable, or neither is used: width="100%" with height="50" goes on to
    // the viewBox. The outputs are written only on success.
    if (Attribute(tag, "width", w) && Attribute(tag, "height", h) && Length(w, fw) &&
        Length(h, fh)) {
        width = fw;
        height = fh;
        return true;
    }
    if (Attribute(tag, "viewBox", box)) {
        std::string s(box);
        // The four numbers may be split by commas or spaces; with commas blanked, strtof skips
        // either. "0,0,64,32" gives v = {0, 0, 64, 32}, so the size is 64 by 32, and the origin in
        // v[0] and v[1] is not used.
        for (char& c : s)
            if (c == ',') c = ' ';
        float v[4];
        const char* p = s.c_str();
        for (float& f : v) {
            char* end = nullptr;
            f = std::strtof(p, &end);
            if (end == p) return false;
            p = end;
        }
        if (v[2] > 0 && v[3] > 0) {
            width = v[2];
            height = v[3];
            return true;
        }
    }
    return false;
}

TextureFile::TextureFile(Format format, std::string path, std::string bytes, float width,
                         float height)
    : kind(format),
      filePath(std::move(path)),
      data(std::move(bytes)),
      naturalWidth(width),
      naturalHeight(height) {}

TextureFile::~TextureFile() {
    Release();
}

void TextureFile::ChooseDensity(float factor) {
    // A zero, negative or NaN factor is ignored without using up the one choice, so a later valid
    // call still counts.
    if (densityChosen || !(factor > 0.0f)) return;
    density = factor;
    densityChosen = true;
}

// Also forgets the owner and scale, which lets Make() try again after an earlier failure.
void TextureFile::Release() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    owner = nullptr;
    builtScale = 0.0f;
}

std::shared_ptr<TextureFile> TextureFile::Open(const std::string& path) {
    auto bytes = AssetDatabase::ReadFile(path);
    if (!bytes) {
        Log::Error("Sprite file '", path, "' could not be read");
        return nullptr;
    }
    if (EndsWith(path, ".svg")) {
        float w = 0, h = 0;
        if (!ReadSvgSize(*bytes, w, h)) {
            // Let the rasterizer tell the size it would draw at.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            // The SVG loader leaves the stream open, hence the close on the next line; IMG_Load_RW
            // below is passed 1 and closes its stream itself, even when it fails.
            SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!s) {
                Log::Error("Sprite file '", path, "' is not a usable SVG: ", IMG_GetError());
                return nullptr;
            }
            w = static_cast<float>(s->w);
            h = static_cast<float>(s->h);
            SDL_FreeSurface(s);
        }
        return std::make_shared<TextureFile>(Format::Svg, path, std::move(*bytes), w, h);
    }
    if (EndsWith(path, ".png")) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!s) {
            Log::Error("Sprite file '", path, "' is not a usable PNG: ", IMG_GetError());
            return nullptr;
        }
        // The decoded picture serves only for its size here. The file's bytes are kept, and
        // Build() decodes them once there is a renderer.
        const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
        SDL_FreeSurface(s);
        return std::make_shared<TextureFile>(Format::Png, path, std::move(*bytes), w, h);
    }
    Log::Error("Sprite file '", path, "' is neither .svg nor .png");
    return nullptr;
}

std::shared_ptr<TextureFile> TextureFile::Checker() {
    // The empty data is fine for this format: Build() paints the board without reading it.
    return std::make_shared<TextureFile>(Format::Placeholder, "(missing sprite)", std::string(),
                                         16.0f, 16.0f);
}

SDL_Texture* TextureFile::Make(SDL_Renderer* renderer, float windowScale) {
    if (!renderer) return nullptr;
    // With a window scale of 1.5 and a density of 2, an SVG is built at scale 3, so one 20 units
    // wide becomes 60 pixels wide. Get() works out the same value inline, so the two must change
    // together.
    const float scale = kind == Format::Svg ? windowScale * density : 1.0f;
    if (texture && owner == renderer && builtScale == scale) return texture;
    // Sprites ask every frame; without this a broken file would be decoded and logged each time.
    if (failed && owner == renderer && builtScale == scale) return nullptr;
    // Must come before the two assignments below, since it resets both fields.
    Release();
    owner = renderer;
    builtScale = scale;
    failed = !Build(renderer, scale);
    return texture;
}

bool TextureFile::Build(SDL_Renderer* renderer, float scale) {
    SDL_Surface* surface = nullptr;
    SDL_ScaleMode filter = SDL_ScaleModeLinear;
    switch (kind) {
        case Format::Svg: {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            // Rounded up so a fraction of a pixel is not cut off (10.2 * 1.5 = 15.3 gives 16), and
            // at least 1 because an empty surface cannot be made.
            int w = std::max(1, static_cast<int>(std::ceil(naturalWidth * scale)));
            int h = std::max(1, static_cast<int>(std::ceil(naturalHeight * scale)));
            // Stay inside what the renderer can hold.
            const int maxW = info.max_texture_width > 0 ? info.max_texture_width : 16384;
            // A limit of 0 means the renderer reported none, or that the query failed and left
            // `info` zeroed; the fallback then applies.
            const int maxH = info.max_texture_height > 0 ? info.max_texture_height : 16384;
            if (w > maxW || h > maxH) {
                // One factor for both sides keeps the proportions: 8192 by 2048 under a limit of
                // 4096 gives 0.5, so 4096 by 1024. A side of 1 would be cut to 0 here, hence the
                // second lower bound.
                const float fit = std::min(static_cast<float>(maxW) / static_cast<float>(w),
                                           static_cast<float>(maxH) / static_cast<float>(h));
                w = std::max(1, static_cast<int>(static_cast<float>(w) * fit));
                h = std::max(1, static_cast<int>(static_cast<float>(h) * fit));
            }
            SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
            surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
            break;
        }
        case Format::Png: {
            SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
            surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
            break;
        }
        case Format::Placeholder: {
            surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
                const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
                // The first two squares lie on one diagonal and become magenta, the other two
                // black.
                const SDL_Rect quarters[4] = {
                    {0, 0, 8, 8}, {8, 8, 8, 8}, {8, 0, 8, 8}, {0, 8, 8, 8}};
                for (int i = 0; i < 4; ++i)
                    SDL_FillRect(surface, &quarters[i], i < 2 ? magenta : black);
            }
            // Keeps the edges of the squares sharp when the board is enlarged.
            filter = SDL_ScaleModeNearest;
            break;
        }
    }
    if (!surface) {
        Log::Error("Sprite file '", filePath, "' could not be rasterized: ", SDL_GetError());
        return false;
    }
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The texture has its own copy of the pixels, so the surface is freed whether or not the
    // texture was made.
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("Sprite file '", filePath, "' gave no texture: ", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, filter);
    return true;
}

}  // namespace parapet
