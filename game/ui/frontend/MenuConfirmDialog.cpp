#include "game/ui/frontend/MenuConfirmDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

void MenuConfirmDialog::Awake() {
    // A dialog authored inactive wakes when its first question shows it: keep it shown then.
    if (!pendingYes) ShowObject(panel, false);
}

void MenuConfirmDialog::Ask(std::string_view key, std::function<void()> onYes) {
    questionKey.assign(key);
    pendingYes = std::move(onYes);
    if (Text* t = question.Get()) t->text = LocalizationManager::getLocalizedString(questionKey);
    ShowObject(panel, true);
}

void MenuConfirmDialog::Yes() {
    SoundManager::Click();
    ShowObject(panel, false);
    // Taken out first: the answer runs once, even if it asks again.
    std::function<void()> answer = std::move(pendingYes);
    pendingYes = nullptr;
    if (answer) answer();
}

void MenuConfirmDialog::No() {
    SoundManager::Click();
    ShowObject(panel, false);
    pendingYes = nullptr;
}

void MenuConfirmDialog::Reflect(Fields& f) {
    f("panel", panel);
    f("question", question);
}

void MenuConfirmDialog::Operations(OperationTable& ops) {
    ops.Add("Yes", [this] { Yes(); });
    ops.Add("No", [this] { No(); });
}

}  // namespace parapet
