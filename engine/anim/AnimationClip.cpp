/*
 * Reads a clip's JSON text into tracks of timed keys and a list of timed events, keeping what can
 * be used and logging what is dropped. Parse hands the entries of tracks to ReadTrack, which
 * checks the property before the keys, because the property decides what a key's value may look
 * like. Both raise the same lastTime as they accept keys and events, so a missing length can be
 * settled only at the end. Keys and events leave here sorted by time, which playback relies on.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/data/JsonText.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace parapet {

using json = nlohmann::json;

namespace {

// The whole name must match, case included. An unknown name returns false and leaves out as it
// was.
bool ReadProperty(std::string_view name, AnimatedProperty& out) {
    static constexpr std::pair<std::string_view, AnimatedProperty> kNames[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localEulerAngles.z", AnimatedProperty::LocalRotation},
        {"localScale", AnimatedProperty::LocalScale},
        {"sprite", AnimatedProperty::Sprite},
        {"color", AnimatedProperty::Color},
        {"active", AnimatedProperty::Active},
    };
    for (const auto& [n, p] : kNames)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

// Writes as many elements as the array holds, so whatever the caller preset in the rest survives.
// A bad element stops it after the earlier ones were written, so out means nothing when this
// returns false.
bool ReadNumbers(const json& j, size_t minCount, size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::optional<float> f = JsonFloat(j[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

}  // namespace

// The result is a view into the asset name's own storage and must not outlive it. A name without a
// slash comes back whole.
std::string_view AnimationClip::clipName() const {
    std::string_view n = assetName();
    const size_t slash = n.rfind('/');
    return slash == std::string_view::npos ? n : n.substr(slash + 1);
}

namespace {

// One track from its JSON object; false (logged) when the track is left out.
bool ReadTrack(const json& tj, const std::string& where, const AnimationClip::SpriteLookup& sprites,
               AnimationTrack& track, float& lastTime) {
    if (!tj.is_object()) {
        Log::Error(where, ": expected an object");
        return false;
    }
    // A path of the wrong type does not cost the track: it stays empty, which puts the track on
    // the animator's own object.
    if (tj.contains("path")) {
        if (tj["path"].is_string())
            track.path = tj["path"].get<std::string>();
        else
            Log::Error(where, ": field 'path': expected a string");
    }
    if (!tj.contains("property") || !tj["property"].is_string() ||
        !ReadProperty(tj["property"].get<std::string>(), track.property)) {
        Log::Error(where, ": field 'property': expected localPosition, localEulerAngles.z, ",
                   "localScale, sprite, color or active");
        return false;
    }
    if (!tj.contains("keys") || !tj["keys"].is_array()) {
        Log::Error(where, ": field 'keys': expected [[time, value], ...]");
        return false;
    }
    const json& keys = tj["keys"];
    // A bad key is skipped on its own and the others still load. The logged index is the key's
    // place in the file, not in track.keys.
    for (size_t ki = 0; ki < keys.size(); ++ki) {
        const json& kj = keys[ki];
        auto bad = [&](const char* expected) {
            Log::Error(where, ": field 'keys'[", ki, "]: expected [time, ", expected, "]");
        };
        const std::optional<float> time =
            kj.is_array() && kj.size() == 2 ? JsonFloat(kj[0]) : std::nullopt;
        if (!time) {
            bad("value");
            continue;
        }
        AnimationKey key;
        key.time = *time;
        const json& v = kj[1];
        bool ok = true;
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale:
                ok = ReadNumbers(v, 2, 2, key.value);
                if (!ok) bad("[x, y]");
                break;
            case AnimatedProperty::LocalRotation: {
                const std::optional<float> degrees = JsonFloat(v);
                ok = degrees.has_value();
                if (ok)
                    key.value[0] = *degrees;
                else
                    bad("degrees");
                break;
            }
            case AnimatedProperty::Sprite: {
                ok = v.is_string();
                if (!ok) {
                    bad("a sprite name");
                    break;
                }
                std::shared_ptr<Sprite> s = sprites ? sprites(v.get<std::string>()) : nullptr;
                // The index is taken before the push, so the first picture gets 0 and the second
                // 1. It travels with its key, so the sort below cannot part the two. A sprite that
                // was not found takes a slot as well, as a null picture.
                key.value[0] = static_cast<float>(track.sprites.size());
                track.sprites.push_back(std::move(s));
                break;
            }
            case AnimatedProperty::Color: {
                Color c;
                if (v.is_string()) {
                    ok = Color::FromHex(v.get<std::string>().c_str(), c);
                } else {
                    // Alpha is preset to 1, so [0.5, 0.5, 0.5] gives an opaque grey, while a
                    // fourth number replaces it.
                    float rgba[4] = {1, 1, 1, 1};
                    ok = ReadNumbers(v, 3, 4, rgba);
                    c = {rgba[0], rgba[1], rgba[2], rgba[3]};
                }
                if (ok) {
                    key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b;
                    key.value[3] = c.a;
                } else {
                    bad("\"#rrggbbaa\" or [r, g, b, a]");
                }
                break;
            }
            case AnimatedProperty::Active:
                ok = v.is_boolean();
                if (ok)
                    key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
                else
                    bad("true or false");
                break;
        }
        if (!ok) continue;
        // Reached by accepted keys only, so a late key with a bad value cannot stretch a length
        // derived from lastTime.
        lastTime = std::max(lastTime, key.time);
        track.keys.push_back(key);
    }
    if (track.keys.empty()) {
        Log::Error(where, ": field 'keys': no usable key");
        return false;
    }
    // Stable, so keys with equal times keep their file order and Sample settles on the last of
    // them. Keys at 0, 0.5 and 0.5 therefore make a jump: the value runs toward the second key
    // until 0.5 and continues from the third.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view label,
                                                    const SpriteLookup& sprites) {
    std::optional<json> parsed = ParseJsonObject(text, label, "a clip object");
    if (!parsed) return nullptr;
    const json& doc = *parsed;
    auto clip = std::make_shared<AnimationClip>();
    float lastTime = 0.0f;

    if (doc.contains("loop")) {
        if (doc["loop"].is_boolean())
            clip->loop = doc["loop"].get<bool>();
        else
            Log::Error(label, ": field 'loop': expected a bool");
    }

    if (doc.contains("tracks") && !doc["tracks"].is_array())
        Log::Error(label, ": field 'tracks': expected an array");
    // Read in place: copying a value copies all of it, nested however deep.
    static const json kNone = json::array();
    const json& tracks = doc.contains("tracks") && doc["tracks"].is_array() ? doc["tracks"] : kNone;
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string where = std::string(label) + ": tracks[" + std::to_string(ti) + "]";
        AnimationTrack track;
        bool kept = false;
        // Only a ReadTrack that ran to its end can set kept, so a half-filled track is not added
        // and the loop goes on to the next one.
        GuardJson(where, [&] { kept = ReadTrack(tracks[ti], where, sprites, track, lastTime); });
        if (kept) clip->tracks.push_back(std::move(track));
    }

    if (doc.contains("events")) {
        const json& events = doc["events"];
        if (!events.is_array()) Log::Error(label, ": field 'events': expected an array");
        for (size_t ei = 0; events.is_array() && ei < events.size(); ++ei) {
            const json& ej = events[ei];
            const std::optional<float> time =
                ej.is_object() && ej.contains("time") ? JsonFloat(ej["time"]) : std::nullopt;
            // The order of the tests matters: a time exists only when the entry is an object, so
            // the lookups of "function" never run on another type.
            if (!time || !ej.contains("function") || !ej["function"].is_string() ||
                ej["function"].get<std::string>().empty()) {
                Log::Error(label, ": events[", ei,
                           "]: expected {\"time\": seconds, \"function\": name}");
                continue;
            }
            AnimationEvent e;
            e.time = *time;
            e.function = ej["function"].get<std::string>();
            lastTime = std::max(lastTime, e.time);
            clip->events.push_back(std::move(e));
        }
        // Stable as well, so events at the same time fire in file order.
        std::stable_sort(
            clip->events.begin(), clip->events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    const std::optional<float> length =
        doc.contains("length") ? JsonFloat(doc["length"]) : std::nullopt;
    // A missing length, one that is no number and one of 0 or less all take the fallback. With the
    // last key at 0.6 and the last event at 0.8 the clip lasts 0.8 seconds; with neither it lasts
    // 0.
    if (length && *length > 0.0f) {
        clip->length = *length;
    } else {
        Log::Error(label, ": field 'length': expected seconds above 0; using ", lastTime);
        clip->length = lastTime;
    }
    return clip;
}

}  // namespace parapet
