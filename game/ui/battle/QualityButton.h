#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class OsselLocalizedText;

// The settings panel's quality switch: each press turns the saved quality from high to low or
// back (QualitySetting) and shows the one in effect on its label.
class QualityButton final : public Component {
public:
    Ref<OsselLocalizedText> label;
    std::string highKey = "QualityHigh";
    std::string lowKey = "QualityLow";

    void ToggleQuality();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void ShowQuality();
};

}  // namespace parapet
