/*
 * Shows and hides the popup for a purchase the player cannot afford. Awake publishes the scene's
 * popup as Instance, Start hides its panel, and shop code can reach it through the static
 * ShowUpIfPresent.
 */
#include "game/progress/NotEnoughCoins.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

void NotEnoughCoins::Awake() {
    Instance = this;
}

void NotEnoughCoins::Start() {
    ShowObject(Panel, false);
}

void NotEnoughCoins::OnDestroy() {
    // Another popup may have taken Instance since, and its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void NotEnoughCoins::ShowUp() {
    ShowObject(Panel, true);
}

void NotEnoughCoins::Close() {
    ShowObject(Panel, false);
}

void NotEnoughCoins::ShowUpIfPresent() {
    if (Instance)
        Instance->ShowUp();
    else
        Log::Warning("NotEnoughCoins: no not-enough-coins popup in this scene");
}

void NotEnoughCoins::Reflect(Fields& f) {
    f("Panel", Panel);
}

void NotEnoughCoins::Operations(OperationTable& ops) {
    ops.Add("ShowUp", [this] { ShowUp(); });
    ops.Add("Close", [this] { Close(); });
}

}  // namespace parapet
