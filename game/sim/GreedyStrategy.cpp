/*
 * Each decision either dismisses a hint or tries the slot purchase.
 */
#include "game/sim/GreedyStrategy.h"

namespace parapet {

void GreedyStrategy::Decide() {
    if (DismissHint()) return;
    BuySlot();
}

}  // namespace parapet
