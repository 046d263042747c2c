#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// The coin balance on the shop screen, kept up with purchases and rewarded videos.
class ShopCoins final : public Component {
public:
    Ref<Text> coinTxt;

    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    uint64_t shownAt = UINT64_MAX;  // the store's version when the label was last set
};

}  // namespace parapet
