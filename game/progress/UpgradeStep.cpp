/*
 * Hands the three numbers of an upgrade step to Fields by name.
 */
#include "game/progress/UpgradeStep.h"

#include "engine/data/Fields.h"

namespace parapet {

void UpgradeStep::Reflect(Fields& f) {
    f("price", price);
    f("rangeDamageStep", rangeDamageStep);
    f("criticalStep", criticalStep);
}

}  // namespace parapet
