/*
 * Pointer events set the pressed flag and the scale, Update turns the state into a tint, and a
 * click finds its operations by name on the target's components. Awake has to run before the first
 * press, since it takes the scale that a release goes back to.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace parapet {

void Button::Action::Reflect(Fields& f) {
    f("target", target);
    f("component", component);
    f("operation", operation);
    f("hasArgument", hasArgument);
    f("number", number);
    f("text", text);
}

bool Button::Interactable() const {
    if (!interactable) return false;
    // Starts at the button's own transform and goes up to the root, so one locked group anywhere
    // on the way is enough to block it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

void Button::Awake() {
    restScale = transform().localScale();
}

void Button::AddOnClick(GameObject& target, std::string_view component,
                        std::string_view operation) {
    Action action;
    action.target = &target;
    action.component = std::string(component);
    action.operation = std::string(operation);
    onClick.push_back(std::move(action));
}

void Button::Click() {
    if (!Interactable()) return;
    ComponentRegistry& registry = ComponentRegistry::Current();
    // A copy: a handler may load a scene or change the list.
    const std::vector<Action> actions = onClick;
    for (const Action& a : actions) {
        // Resolved anew for each action, as an earlier handler may have removed the target; a
        // missing one is logged and the remaining actions still run.
        GameObject* go = a.target.Get();
        if (!go) {
            Log::Error("Button '", gameObject().name(), "': the target of '", a.operation,
                       "' is missing");
            continue;
        }
        OpArg arg;
        arg.present = a.hasArgument;
        arg.number = a.number;
        arg.text = a.text;
        bool called = false;
        for (const auto& c : go->Components()) {
            if (!a.component.empty() && registry.NameOf(*c) != a.component) continue;
            if (!c->HasOperation(a.operation)) continue;
            c->CallOperation(a.operation, arg);
            called = true;
            // One action makes one call, even if several components offer the operation.
            break;
        }
        if (!called)
            Log::Error("Button '", gameObject().name(), "': '", go->name(), "' has no operation '",
                       a.operation, "'");
    }
}

void Button::OnPointerDown() {
    if (!Interactable()) return;
    pressed = true;
    // Scaled from the rest scale, not the current one, so a second down without an up gives 0.94
    // again and not 0.8836.
    transform().SetLocalScale(restScale * pressedScale);
}

void Button::OnPointerUp() {
    // Tests pressed and not Interactable, so a button locked while held still returns to its rest
    // scale.
    if (!pressed) return;
    pressed = false;
    transform().SetLocalScale(restScale);
}

void Button::OnPointerClick() {
    Click();
}

void Button::OnDisable() {
    // Ends a press still held, so the button does not come back squashed when enabled again.
    if (pressed) transform().SetLocalScale(restScale);
    pressed = false;
}

void Button::Update() {
    if (Graphic* g = targetGraphic.Get()) {
        // Disabled wins over pressed, so a button locked while held shows the disabled tint.
        g->stateTint = !Interactable() ? disabledColor : pressed ? pressedColor : normalColor;
    }
}

void Button::Reflect(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
    f("onClick", onClick);
}

}  // namespace parapet
