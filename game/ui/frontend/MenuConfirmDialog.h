#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// A yes-or-no dialog of the home screen: what changes or erases progress asks here first, and
// happens only when the player answers yes.
class MenuConfirmDialog final : public Component {
public:
    Ref<GameObject> panel;  // shown while a question waits; hidden at creation
    Ref<Text> question;     // shows the question's localized text

    // Shows the question (a localization key); `onYes` runs only if the player answers yes.
    void Ask(std::string_view questionKey, std::function<void()> onYes);
    void Yes();
    void No();
    bool IsAsking() const { return static_cast<bool>(pendingYes); }

    void Awake() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    std::function<void()> pendingYes;
    std::string questionKey;
};

}  // namespace parapet
