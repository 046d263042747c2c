#pragma once

namespace parapet {

// Components that hear about the battle's course. Every implementer provides all eight; an event
// it does not care about is an empty operation.
class IListener {
public:
    virtual ~IListener() = default;
    virtual void IPlay() = 0;
    virtual void ISuccess() = 0;
    virtual void IPause() = 0;
    virtual void IUnPause() = 0;
    virtual void IGameOver() = 0;
    virtual void IOnRespawn() = 0;
    virtual void IOnStopMovingOn() = 0;
    virtual void IOnStopMovingOff() = 0;
};

}  // namespace parapet
