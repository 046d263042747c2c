// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/enemies/GiveCoinWhenDie.h"
#include "game/enemies/GiveExpWhenDie.h"
#include "game/enemies/HealthBarEnemyNew.h"
#include "game/enemies/LandingDust.h"
#include "game/enemies/RaycastController.h"
#include "game/enemies/SmartEnemyGrounded.h"

namespace parapet {

// Fills the given registry with one entry for each enemy component, the template argument giving
// the type and the string its key. The two are independent, so a class can be renamed in code
// while its string stays, but changing a string breaks scene data that still uses the old one. A
// new component of this folder needs a line here before scene data can name it.
void RegisterEnemyComponents(ComponentRegistry& registry) {
    registry.Register<RaycastController>("RaycastController");
    registry.Register<Controller2D>("Controller2D");
    registry.Register<LandingDust>("LandingDust");
    registry.Register<SmartEnemyGrounded>("SmartEnemyGrounded");
    registry.Register<EnemyMeleeAttack>("EnemyMeleeAttack");
    registry.Register<EnemyRangeAttack>("EnemyRangeAttack");
    registry.Register<EnemyThrowAttack>("EnemyThrowAttack");
    registry.Register<EnemyCallMinion>("EnemyCallMinion");
    registry.Register<Enemy>("Enemy");
    registry.Register<HealthBarEnemyNew>("HealthBarEnemyNew");
    registry.Register<GiveCoinWhenDie>("GiveCoinWhenDie");
    registry.Register<GiveExpWhenDie>("GiveExpWhenDie");
}

}  // namespace parapet
