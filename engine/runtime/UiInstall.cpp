// The screen UI's component types and its module.
#include "engine/data/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace parapet {

// Button::Click compares an action's component with the registry's name for a type, so scene data
// bound to a component depends on these strings. Canvas::OnEnable adds itself only when there is a
// current UiModule, so install before enabling any canvas.
void InstallUi(Engine& engine) {
    ComponentRegistry& r = engine.components();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<RichText>("RichText");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    engine.AddModule(std::make_unique<UiModule>());
}

}  // namespace parapet
