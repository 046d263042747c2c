/*
 * Flips the saved quality on a press, then reads it back to choose the label's text key, so the
 * label follows the setting and not a copy kept here.
 */
#include "game/ui/battle/QualityButton.h"

#include "engine/data/Fields.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/QualitySetting.h"

namespace parapet {

void QualityButton::Start() {
    ShowQuality();
}

void QualityButton::ToggleQuality() {
    QualitySetting::SetLow(!QualitySetting::IsLow());
    ShowQuality();
}

void QualityButton::ShowQuality() {
    OsselLocalizedText* text = label.Get();
    // Without a label the switch still works, only silently.
    if (!text) return;
    text->key = QualitySetting::IsLow() ? lowKey : highKey;
    text->UpdateText();
}

void QualityButton::Reflect(Fields& f) {
    f("label", label);
    f("highKey", highKey);
    f("lowKey", lowKey);
}

void QualityButton::Operations(OperationTable& ops) {
    ops.Add("ToggleQuality", [this] { ToggleQuality(); });
}

}  // namespace parapet
