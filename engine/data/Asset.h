#pragma once

#include <string>
#include <string_view>

namespace parapet {

// Something loaded by name from content and shared by reference: sprites, clips, controllers,
// fonts, text resources. Each kind names itself with a static `kKind`.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetName() const { return nameText; }
    void SetAssetName(std::string_view n) { nameText.assign(n); }

private:
    std::string nameText;
};

// A text resource (localization tables, configuration).
class TextAsset : public Asset {
public:
    static constexpr std::string_view kKind = "TextAsset";
    std::string text;
};

}  // namespace parapet
