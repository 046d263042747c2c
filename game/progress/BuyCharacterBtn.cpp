/*
 * Sells copies of a character for experience, limiting how many live at once and how soon the next
 * can be bought. A click only hands this button to CharacterManager; when a spawn point is
 * touched, the manager makes the copy and calls AddCharacter, which charges the price and starts
 * the wait. Update runs the wait and the count label, while the repeated CheckAvailable switches
 * the button by experience and live count.
 */
#include "game/progress/BuyCharacterBtn.h"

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
#include "game/battle/GameManager.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/CharacterManager.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

namespace {
void Show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.Get(); go && go->activeSelf() != visible) go->SetActive(visible);
}
bool EnoughExp(int price) {
    const GameManager* gm = GameManager::Instance;
    return gm && gm->currentExp >= price;
}
}  // namespace

void BuyCharacterBtn::Start() {
    // 1.
    ownBtn = GetComponent<Button>();
    if (Button* b = ownBtn.Get()) {
        b->AddOnClick(gameObject(), "BuyCharacterBtn", "OnBtnClick");
    } else {
        Log::Error("BuyCharacterBtn on '", gameObject().name(), "': no Button on the object");
    }
    // 2.
    const UpgradedCharacterParameter* record = characterID.Get();
    const WEAPON_EFFECT effect =
        record && record->weaponEffect ? record->weaponEffect->effectType : WEAPON_EFFECT::NONE;
    if (!record)
        Log::Error("BuyCharacterBtn on '", gameObject().name(), "': characterID is not set");
    Show(poisonFX, effect == WEAPON_EFFECT::POISON);
    Show(freezeFX, effect == WEAPON_EFFECT::FREEZE);
    if (!character)
        Log::Error("BuyCharacterBtn on '", gameObject().name(), "': character is not set");
    // 3.
    listCharacters.clear();
    // One place more than max; a negative max is taken as 0, as the cast to size_t would turn it
    // into a huge number.
    listCharacters.reserve(static_cast<size_t>(std::max(max, 0)) + 1);
    if (Text* t = priceTxt.Get()) t->text = std::to_string(price);
    // 4.
    InvokeRepeating("CheckAvailable", 0.0f, 0.1f);
    // 5.
    Show(lockIcon, false);
    // 6.
    if (!image) image = GetComponent<Image>();
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    // 7.
    allowWork = false;
    // The first wait shares the counter, but the fill is measured against coolDown: a delay of 2
    // with a coolDown of 3 begins at (3 - 2) / 3, a third full, and a longer delay than coolDown
    // is clamped to empty.
    coolDownCounter = delayOnStart;
}

void BuyCharacterBtn::Update() {
    // 1.
    const int alive = numberCharacterAlive();
    if (Text* t = numberTxt.Get(); t && (alive != shownAlive || max != shownMax)) {
        shownAlive = alive;
        shownMax = max;
        t->text = std::to_string(alive) + "/" + std::to_string(max);
    }
    // 2.
    if (!allowWork) {
        // Runs only during a wait, so the counter comes to rest at or just below zero.
        coolDownCounter -= Time::deltaTime();
        if (coolDownCounter <= 0.0f) allowWork = true;
    }
    // 3.
    if (Image* fill = image.Get())
        fill->fillAmount = coolDown > 0.0f
                               ? std::clamp((coolDown - coolDownCounter) / coolDown, 0.0f, 1.0f)
                               : 1.0f;
    // 4-5.
    CanvasGroup* group = canvasGroup.Get();
    if (group) group->interactable = coolDownCounter <= 0.0f;
    // Turning blocksRaycasts off on the group also stops purchases; without a group the wait alone
    // decides.
    canUse = group ? group->interactable && group->blocksRaycasts : coolDownCounter <= 0.0f;
}

// A copy that is switched off instead of destroyed is not counted, so it frees its place under
// max.
int BuyCharacterBtn::numberCharacterAlive() const {
    int alive = 0;
    for (const Ref<GameObject>& copy : listCharacters)
        if (const GameObject* go = copy.Get(); go && go->activeInHierarchy()) ++alive;
    return alive;
}

void BuyCharacterBtn::CheckAvailable() {
    // Gated on the experience the purchase is charged in.
    if (Button* b = ownBtn.Get())
        b->interactable = EnoughExp(price) && numberCharacterAlive() < max;
}

void BuyCharacterBtn::OnBtnClick() {
    // The button's own state is refreshed only every tenth of a second, so experience and the
    // limit are tested afresh on the click.
    if (!canUse || !allowWork || !EnoughExp(price)) return;
    if (numberCharacterAlive() >= max) return;
    if (CharacterManager* manager = CharacterManager::Instance)
        manager->SpawnCharacter(this);
    else
        Log::Error("BuyCharacterBtn on '", gameObject().name(),
                   "': no CharacterManager in the scene");
}

// Called by CharacterManager once a copy has been made, so a click that leads to no placement
// costs nothing and starts no wait.
void BuyCharacterBtn::AddCharacter(GameObject* copy) {
    // Copies that are gone for good leave the list, so it never grows past the live ones.
    std::erase_if(listCharacters, [](const Ref<GameObject>& c) { return !c; });
    listCharacters.push_back(copy);
    allowWork = false;
    coolDownCounter = coolDown;
    if (GameManager* gm = GameManager::Instance) gm->currentExp -= price;
}

void BuyCharacterBtn::Reflect(Fields& f) {
    f("characterID", characterID);
    f("price", price);
    f("max", max);
    f("character", character);
    f("lockIcon", lockIcon);
    f("priceTxt", priceTxt);
    f("numberTxt", numberTxt);
    f("ownBtn", ownBtn);
    f("delayOnStart", delayOnStart);
    f("coolDown", coolDown);
    f("coolDownCounter", coolDownCounter);
    f("image", image);
    f("allowWork", allowWork);
    f("canUse", canUse);
    f("canvasGroup", canvasGroup);
    f("poisonFX", poisonFX);
    f("freezeFX", freezeFX);
}

void BuyCharacterBtn::Operations(OperationTable& ops) {
    // These strings match the ones Start gives to AddOnClick and InvokeRepeating; change them
    // together.
    ops.Add("OnBtnClick", [this] { OnBtnClick(); });
    ops.Add("CheckAvailable", [this] { CheckAvailable(); });
}

}  // namespace parapet
