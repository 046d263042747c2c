#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Image;
class Sprite;

// The shop screen's tabs: one panel shown at a time, its tab button in the selected look.
class ShopManager final : public Component {
public:
    std::vector<Ref<GameObject>> shopPanels;
    std::shared_ptr<Sprite> buttonActiveImage;
    std::shared_ptr<Sprite> buttonInActiveImage;
    Ref<Image> upgradeBut;  // the tab of panel 0
    Ref<Image> buyCoinBut;  // the tab of panel 1
    // The tabs of panels 2, 3, ... where the shop has more than two.
    std::vector<Ref<Image>> moreTabButtons;

    // A tab button's handler. In scene data its argument is the panel object's name.
    void SwichPanel(GameObject* panel);
    void DisableObj();
    void ActivePanel(GameObject* panel);
    void SetActiveBut(int i);
    // The shop's close button: hides the whole shop screen.
    void CloseShop();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    GameObject* PanelNamed(std::string_view name) const;
};

}  // namespace parapet
