/*
 * Maps one fortress stage to its data keys, keeping the pictures in listed order.
 */
#include "game/battle/FortrestLevel.h"

#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"

namespace parapet {

void FortrestLevel::Reflect(Fields& f) {
    f("maxHealth", maxHealth);
    f("stateFortrestSprites", stateFortrestSprites);
}

}  // namespace parapet
