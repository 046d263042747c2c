/*
 * Loads an image file into an array of 32-bit ARGB pixels without row padding, and counts the
 * distinct values in it.
 */
#include "engine/render/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace parapet {

std::optional<PngImage> PngImage::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Image '", path, "' could not be read: ", IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    PngImage image;
    image.w = argb->w;
    image.h = argb->h;
    image.pixels.resize(static_cast<size_t>(image.w) * image.h);
    // Copied row by row because a surface row may end in padding, which the pixels array leaves
    // out.
    for (int y = 0; y < image.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        std::copy(row, row + image.w, image.pixels.begin() + static_cast<size_t>(y) * image.w);
    }
    SDL_FreeSurface(argb);
    return image;
}

// Sorting a copy brings equal values together for unique to drop. The count is capped: 5 colours
// with a limit of 3 give 3. Pixels that differ only in alpha count separately.
int PngImage::DistinctColors(int limit) const {
    std::vector<uint32_t> sorted(pixels);
    std::sort(sorted.begin(), sorted.end());
    const auto count = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
    return static_cast<int>(std::min<long>(count, limit));
}

}  // namespace parapet
