/*
 * Passes colour and raycastTarget to Fields, leaving the state tint out.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Fields.h"

namespace parapet {

void Graphic::Reflect(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

}  // namespace parapet
