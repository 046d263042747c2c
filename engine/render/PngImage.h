#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parapet {

// A PNG read back as 0xAARRGGBB pixels (screenshots in tests and tools).
class PngImage {
public:
    // nullopt (logged) when the file cannot be read as an image.
    static std::optional<PngImage> Load(const std::string& path);

    int width() const { return w; }
    int height() const { return h; }
    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // How many different colours appear, counting up to `limit`.
    int DistinctColors(int limit = 1 << 20) const;

private:
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace parapet
