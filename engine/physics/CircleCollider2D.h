#pragma once

#include "engine/physics/Collider2D.h"

namespace parapet {

// A circle around the offset; its radius scales with the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return circleRadius; }
    void SetRadius(float value);

    void WorldShapes(ColliderShapeSink& sink) const override;
    void Reflect(Fields& f) override;

private:
    float circleRadius = 0.5f;
};

}  // namespace parapet
