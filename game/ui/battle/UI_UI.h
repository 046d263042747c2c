#pragma once

#include <climits>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Slider;
class Text;

// The battle HUD: the fortress's health as a bar and a text, the share of the level's enemies
// spawned, the coin balance, the battle's experience and the level. The bars glide.
class UI_UI final : public Component {
public:
    float lerpSpeed = 1.0f;
    Ref<Slider> healthSlider;
    Ref<Text> health;
    Ref<Slider> enemyWavePercentSlider;
    Ref<Text> coinTxt;
    Ref<Text> expTxt;
    Ref<Text> levelName;

    void UpdateHealthbar(float currentHealth, float maxHealth);
    void UpdateEnemyWavePercent(float currentSpawn, float maxValue);

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

    float healthTarget() const { return healthValue; }
    float enemyWaveTarget() const { return enemyWaveValue; }

private:
    float healthValue = 1.0f;
    float enemyWaveValue = 0.0f;
    int shownCoins = INT_MIN;
    uint64_t coinsVersion = UINT64_MAX;  // PlayerPrefs::Version() when the coins were last read
    int shownExp = INT_MIN;
};

}  // namespace parapet
