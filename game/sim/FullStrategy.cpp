/*
 * Plays with everything the battle offers: the archer slot, boosts, area powers and bought
 * characters. Decide runs through a fixed list of actions, and the first that manages a tap ends
 * the decision. Powers and characters take two taps, one on the button and one on a zone or spawn
 * point; the second is made in a later decision, recognised by the state of the game's managers
 * and not by a note kept here. Counters carried between decisions share out the turns among
 * powers, spawn points and the two arrow effects.
 */
#include "game/sim/FullStrategy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "game/battle/GameManager.h"
#include "game/effects/AffectZone.h"
#include "game/effects/AffectZoneButton.h"
#include "game/effects/AffectZoneManager.h"
#include "game/effects/BoostItemUI.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/CharacterManager.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

namespace {

// A button can be interactable yet sit on a hidden panel, so it must also be active along with its
// parents.
bool Usable(const Ref<Button>& button) {
    const Button* b = button.Get();
    return b && b->interactable && b->gameObject().activeInHierarchy();
}

// The x range a zone covers, from its box (the zone is hidden until a power is being aimed).
void ZoneSpan(const AffectZone& zone, float& left, float& right) {
    const Vector3 p = zone.transform().position();
    // Without a box the zone shrinks to a single point, and just an enemy exactly there would
    // count.
    left = right = p.x;
    if (const BoxCollider2D* box = zone.GetComponent<BoxCollider2D>()) {
        // A mirrored object has a negative scale, which would swap the edges without the absolute
        // value. A box 4 wide at scale -0.5 gives a half width of 1.
        const float half = box->size().x * 0.5f * std::abs(zone.transform().lossyScale().x);
        left = p.x + box->offset().x - half;
        right = p.x + box->offset().x + half;
    }
}

Vector2 ZoneCentre(const AffectZone& zone) {
    Vector3 p = zone.transform().position();
    if (const BoxCollider2D* box = zone.GetComponent<BoxCollider2D>())
        return {p.x + box->offset().x, p.y + box->offset().y};
    return {p.x, p.y};
}

}  // namespace

// Separate from the base class's private method of the same name: this one gathers the buttons,
// that one the wall, slot and hint. Both search once, so the scene must be loaded first.
void FullStrategy::FindParts() {
    if (searched) return;
    searched = true;
    const Scene& scene = SceneManager::GetActiveScene();
    std::vector<BuyCharacterBtn*> buys;
    scene.FindObjectsOfType(buys, true);
    for (BuyCharacterBtn* b : buys) characterButtons.emplace_back(b);
    std::vector<AffectZoneButton*> powers;
    scene.FindObjectsOfType(powers, true);
    for (AffectZoneButton* p : powers) powerButtons.emplace_back(p);
    // The boost panel's toggle is the button bound to its open-or-close handler.
    std::vector<Button*> buttons;
    scene.FindObjectsOfType(buttons, true);
    for (Button* b : buttons)
        for (const Button::Action& action : b->onClick)
            if (action.operation == "BoostItem") boostToggle = b;
}

void FullStrategy::Decide() {
    FindParts();
    // A pick started by the last tap is finished first.
    if (PlaceOnSpawnPoint() || PickZone()) return;
    // The hint goes first as it is in the way of play, then the slot, so experience goes to its
    // archers before any character is bought.
    if (DismissHint() || BuySlot()) return;
    if (StartBoost() || FirePower()) return;
    // Comes last, so a character is bought when nothing above found a tap to make.
    BuyCharacter();
}

bool FullStrategy::PlaceOnSpawnPoint() {
    const CharacterManager* manager = CharacterManager::Instance;
    if (!manager || !manager->currentBtnPicked) return false;
    std::vector<const GameObject*> shown;
    for (const Ref<GameObject>& point : manager->spawnPoints)
        if (const GameObject* go = point.Get(); go && go->activeInHierarchy()) shown.push_back(go);
    // Nothing to tap yet, and the modulo below needs a size above zero.
    if (shown.empty()) return false;
    // Goes round the points showing now: with 3 shown and the counter at 4, index 1 is taken.
    const GameObject& point = *shown[static_cast<size_t>(nextSpawnPoint) % shown.size()];
    // Moves on even if the tap is not taken, so the next try goes to another point.
    ++nextSpawnPoint;
    Vector3 at = point.transform().position();
    if (const Collider2D* c = point.GetComponent<Collider2D>()) at = c->bounds().center;
    TapWorld({at.x, at.y}, "a spawn point");
    return Tapped();
}

// Returns the zone holding the most enemies, with ties going to the one further left, nearer the
// wall. For left edges 0, 3 and 6 holding 1, 2 and 2 enemies it picks the zone at 3, with count 2
// and atWall false. With no enemies it still returns the leftmost zone, with count 0; null means
// there is no zone at all.
AffectZone* FullStrategy::DensestZone(int& count, bool& atWall) {
    count = 0;
    atWall = false;
    const AffectZoneManager* manager = AffectZoneManager::Instance;
    if (!manager) return nullptr;
    const std::vector<float>& enemies = EnemiesX();
    AffectZone* best = nullptr;
    float bestLeft = 0.0f;
    float nearestLeft = 1e9f;
    for (const Ref<AffectZone>& entry : manager->affectZoneList) {
        AffectZone* zone = entry.Get();
        if (!zone) continue;
        float left = 0.0f, right = 0.0f;
        ZoneSpan(*zone, left, right);
        nearestLeft = std::min(nearestLeft, left);
        const int inside = static_cast<int>(std::count_if(
            enemies.begin(), enemies.end(), [&](float x) { return x >= left && x <= right; }));
        if (!best || inside > count || (inside == count && left < bestLeft)) {
            best = zone;
            count = inside;
            bestLeft = left;
        }
    }
    // True when no other zone starts further left than the chosen one.
    atWall = best && bestLeft <= nearestLeft;
    return best;
}

