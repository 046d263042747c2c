#pragma once

#include "engine/core/Ref.h"

namespace parapet {

class Fields;
class GameObject;

// One group of identical enemies within a wave. The custom values replace the template's when
// they are above 0.
struct EnemySpawn {
    float wait = 3.0f;      // seconds before the group begins
    Ref<GameObject> enemy;  // the template to copy; its root carries an Enemy
    int numberEnemy = 5;
    float rate = 1.0f;  // seconds after each copy is shown, before the next is made
    int customHealth = 0;
    float customSpeed = 0.0f;
    float customAttackDmg = 0.0f;

    void Reflect(Fields& f);
};

}  // namespace parapet
