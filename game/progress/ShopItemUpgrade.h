#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Button;
class Image;
class Sprite;
class Text;

// The shop card of the wall: buys steps of the fortress's strength for coins, up to
// `maxUpgrade`, with one dot per step. Short of coins it answers with the not-enough-coins sound
// and, when a rewarded video could make up the difference, the not-enough-coins popup.
class ShopItemUpgrade final : public Component {
public:
    std::string itemName = "ITEM NAME";          // localization key of the title
    std::string infor = "information for item";  // and of the description
    int maxUpgrade = 5;
    std::vector<Ref<Image>> upgradeDots;  // those at index >= maxUpgrade are hidden
    std::shared_ptr<Sprite> dotImageOn;
    std::shared_ptr<Sprite> dotImageOff;
    Ref<Text> nameTxt;
    Ref<Text> inforTxt;
    Ref<Text> coinTxt;
    int coinPrice = 1;  // the game settings' price replaces it when they exist
    Ref<Button> upgradeButton;
    float StrongPerUpgrade = 0.2f;

    void UpdateStatus();
    void SetDots(int number);
    void Upgrade();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
