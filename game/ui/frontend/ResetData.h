#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class MenuConfirmDialog;
class SoundManager;

// Two reset buttons: one forgets the levels won, one erases the whole saved game. Each asks in
// the confirmation dialog first; without a dialog nothing is reset.
class ResetData final : public Component {
public:
    Ref<SoundManager> soundManager;  // the scene's, found when it starts
    Ref<MenuConfirmDialog> confirmDialog;

    void Reset();
    void ResetGame();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void PlayClick();
    MenuConfirmDialog* Dialog();
};

}  // namespace parapet
