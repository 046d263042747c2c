#pragma once

#include <string>

namespace parapet {

// What the ad platform passed along with a callback.
struct GameAdEventArgs {
    std::string param;
};

}  // namespace parapet
