#pragma once

#include <string>

namespace parapet {

// A key's text in the chosen language, with its English text kept beside it.
struct LocalizedMessages {
    std::string message;
    std::string defaultValue;
};

}  // namespace parapet
