/*
 * Gives characters an empty hit response, so damage does nothing until overridden.
 */
#include "game/progress/Character.h"

namespace parapet {

void Character::TakeDamage(float, Vector2, Vector2, GameObject*, BODYPART,
                           const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) {}

}  // namespace parapet
