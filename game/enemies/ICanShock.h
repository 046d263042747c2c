#pragma once

namespace parapet {

class GameObject;

// Part of the damage contract; the enemy base class carries its own status operations instead.
class ICanShock {
public:
    virtual ~ICanShock() = default;
    virtual void Shoking(float damage, GameObject* instigator) = 0;
};

}  // namespace parapet
