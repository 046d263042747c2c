#pragma once

namespace parapet {

class RenderContext;

// Something drawn over the world's sprites each drawn frame, such as the screen UI. Layers are
// added to the RenderModule with an order; lower orders draw first, all before the overlay.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    virtual void Draw(RenderContext& context) = 0;
};

}  // namespace parapet
