#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace parapet {

class Sprite;

// What a track of a clip animates on the object at its path.
enum class AnimatedProperty {
    LocalPosition,  // "localPosition": [x, y]
    LocalRotation,  // "localEulerAngles.z": degrees
    LocalScale,     // "localScale": [x, y]
    Sprite,         // "sprite": a sprite name (stepped), on the SpriteRenderer there
    Color,          // "color": "#rrggbbaa" or [r, g, b, a], on the SpriteRenderer there
    Active,         // "active": a bool (stepped), the object itself
};

struct AnimationKey {
    float time = 0.0f;
    float value[4] = {0, 0, 0, 0};  // numbers; a sprite track keeps the index of its sprite
};

struct AnimationTrack {
    std::string path;  // "Body/Head"; "" is the animator's own object
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;                // by time
    std::vector<std::shared_ptr<Sprite>> sprites;  // a sprite track's pictures

    bool Stepped() const {
        return property == AnimatedProperty::Sprite || property == AnimatedProperty::Active;
    }
    // The value at time t: numbers interpolate linearly between keys, sprites and flags hold
    // until the next key. `hint` remembers where the last sample was found, so a clip played
    // forward steps from key to key instead of searching.
    void Sample(float t, size_t& hint, float out[4]) const {
        if (keys.empty()) return;
        if (hint >= keys.size()) hint = 0;
        // Move the hint to the last key at or before t.
        while (hint > 0 && keys[hint].time > t) --hint;
        while (hint + 1 < keys.size() && keys[hint + 1].time <= t) ++hint;
        const AnimationKey& a = keys[hint];
        if (t <= a.time || hint + 1 >= keys.size() || Stepped()) {
            for (int i = 0; i < 4; ++i) out[i] = a.value[i];
            return;
        }
        const AnimationKey& b = keys[hint + 1];
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    }
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // an operation called on every component of the animator's object
};

// Keyed motion of a cut-out figure's parts, loaded from content/anim/<name>.clip.json:
//   {"length": 1.2, "loop": true,
//    "tracks": [{"path": "Body/Head", "property": "localEulerAngles.z", "keys": [[0, 0], [0.6,
//    8]]}], "events": [{"time": 0.5, "function": "Shoot"}]}
class AnimationClip : public Asset {
public:
    static constexpr std::string_view kKind = "AnimationClip";
    using SpriteLookup = std::function<std::shared_ptr<Sprite>(std::string_view name)>;

    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time

    // The clip's name: its asset name without folders ("archer/Die" is "Die").
    std::string_view clipName() const;

    // Parses a clip; problems are logged with `label` and the field, and what is sound still
    // loads. nullptr only when the text is not a JSON object.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string_view label,
                                                const SpriteLookup& sprites);
};

}  // namespace parapet
