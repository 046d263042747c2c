#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace parapet {

class Text;

// A shop card that sells a pack of one kind of arrow boost (double, poison or freeze arrows) for
// coins. The boosts are counters of the saved progress that the battle's boost buttons spend.
class ShopItemReward final : public Component {
public:
    enum class ItemType : int32_t { DoubleArrow = 0, Posion = 1, Freeze = 2 };

    std::string itemName = "ITEM NAME";  // localization key of the title
    ItemType itemType = ItemType::DoubleArrow;
    int rewardedUnit = 1;  // boosts per pack
    Ref<Text> nameTxt;
    Ref<Text> rewardedAmountTxt;
    Ref<Text> currentAmountTxt;
    int coinPrice = 1;  // the game settings' price replaces it when they exist
    Ref<Text> coinTxt;

    void UseCoin();
    void DoReward();
    void UpdateAmount();

    void Start() override;
    void OnEnable() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    int Owned() const;
    void Owned(int count);
};

std::span<const EnumName> EnumNames(ShopItemReward::ItemType);

}  // namespace parapet