// Looks for the densest zone afresh, since the enemies have moved since the power's button was
// tapped. The count no longer matters: the power is already being aimed.
bool FullStrategy::PickZone() {
    const AffectZoneManager* manager = AffectZoneManager::Instance;
    if (!manager || !manager->isChecking) return false;
    int count = 0;
    bool atWall = false;
    const AffectZone* zone = DensestZone(count, atWall);
    if (!zone) return false;
    TapWorld(ZoneCentre(*zone), "the densest zone");
    return Tapped();
}

bool FullStrategy::StartBoost() {
    BoostItemUI* boosts = BoostItemUI::Instance;
    if (!boosts || !boostToggle) return false;
    const bool doubleWanted = Usable(boosts->DA_Button) && GlobalValue::ItemDoubleArrow() > 0;
    // The preferred effect and the other one swap roles with poisonNext, and the counts below are
    // swapped the same way to stay with their buttons.
    const Ref<Button>& effect = poisonNext ? boosts->PA_Button : boosts->FA_Button;
    const Ref<Button>& other = poisonNext ? boosts->FA_Button : boosts->PA_Button;
    const bool effectWanted =
        (Usable(effect) &&
         (poisonNext ? GlobalValue::ItemPoison() : GlobalValue::ItemFreeze()) > 0) ||
        (Usable(other) && (poisonNext ? GlobalValue::ItemFreeze() : GlobalValue::ItemPoison()) > 0);
    if (!doubleWanted && !effectWanted) return false;
    const float front = WallFrontX();
    const std::vector<float>& enemies = EnemiesX();
    const int near = static_cast<int>(std::count_if(
        enemies.begin(), enemies.end(), [&](float x) { return x - front <= kNearWall; }));
    // A boost waits for a crowd of kBoostCrowd at the wall. Enemies already past its front count
    // too, as their distance is negative.
    if (near < kBoostCrowd) return false;
    if (!boosts->IsPanelShown()) {
        TapElement(boostToggle->gameObject(), "the boost panel");
        // Remembered so that later decisions can wait for the slide; the boost itself is tapped in
        // one of them.
        panelOpenedFrame = Time::frameCount();
        return Tapped();
    }
    // The panel slides open first.
    if (Time::frameCount() - panelOpenedFrame < 30) return false;
    if (doubleWanted) {
        TapElement(boosts->DA_Button->gameObject(), "the double-arrow boost");
        return Tapped();
    }
    const Ref<Button>& pick = Usable(effect) ? effect : other;
    // The turn passes on when the preferred effect is picked. Falling back on the other one keeps
    // the preferred effect next in line.
    if (pick.Get() == effect.Get()) poisonNext = !poisonNext;
    TapElement(pick->gameObject(), "an arrow-effect boost");
    return Tapped();
}

bool FullStrategy::FirePower() {
    int count = 0;
    bool atWall = false;
    if (!DensestZone(count, atWall)) return false;
    // One enemy is enough in the zone nearest the wall; elsewhere it takes kPowerCrowd of them.
    if (count < kPowerCrowd && !(atWall && count >= 1)) return false;
    // The powers take turns: the first ready one after the last fired.
    const size_t powers = powerButtons.size();
    for (size_t k = 0; k < powers; ++k) {
        // The modulo wraps the turn: with 3 powers, after the last one fires nextPower is 3 and
        // the search starts at 0 again.
        const size_t i = (nextPower + k) % powers;
        const AffectZoneButton* power = powerButtons[i].Get();
        if (!power || !power->canUse || !power->allowWork) continue;
        if (!power->gameObject().activeInHierarchy()) continue;
        TapElement(power->gameObject(), "a power");
        // If this button did not take the tap, the next ready power gets its chance in the same
        // decision.
        if (!Tapped()) continue;
        nextPower = i + 1;
        return true;
    }
    return false;
}

bool FullStrategy::BuyCharacter() {
    const GameManager* gm = GameManager::Instance;
    if (!gm || !CharacterManager::Instance) return false;
    // The kind with fewer archers on the wall first, so poison and frost take turns.
    const BuyCharacterBtn* pick = nullptr;
    for (const Ref<BuyCharacterBtn>& entry : characterButtons) {
        const BuyCharacterBtn* buy = entry.Get();
        if (!buy || !buy->canUse || !buy->allowWork || !Usable(buy->ownBtn)) continue;
        // Skips kinds that cannot be paid for now or already have their full number alive.
        if (gm->currentExp < buy->price || buy->numberCharacterAlive() >= buy->max) continue;
        // The strict comparison leaves a tie with the earlier button: 2 and 1 alive picks the
        // second, 2 and 2 the first.
        if (!pick || buy->numberCharacterAlive() < pick->numberCharacterAlive()) pick = buy;
    }
    if (!pick) return false;
    TapElement(pick->gameObject(), "a character button");
    return Tapped();
}

}  // namespace parapet
