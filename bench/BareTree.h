#pragma once

// The benchmarks' bare side: raw Box2D trees queried straight, with none of the engine between,
// to set the engine's queries against.
#include <box2d/box2d.h>

#include <vector>

namespace parapet::bench {

inline b2Transform BareIdentity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// A tree of shapes of one kind, queried as the engine's per-layer trees are. Add every shape,
// then Build once (the tree points into the shape list).
template <class Shape>
class BareTree {
public:
    void Add(const Shape& shape) { shapes.push_back(shape); }
    void Build() {
        for (Shape& s : shapes) {
            b2AABB box;
            s.ComputeAABB(&box, BareIdentity(), 0);
            tree.CreateProxy(box, &s);
        }
    }
    struct Closest {
        const b2DynamicTree* tree;
        float fraction = 1.0f;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const auto* shape = static_cast<const Shape*>(tree->GetUserData(proxyId));
            b2RayCastOutput out;
            if (!shape->RayCast(&out, input, BareIdentity(), 0)) return input.maxFraction;
            fraction = out.fraction;
            return out.fraction;
        }
    };
    struct Any {
        int found = 0;
        bool QueryCallback(int32) {
            ++found;
            return true;
        }
    };
    // The fraction of the way to the first shape hit, 1 when none is.
    float Line(b2Vec2 from, b2Vec2 to) const {
        b2RayCastInput input{from, to, 1.0f};
        Closest closest{&tree};
        tree.RayCast(&closest, input);
        return closest.fraction;
    }
    float Cast(b2Vec2 from, b2Vec2 direction, float length) const {
        return Line(from, from + length * direction);
    }
    int Overlap(b2Vec2 lo, b2Vec2 hi) const {
        b2AABB box{lo, hi};
        Any any;
        tree.Query(&any, box);
        return any.found;
    }

    std::vector<Shape> shapes;
    b2DynamicTree tree;
};

}  // namespace parapet::bench
