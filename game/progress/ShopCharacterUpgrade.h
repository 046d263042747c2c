#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Image;
class Sprite;
class Text;
class UpgradedCharacterParameter;

// A shop card for one archer type: its damage range and critical percent now, the next step's
// bonuses and price, one dot per step of the ladder (the bought ones lit), and badges for the
// type's double arrows, poison or freeze. Buys the next step for coins.
class ShopCharacterUpgrade final : public Component {
public:
    Ref<UpgradedCharacterParameter> characterID;
    Ref<Text> currentRangeDamage;
    Ref<Text> upgradeRangeDamageStep;
    Ref<Text> currentCritical;
    Ref<Text> upgradeCriticleStep;
    Ref<Text> price;
    Ref<GameObject> dot;  // the first dot, copied for the others
    Ref<GameObject> dotHoder;
    std::vector<Ref<Image>> upgradeDots;  // made when the card starts: dot's image, then the copies
    std::shared_ptr<Sprite> dotImageOn;
    std::shared_ptr<Sprite> dotImageOff;
    Ref<GameObject> doubleArrow;
    Ref<GameObject> poisonFX;
    Ref<GameObject> freezeFX;
    // The dots stand in a row centred where `dot` was placed, this far apart (design pixels);
    // 0 spaces them by the dot's width and a small gap.
    float dotSpacing = 0.0f;

    void UpdateParameter();
    void SetDots(int number);
    void Upgrade();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void MakeDots(int count);
};

}  // namespace parapet
