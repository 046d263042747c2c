#pragma once

namespace parapet {

class GameObject;

// Part of the damage contract; the enemy base class carries its own status operations instead.
class ICanFreeze {
public:
    virtual ~ICanFreeze() = default;
    virtual void Freeze(GameObject* instigator) = 0;
};

}  // namespace parapet
