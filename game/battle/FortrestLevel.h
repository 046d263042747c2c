#pragma once

#include <memory>
#include <vector>

namespace parapet {

class Fields;
class Sprite;

// One strength stage of the fortress.
struct FortrestLevel {
    float maxHealth = 1000.0f;
    // The fortress pictures from intact (first) to destroyed (last).
    std::vector<std::shared_ptr<Sprite>> stateFortrestSprites;

    void Reflect(Fields& f);
};

}  // namespace parapet
