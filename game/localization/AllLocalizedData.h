#pragma once

#include <vector>

#include "game/localization/LocalizedData.h"

namespace parapet {

// The localization table as read: its entries in file order.
struct AllLocalizedData {
    std::vector<LocalizedData> languages;

    void Reflect(Fields& f);
};

}  // namespace parapet
