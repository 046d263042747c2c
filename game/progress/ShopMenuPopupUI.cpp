#include "game/progress/ShopMenuPopupUI.h"

// Nothing to define: the marker has no behaviour. The file keeps the class's pair whole.
