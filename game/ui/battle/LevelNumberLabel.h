#pragma once

#include <string>

#include "engine/core/Component.h"

namespace parapet {

// A label that shows a localized text with the level being played filled in ("Level {1}").
class LevelNumberLabel final : public Component {
public:
    std::string key = "LevelStart";

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
