#pragma once

namespace parapet {

class ComponentRegistry;

// Makes the game's component types known to scene data by their names.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace parapet
