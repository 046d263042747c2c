#pragma once

namespace parapet {

// Components that react to the pointer on a UI element (the element's topmost graphic takes the
// hit; the handler may sit on it or on an ancestor).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp() = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(float screenX, float screenY) = 0;
};

}  // namespace parapet
