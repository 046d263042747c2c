#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ITextTarget.h"
#include "game/localization/TextTransformation.h"

namespace parapet {

// Fills the plain text label on its object with the text for `key`, only while localization is
// switched on; otherwise the label keeps its authored text. Suffixes are not resolved here.
class LocalizedText final : public Component {
public:
    std::string key;
    bool updateSelf = true;
    TextTransformation textTransformation = TextTransformation::AsIs;
    Ref<ITextTarget> textComponent;

    ITextTarget* TextComponent();

    void UpdateText(std::span<const std::string> vars);
    void UpdateText(std::string_view var);

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
