#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Image;
class Text;
class UpgradedCharacterParameter;

// A read-only panel about one archer type: its experience price, its damage range with the
// bought bonus, and which of double arrows, freeze and poison it has (lit icons). Written once,
// when the panel starts.
class ArcherInformation final : public Component {
public:
    Ref<UpgradedCharacterParameter> upgradedCharacterID;
    Ref<Text> priceTxt;
    Ref<Text> damageTxt;
    Ref<Image> doubleIco;
    Ref<Image> iceIco;
    Ref<Image> poisonIco;

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
