#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

// The settings of one floating text, bundled.
struct FloatingTextParameter {
    std::string message = "MESSAGE";
    Vector2 localTextOffset{0.0f, 1.0f};
    Color textColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    int fontSize = -1;
    void Reflect(Fields& f);
};

// The scene's entry point for short texts over world points: damage numbers, coin rewards.
class FloatingTextManager final : public Component {
public:
    static inline FloatingTextManager* Instance = nullptr;

    Ref<GameObject> FloatingText;  // the pooled text template

    void ShowText(std::string_view message, Vector2 localOffset, Color textColor,
                  Vector2 ownerPosition, int fontSize);
    void ShowText(const FloatingTextParameter& para, Vector2 ownerPosition);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
