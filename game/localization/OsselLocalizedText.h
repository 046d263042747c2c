#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IRichTextTarget.h"
#include "engine/ui/ITextTarget.h"
#include "game/localization/TextTransformation.h"
#include "game/localization/TextValue.h"

namespace parapet {

// Fills the plain or rich text label on its object with the text for `key`, placeholders filled
// and pluralization suffixes resolved. Its static lookup serves code that builds texts itself.
class OsselLocalizedText final : public Component {
public:
    static constexpr std::string_view REGEX = R"(\[.*?\])";
    static constexpr std::string_view FAILED_TO_PARSE_SUFFIX_SUFFIX = "Failed to parse suffix!";

    std::string key;
    bool updateSelfOnStart = true;
    TextTransformation textTransformation = TextTransformation::AsIs;
    Ref<ITextTarget> textComponent;
    Ref<IRichTextTarget> richTextComponent;
    bool isRichText = false;
    bool init = false;

    // The translated text with the values filled in and every suffix resolved. The table's text
    // is used whether or not localization is switched on.
    static std::string GetLocalizedValue(std::string_view key, TextValue var1 = {},
                                         TextValue var2 = {}, TextValue var3 = {},
                                         TextValue var4 = {}, TextValue var5 = {});
    // Resolves one suffix; a failure is logged and gives "".
    static std::string ParsePluralization(std::string_view suffix, std::span<const TextValue> vars);
    // The runs REGEX finds: from a "[" to the next "]" on the same line, left to right.
    static std::vector<std::string> FindSuffixes(std::string_view text);

    ITextTarget* TextComponent();
    IRichTextTarget* RichTextComponent();

    void Init();
    void UpdateText(TextValue var1 = {}, TextValue var2 = {}, TextValue var3 = {},
                    TextValue var4 = {}, TextValue var5 = {});

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
