#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace parapet {

class AnimationClip;

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then holds still
    float speed = 1.0f;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
};

// States, their clips, parameters and transitions, from content/anim/<name>.controller.json:
//   {"parameters": [{"name": "speed", "type": "float", "default": 0}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "archer_idle", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "shoot",
//                     "mode": "if", "threshold": 0}], "hasExitTime": false, "exitTime": 0.9}]}
// "from": "Any" leaves from whatever state plays. Condition modes: if, ifNot, greater, less,
// equals, notEqual.
class AnimatorController : public Asset {
public:
    static constexpr std::string_view kKind = "AnimatorController";
    using ClipLookup = std::function<std::shared_ptr<AnimationClip>(std::string_view name)>;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in the file's order
    int defaultState = 0;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    // The transitions an animator tries while a state plays, in the order it tries them: those
    // from "Any" in the file's order, then those from the state in the file's order. Made on
    // first use and again when the lists change size.
    struct Candidate {
        int transition;    // index in transitions
        bool usesTrigger;  // one of its conditions is a trigger
    };
    std::span<const Candidate> TransitionsFrom(int state) const;

    // Parses a controller; problems are logged with `label` and the field, and what is sound
    // still loads (a transition naming an unknown state or parameter is left out). nullptr when
    // the text is not a JSON object or has no state.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view label,
                                                     const ClipLookup& clips);

private:
    void BuildCandidates() const;
    mutable std::vector<Candidate> candidates;    // per state, one after the other
    mutable std::vector<size_t> candidateStart;   // per state, and one past the last
    mutable size_t candidatesFor[3] = {0, 0, 0};  // sizes of the lists they were made for
    mutable bool candidatesMade = false;
};

}  // namespace parapet
