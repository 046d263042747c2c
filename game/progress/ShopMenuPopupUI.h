#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Marks the shop's popup screen in scene data; it has no fields and does nothing.
class ShopMenuPopupUI final : public Component {};

}  // namespace parapet
