#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/PointerHandlers.h"

namespace parapet {

class Graphic;

// A button: when clicked while interactable, calls the operations bound in scene data, in order.
// Its target graphic is tinted by state, and it squashes a little while pressed.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    // One click handler: an operation of a component on an object, with an optional argument.
    struct Action {
        Ref<GameObject> target;
        std::string component;  // the component's type name; empty: the first that has it
        std::string operation;
        bool hasArgument = false;
        float number = 0.0f;
        std::string text;
        void Reflect(Fields& f);
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;
    std::vector<Action> onClick;

    // Runs the click handlers as a click would (also for code and tests).
    void Click();
    // Adds a handler: a click calls `operation` of the `component` on `target`.
    void AddOnClick(GameObject& target, std::string_view component, std::string_view operation);
    bool IsPressed() const { return pressed; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    bool Interactable() const;
    bool pressed = false;
    Vector3 restScale{1, 1, 1};
};

}  // namespace parapet
