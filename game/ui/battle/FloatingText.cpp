/*
 * Pins a text label to a point in the world. SetText stores the point and places the label, and
 * Update projects the same point through the main camera again each frame, so the label follows
 * camera movement.
 */
#include "game/ui/battle/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace parapet {

void FloatingText::SetText(std::string_view text, Color color, Vector2 worldPos, int fontSize) {
    Text* label = floatingText.Get();
    if (label) {
        label->color = color;
        label->SetText(text);
    }
    currentPos = worldPos;
    // A size of -1 selects defaultFontSize; other values are used as given.
    if (label) label->fontSize = fontSize == -1 ? defaultFontSize : fontSize;
    // Placing it now avoids showing the label at its old position until the next Update.
    FollowWorldPoint();
}

void FloatingText::FollowWorldPoint() {
    Text* label = floatingText.Get();
    Camera* camera = Camera::main();
    if (!label || !camera) return;
    if (auto* rt = label->gameObject().GetComponent<RectTransform>()) {
        const Vector3 screen = camera->WorldToScreenPoint({currentPos.x, currentPos.y, 0.0f});
        rt->SetPosition({screen.x, screen.y});
    }
}

void FloatingText::Update() {
    FollowWorldPoint();
}

void FloatingText::Reflect(Fields& f) {
    f("floatingText", floatingText);
    f("defaultFontSize", defaultFontSize);
}

}  // namespace parapet
