/*
 * Runs one power button's cooldown and turns a press into a request for a zone. Update counts
 * down, draws the fill and the seconds, and works out canUse; OnBtnClick relies on that result and
 * asks AffectZoneManager to offer zones for this button's power. An accepted request halts the
 * count until the manager calls StartCountingDown after the player's pick, so allowWork and
 * allowCounting are both false from the press to that pick.
 */
#include "game/effects/AffectZoneButton.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/effects/AffectZoneManager.h"

namespace parapet {

void AffectZoneButton::Start() {
    // 1.
    if (!ownBtn) ownBtn = GetComponent<Button>();
    if (Button* b = ownBtn.Get()) {
        b->AddOnClick(gameObject(), "AffectZoneButton", "OnBtnClick");
    } else {
        Log::Error("AffectZoneButton on '", gameObject().name(), "': no ownBtn and no Button");
    }
    if (!image) image = GetComponent<Image>();
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    // 2.
    allowWork = false;
    allowCounting = true;
    // The first wait is delayOnStart, yet the fill is measured against coolDown: with 2 and 3
    // seconds it starts at (3 - 2) / 3, about a third full.
    coolDownCounter = delayOnStart;
}

void AffectZoneButton::Update() {
    // 1.
    if (!allowWork && allowCounting) {
        coolDownCounter -= Time::deltaTime();
        if (coolDownCounter <= 0.0f) allowWork = true;
    }
    // 2.
    if (Image* fill = image.Get())
        fill->fillAmount = coolDown > 0.0f
                               ? std::clamp((coolDown - coolDownCounter) / coolDown, 0.0f, 1.0f)
                               : 1.0f;
    // 3.
    if (Text* t = timerTxt.Get()) {
        // The cast drops the fraction, so 2.9 shows as 2 and the label is already blank during the
        // last second before the button is ready.
        const int seconds = static_cast<int>(coolDownCounter);
        if (seconds != shownSeconds) {
            shownSeconds = seconds;
            t->text = seconds == 0 ? std::string() : std::to_string(seconds);
        }
    }
    // 4.
    CanvasGroup* group = canvasGroup.Get();
    const AffectZoneManager* manager = AffectZoneManager::Instance;
    // A missing CanvasGroup or manager does not hold the button back. The result stands until the
    // next Update, so a click is judged by the latest computed state.
    canUse = coolDownCounter <= 0.0f && (!group || group->blocksRaycasts) &&
             !(manager && (manager->isAffectZoneWorking || manager->isChecking));
    if (group) group->interactable = canUse;
}

void AffectZoneButton::OnBtnClick() {
    if (!canUse || !allowWork) return;
    switch (affectType) {
        case AffectZoneType::Lighting:
            ActiveLighting();
            break;
        case AffectZoneType::Frozen:
            ActiveFrozen();
            break;
        case AffectZoneType::Poison:
            ActivePoison();
            break;
    }
    // A pick that did not start (no zone to offer) leaves the button ready, not dead.
    const AffectZoneManager* manager = AffectZoneManager::Instance;
    // ActiveZone reports nothing back, so acceptance is read from the manager's state. Comparing
    // pickedBtn matters when another button's choice is already open: this one would otherwise
    // stop counting, while StartCountingDown goes to the other.
    if (!manager || !manager->isChecking || manager->pickedBtn.Get() != this) return;
    // The cooldown waits until a zone is picked.
    allowWork = false;
    allowCounting = false;
}

namespace {
void AskForZone(AffectZoneType type, AffectZoneButton* button) {
    if (AffectZoneManager* manager = AffectZoneManager::Instance)
        manager->ActiveZone(type, button);
    else
        Log::Error("AffectZoneButton: the scene has no AffectZoneManager");
    SoundManager::Click();
}
}  // namespace

void AffectZoneButton::ActiveLighting() {
    AskForZone(AffectZoneType::Lighting, this);
}

void AffectZoneButton::ActiveFrozen() {
    AskForZone(AffectZoneType::Frozen, this);
}

void AffectZoneButton::ActivePoison() {
    AskForZone(AffectZoneType::Poison, this);
}

void AffectZoneButton::StartCountingDown() {
    // allowWork stays false here; Update raises it once the counter is at or below 0, which with a
    // coolDown of 0 is its next run.
    allowCounting = true;
    coolDownCounter = coolDown;
}

void AffectZoneButton::Reflect(Fields& f) {
    f("affectType", affectType);
    f("ownBtn", ownBtn);
    f("delayOnStart", delayOnStart);
    f("coolDown", coolDown);
    f("image", image);
    f("timerTxt", timerTxt);
    f("allowWork", allowWork);
    f("allowCounting", allowCounting);
    f("canUse", canUse);
    f("canvasGroup", canvasGroup);
}

void AffectZoneButton::Operations(OperationTable& ops) {
    ops.Add("OnBtnClick", [this] { OnBtnClick(); });
    ops.Add("ActiveLighting", [this] { ActiveLighting(); });
    ops.Add("ActiveFrozen", [this] { ActiveFrozen(); });
    ops.Add("ActivePoison", [this] { ActivePoison(); });
    ops.Add("StartCountingDown", [this] { StartCountingDown(); });
}

}  // namespace parapet
