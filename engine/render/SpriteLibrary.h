#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace parapet {

class AssetDatabase;
class TextureFile;

// The sprite sheet description, content/art/sprites.json, read once:
//   {"sprites": {"wall_0": {"file": "wall_0.svg", "pivot": [0.5, 0.0], "pixelsPerUnit": 100,
//                           "rect": [x, y, w, h], "border": [left, bottom, right, top]}}}
// "file" is relative to content/art/; the rest is optional (pivot in the middle, 100 pixels per
// unit, the whole file, no border; rect and border in file pixels). A name the sheet does not
// list is looked for as art/<name>.svg, then art/<name>.png. Images are shared between sprites.
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::string contentRoot);
    ~SpriteLibrary();

    // The sprite, or the placeholder with the missing name logged.
    std::shared_ptr<Sprite> Load(std::string_view name);
    // The shared image for a file under art/; nullptr (logged) when it cannot be read.
    std::shared_ptr<TextureFile> File(const std::string& relative);
    // Lets every texture go (before the renderer that made them does).
    void ReleaseTextures();

private:
    struct Entry {
        std::string file;
        Vector2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100.0f;
        bool hasRect = false;
        SpriteRect rect;
        SpriteBorder border;
    };
    void ReadSheet();
    void ReadSheetFile(const std::string& path);

    std::string root;
    bool sheetRead = false;
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, std::shared_ptr<TextureFile>, std::less<>> files;
};

}  // namespace parapet
