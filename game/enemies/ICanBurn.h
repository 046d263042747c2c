#pragma once

namespace parapet {

class GameObject;

// Part of the damage contract; the enemy base class carries its own status operations instead.
class ICanBurn {
public:
    virtual ~ICanBurn() = default;
    virtual void Burning(float damage, GameObject* instigator) = 0;
};

}  // namespace parapet
