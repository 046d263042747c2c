/*
 * Asks the battle journal once, at start, whether a battle can be resumed, and shows or hides the
 * panel to match. Either answer clicks, hides the panel and passes the choice to the journal.
 */
#include "game/ui/frontend/ResumeBattle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleJournal.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

void ResumeBattle::Start() {
    const bool offer = BattleJournal::CanResume();
    if (offer) {
        // The level is read only when there is an offer.
        const std::string level = std::to_string(BattleJournal::InterruptedLevel());
        if (Text* t = question.Get())
            t->text = LocalizationManager::getLocalizedString("ResumeBattleQuestion", level);
    }
    // Runs in both cases, so a panel authored visible is hidden when nothing can be resumed.
    ShowObject(panel, offer);
}

void ResumeBattle::Resume() {
    SoundManager::Click();
    ShowObject(panel, false);
    BattleJournal::Resume();
}

void ResumeBattle::Decline() {
    SoundManager::Click();
    ShowObject(panel, false);
    BattleJournal::Discard();
}

void ResumeBattle::Reflect(Fields& f) {
    f("panel", panel);
    f("question", question);
}

void ResumeBattle::Operations(OperationTable& ops) {
    ops.Add("Resume", [this] { Resume(); });
    ops.Add("Decline", [this] { Decline(); });
}

}  // namespace parapet
