/*
 * Switches the shop between its panels and keeps the tab buttons in step. A panel's position in
 * shopPanels is what ties it to its tab: the first two have named buttons and the rest follow in
 * moreTabButtons. Start and SwichPanel work in the same order, hiding the panels, showing one and
 * then marking its tab, so reordering the panels means reordering the tabs too.
 */
#include "game/progress/ShopManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"

namespace parapet {

void ShopManager::Start() {
    DisableObj();
    if (!shopPanels.empty()) ActivePanel(shopPanels.front().Get());
    SetActiveBut(0);
}

void ShopManager::SwichPanel(GameObject* panel) {
    for (size_t i = 0; i < shopPanels.size(); ++i) {
        // The null test matters because an unset entry also yields null; without it a null panel
        // would match that entry and every panel would be hidden.
        if (!panel || shopPanels[i].Get() != panel) continue;
        DisableObj();
        ActivePanel(panel);
        SetActiveBut(static_cast<int>(i));
        break;
    }
    SoundManager::Click();
}

void ShopManager::DisableObj() {
    for (const Ref<GameObject>& panel : shopPanels)
        if (GameObject* go = panel.Get()) go->SetActive(false);
}

void ShopManager::ActivePanel(GameObject* panel) {
    if (panel) panel->SetActive(true);
}

// Puts the tabs in the inactive look first, then marks one, so the previous selection need not be
// remembered. Index 3 marks moreTabButtons[1]; an index with no tab, such as -1, leaves them all
// inactive.
void ShopManager::SetActiveBut(int i) {
    Image* tabs[] = {upgradeBut.Get(), buyCoinBut.Get()};
    for (Image* tab : tabs)
        if (tab) tab->sprite = buttonInActiveImage;
    for (const Ref<Image>& more : moreTabButtons)
        if (Image* tab = more.Get()) tab->sprite = buttonInActiveImage;
    if (i == 0 && tabs[0]) tabs[0]->sprite = buttonActiveImage;
    if (i == 1 && tabs[1]) tabs[1]->sprite = buttonActiveImage;
    // The test for i >= 2 must come first: a smaller i would make i - 2 negative, which the cast
    // turns into a huge index.
    if (i >= 2 && static_cast<size_t>(i - 2) < moreTabButtons.size())
        if (Image* tab = moreTabButtons[static_cast<size_t>(i - 2)].Get())
            tab->sprite = buttonActiveImage;
}

void ShopManager::CloseShop() {
    SoundManager::Click();
    gameObject().SetActive(false);
}

// Returns the first panel with this name, so panels need distinct names to be reachable; null
// means that none matched.
GameObject* ShopManager::PanelNamed(std::string_view name) const {
    for (const Ref<GameObject>& panel : shopPanels)
        if (GameObject* go = panel.Get(); go && go->name() == name) return go;
    return nullptr;
}

void ShopManager::Reflect(Fields& f) {
    f("shopPanels", shopPanels);
    f("buttonActiveImage", buttonActiveImage);
    f("buttonInActiveImage", buttonInActiveImage);
    f("upgradeBut", upgradeBut);
    f("buyCoinBut", buyCoinBut);
    f("moreTabButtons", moreTabButtons);
}

void ShopManager::Operations(OperationTable& ops) {
    // A name that is none of the panels still clicks, and changes nothing.
    ops.AddWithArg("SwichPanel", [this](const OpArg& arg) { SwichPanel(PanelNamed(arg.text)); });
    ops.Add("DisableObj", [this] { DisableObj(); });
    ops.AddWithArg("SetActiveBut",
                   [this](const OpArg& arg) { SetActiveBut(static_cast<int>(arg.number)); });
    ops.Add("CloseShop", [this] { CloseShop(); });
}

}  // namespace parapet
