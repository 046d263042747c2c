/*
 * Looks the key up through the live manager, applies the case change and writes the result to the
 * label. Start does this once without values; UpdateText does it again with values. Both leave the
 * label alone while no manager exists or localization is off.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/localization/LocalizationManager.h"

namespace parapet {

ITextTarget* LocalizedText::TextComponent() {
    // Searched for on first use and kept; an empty reference is searched for again at the next
    // call.
    if (!textComponent) textComponent = GetComponent<ITextTarget>();
    return textComponent.Get();
}

void LocalizedText::Start() {
    const LocalizationManager* manager = LocalizationManager::Instance;
    if (manager && manager->enableLocalization && updateSelf)
        UpdateText(std::span<const std::string>());
}

void LocalizedText::UpdateText(std::span<const std::string> vars) {
    const LocalizationManager* manager = LocalizationManager::Instance;
    if (!manager || !manager->enableLocalization) return;
    std::string value =
        ApplyTextTransformation(manager->GetLocalizedValue(key, vars), textTransformation);
    if (ITextTarget* label = TextComponent())
        label->SetText(value);
    else
        Log::Warning("LocalizedText on '", gameObject().name(), "' has no text label for '", key,
                     "'");
}

void LocalizedText::UpdateText(std::string_view var) {
    // The array owns the copy, which must live until the call below returns.
    const std::string one[] = {std::string(var)};
    UpdateText(std::span<const std::string>(one));
}

void LocalizedText::Reflect(Fields& f) {
    f("key", key);
    f("updateSelf", updateSelf);
    f("textTransformation", textTransformation);
}

}  // namespace parapet
