/*
 * Hands the group's three settings to Fields by name, leaving mark out.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/Fields.h"

namespace parapet {

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

}  // namespace parapet
