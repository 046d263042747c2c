#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class Text;

// One floating text: keeps itself over a world point every frame while the camera moves.
class FloatingText final : public Component {
public:
    Ref<Text> floatingText;
    int defaultFontSize = 18;

    void SetText(std::string_view text, Color color, Vector2 worldPos, int fontSize);
    Vector2 worldPoint() const { return currentPos; }

    void Update() override;
    void Reflect(Fields& f) override;

private:
    void FollowWorldPoint();
    Vector2 currentPos;
};

}  // namespace parapet
