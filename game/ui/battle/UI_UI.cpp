#include "game/ui/battle/UI_UI.h"

#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

namespace {
std::string Whole(float v) {
    return std::to_string(static_cast<long long>(v));
}  // toward zero
}  // namespace

void UI_UI::UpdateHealthbar(float currentHealth, float maxHealth) {
    healthValue = Mathf::Clamp01(currentHealth / maxHealth);
    if (Text* t = health.Get()) t->text = Whole(currentHealth) + "/" + Whole(maxHealth);
}

void UI_UI::UpdateEnemyWavePercent(float currentSpawn, float maxValue) {
    enemyWaveValue = Mathf::Clamp01(currentSpawn / maxValue);
}

void UI_UI::Start() {
    healthValue = 1.0f;
    enemyWaveValue = 0.0f;
    if (Slider* s = healthSlider.Get()) s->SetValue(1.0f);
    if (Slider* s = enemyWavePercentSlider.Get()) s->SetValue(0.0f);
    if (Text* t = levelName.Get())
        t->text = OsselLocalizedText::GetLocalizedValue("Level") + " " +
                  std::to_string(GlobalValue::levelPlaying);
}

void UI_UI::Update() {
    const float step = Mathf::Clamp01(lerpSpeed * Time::deltaTime());
    if (Slider* s = healthSlider.Get()) s->SetValue(Mathf::Lerp(s->value(), healthValue, step));
    if (Slider* s = enemyWavePercentSlider.Get())
        s->SetValue(Mathf::Lerp(s->value(), enemyWaveValue, step));
    // The labels change only when their numbers do, so a steady frame builds no strings.
    // The balance is read again only when the saved progress has changed since the last read:
    // a store lookup every frame costs a query and an allocation.
    if (const uint64_t version = PlayerPrefs::Version(); version != coinsVersion) {
        coinsVersion = version;
        const int coins = GlobalValue::SavedCoins();
        if (Text* t = coinTxt.Get(); t && coins != shownCoins) {
            t->text = std::to_string(coins);
            shownCoins = coins;
        }
    }
    const int exp = GameManager::Instance ? GameManager::Instance->currentExp : shownExp;
    if (Text* t = expTxt.Get(); t && exp != shownExp) {
        t->text = std::to_string(exp);
        shownExp = exp;
    }
}

void UI_UI::Reflect(Fields& f) {
    f("lerpSpeed", lerpSpeed);
    f("healthSlider", healthSlider);
    f("health", health);
    f("enemyWavePercentSlider", enemyWavePercentSlider);
    f("coinTxt", coinTxt);
    f("expTxt", expTxt);
    f("levelName", levelName);
}

}  // namespace parapet
