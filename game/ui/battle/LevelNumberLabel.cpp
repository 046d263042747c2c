/*
 * Fills the Text on its own object once, at Start, so a later change of levelPlaying does not
 * reach the label. An object without a Text is left alone.
 */
#include "game/ui/battle/LevelNumberLabel.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void LevelNumberLabel::Start() {
    const std::string level = std::to_string(GlobalValue::levelPlaying);
    if (Text* t = GetComponent<Text>()) t->text = OsselLocalizedText::GetLocalizedValue(key, level);
}

void LevelNumberLabel::Reflect(Fields& f) {
    f("key", key);
}

}  // namespace parapet
