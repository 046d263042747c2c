/*
 * Resolves a sprite name to a Sprite over a shared image file. The first Load reads every sheet
 * into a map of entries; later calls only look names up there, and a name no sheet lists is tried
 * as a plain image file under art/. The chosen file then comes from a second map, so sprites cut
 * from one image share a single object. Failure ends in a logged placeholder rather than a null
 * result. Sprites themselves are not kept: each Load builds a new one.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/data/JsonText.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/TextureFile.h"

namespace parapet {

using json = nlohmann::json;

namespace {

// `count` numbers that fit floats, or false.
bool Numbers(const json& j, size_t count, float* out) {
    // The length must match exactly, so a rect given as three numbers is refused rather than
    // padded with zeros.
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<float> f = JsonFloat(j[i]);
        if (!f) return false;
        // A failure at a later element leaves the earlier ones written, so callers use the output
        // only when the result is true.
        out[i] = *f;
    }
    return true;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string contentRoot) : root(std::move(contentRoot)) {}

SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::ReleaseTextures() {
    // The map keeps its entries, so sprites and later File calls go on sharing the same objects
    // after the release.
    for (auto& [path, file] : files) file->Release();
}

void SpriteLibrary::ReadSheet() {
    // Set before any reading, so a missing or broken sheet is not read again on every Load.
    sheetRead = true;
    // The main sheet, then any "<something>_sprites.json" in a folder of the art (the UI's, ...),
    // in name order.
    std::vector<std::string> sheets{root + "/art/sprites.json"};
    // With the error code, an art folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code ec;
    std::vector<std::string> more;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/art", ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "sprites.json" && name.ends_with("_sprites.json"))
            more.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting fixes which sheet wins when two define the same
    // sprite.
    std::sort(more.begin(), more.end());
    sheets.insert(sheets.end(), more.begin(), more.end());
    for (const std::string& sheet : sheets) ReadSheetFile(sheet);
}

void SpriteLibrary::ReadSheetFile(const std::string& path) {
    auto text = AssetDatabase::ReadFile(path);
    if (!text) return;  // no sheet: sprites come straight from their files
    const std::optional<json> parsed = ParseJson(*text, path);
    if (!parsed) return;
    const json& doc = *parsed;
    // The order of these tests matters: indexing a const JSON object needs the key to be present.
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error(path, ": expected {\"sprites\": {name: {...}}}");
        return;
    }
    const json& sprites = doc["sprites"];
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const std::string& name = it.key();
        const json& e = it.value();
        const std::string where = path + ": sprite '" + name + "'";
        // Each value is checked before it is read; a JSON library error that still gets out
        // costs this sprite only.
        GuardJson(where, [&] {
            if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
                Log::Error(where, ": field 'file': expected a file name");
                // Leaves only the lambda, so the loop goes on to the next sprite.
                return;
            }
            Entry entry;
            entry.file = e["file"].get<std::string>();
            if (!AssetDatabase::IsSafeName(entry.file)) {
                Log::Error(where, ": field 'file': '", entry.file, "' is not a plain content name");
                return;
            }
            for (const auto& [key, value] : e.items()) {
                if (key == "file") continue;
                // Fresh for every field, so numbers from a rejected value cannot reach the next
                // one. A bad optional field is logged and keeps its default; the sprite still
                // loads.
                float n[4] = {};
                if (key == "pivot") {
                    if (Numbers(value, 2, n))
                        entry.pivot = {n[0], n[1]};
                    else
                        Log::Error(where, ": field 'pivot': expected [x, y]");
                } else if (key == "pixelsPerUnit") {
                    const std::optional<float> ppu = JsonFloat(value);
                    // Load divides by this value, so zero and negatives must not get through.
                    if (ppu && *ppu > 0.0f)
                        entry.pixelsPerUnit = *ppu;
                    else
                        Log::Error(where, ": field 'pixelsPerUnit': expected a number above 0");
                } else if (key == "rect") {
                    // Only the size is checked here; whether the rect fits waits until Load knows
                    // the image's dimensions.
                    if (Numbers(value, 4, n) && n[2] > 0 && n[3] > 0) {
                        entry.hasRect = true;
                        entry.rect = {n[0], n[1], n[2], n[3]};
                    } else {
                        Log::Error(where, ": field 'rect': expected [x, y, width, height]");
                    }
                } else if (key == "border") {
                    if (Numbers(value, 4, n))
                        entry.border = {n[0], n[1], n[2], n[3]};
                    else
                        Log::Error(where, ": field 'border': expected [left, bottom, right, top]");
                } else {
                    Log::Error(where, ": unknown field '", key, "'");
                }
            }
            // Replaces an earlier entry of the same name whole, without merging fields: a sheet
            // read later overrides the main one.
            entries[name] = std::move(entry);
        });
    }
}

std::shared_ptr<TextureFile> SpriteLibrary::File(const std::string& relative) {
    if (auto it = files.find(relative); it != files.end()) return it->second;
    auto file = TextureFile::Open(root + "/art/" + relative);
    // Only successes are remembered, so a file that failed to open is tried again at the next
    // request.
    if (file) files[relative] = file;
    return file;
}

std::shared_ptr<Sprite> SpriteLibrary::Load(std::string_view name) {
    if (!sheetRead) ReadSheet();
    Entry entry;
    bool found = false;
    if (auto it = entries.find(name); it != entries.end()) {
        entry = it->second;
        found = true;
    } else {
        // The order decides: with both wall.svg and wall.png present, the svg is used.
        for (const char* ext : {".svg", ".png"}) {
            const std::string file = std::string(name) + ext;
            std::error_code ec;
            if (std::filesystem::exists(root + "/art/" + file, ec)) {
                entry.file = file;
                found = true;
                break;
            }
        }
    }
    std::shared_ptr<TextureFile> file = found ? File(entry.file) : nullptr;
    if (!file) {
        if (!found)
            Log::Error("Missing sprite '", name, "': drawing a placeholder");
        else
            Log::Error("Sprite '", name, "' has no usable image: drawing a placeholder");
        auto placeholder = Sprite::MakePlaceholder();
        placeholder->SetAssetName(name);
        return placeholder;
    }
    SpriteRect rect = entry.hasRect ? entry.rect : SpriteRect{0, 0, file->width(), file->height()};
    // Half a pixel of slack absorbs rounding: on an image 64 wide, x 32 with width 32.4 passes,
    // while width 32.6 warns. The rect is used unchanged either way.
    if (entry.hasRect && (rect.x < 0 || rect.y < 0 || rect.x + rect.width > file->width() + 0.5f ||
                          rect.y + rect.height > file->height() + 0.5f))
        Log::Warning("Sprite '", name, "': rect reaches outside '", entry.file, "' (",
                     file->width(), " x ", file->height(), ")");
    // The ratio is relative to the default of 100 pixels per unit: 50 gives 2, 200 gives 0.5.
    file->ChooseDensity(100.0f / entry.pixelsPerUnit);
    auto sprite =
        std::make_shared<Sprite>(file, rect, entry.pivot, entry.pixelsPerUnit, entry.border);
    sprite->SetAssetName(name);
    return sprite;
}

}  // namespace parapet
