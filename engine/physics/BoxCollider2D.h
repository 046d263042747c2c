#pragma once

#include "engine/physics/Collider2D.h"

namespace parapet {

// A rectangle of `size` centred on the offset, turned and scaled with the object.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return boxSize; }
    void SetSize(Vector2 value);

    void WorldShapes(ColliderShapeSink& sink) const override;
    void Reflect(Fields& f) override;

private:
    Vector2 boxSize{1.0f, 1.0f};
};

}  // namespace parapet
