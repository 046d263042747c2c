#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameterRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace parapet {

class AnimationClip;
class AnimationModule;
class AnimatorController;
class Sprite;
class SpriteRenderer;
struct AnimationTrack;
struct AnimatorTransition;

// Which clock drives an animator: game time (paused by a time scale of 0) or real time.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };
std::span<const EnumName> EnumNames(AnimatorUpdateMode);

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0.0f;  // loops counted: 2.5 is half-way through the third round
    float length = 0.0f;          // seconds of the state's clip
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Plays a controller on its object: parameters drive transitions between states, each state
// plays its clip on the object's parts, and clip events call an operation by name on every
// component of the object (once per round of the clip at the event's time, even when a long
// frame steps over it). Advances after Update with the frame's game time.
//
// A transition from "Any" into the state already playing is taken only when one of its
// conditions is a trigger (so a hit can restart the hit state, but a held flag does not
// restart a death every frame). Entering a state puts every property the controller's clips
// animate, but this state's clip does not, back to the value it had when the animator started.
// Deactivating the object puts the parameters and the state back to their defaults.
class Animator final : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    using ParameterRef = AnimatorParameterRef;
    void SetFloat(ParameterRef& parameter, float value);
    void SetBool(ParameterRef& parameter, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Starts the named state from its beginning.
    void Play(std::string_view stateName);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // True once there is a controller to play.
    bool isInitialized() const;
    // The length in seconds of the first clip of this name among the controller's states, in
    // their order; 0 when there is none or no controller.
    float GetClipLength(std::string_view clipName) const;
    // The same for an animator that may be missing.
    static float ClipLength(const Animator* animator, std::string_view clipName);

    // Moves the animation on by `seconds` of its clock.
    void Advance(float seconds);

private:
    friend class AnimationModule;

    // A part a track animates, found by its path once. The transform is kept as a pointer and
    // trusted until some transform is reparented or destroyed (Transform::StructureStamp); then
    // the handle says whether it still exists and the parent whether it still sits there.
    struct Target {
        std::string path;
        int property = 0;  // AnimatedProperty
        Ref<Transform> transform;
        Ref<SpriteRenderer> renderer;
        Transform* bound = nullptr;  // the transform, while it is valid
        const Transform* boundParent = nullptr;
        float initial[4] = {0, 0, 0, 0};
        std::shared_ptr<Sprite> initialSprite;
        bool valid = false;
    };
    struct Binding {
        int target;
        int property;  // the track's AnimatedProperty, kept here for the pose loop
        const AnimationTrack* track;
        // Every key holds this value, so nothing needs sampling; null for a track that moves.
        const float* constantValue;
        size_t hint;
        // The target's transform and renderer, copied here for the pose loop.
        Transform* transform;
        Ref<SpriteRenderer> renderer;
        // A picture, tint or switch that never changes, the only track of its target in its
        // state: once written it holds until the tree's appearance changes.
        bool steadyLook;
    };
    // A transform between a target and this object (or this object, when a track animates it)
    // as it was found. While each is still there under the same parent, every target still sits
    // where its path led, so one look at each serves all the tracks that pass through it.
    struct Node {
        Ref<Transform> handle;
        Transform* pointer;
        const Transform* parent;
    };

    bool Sync();  // runtime state matches the controller; false without one
    void BuildBindings();
    void Resolve(Target& t, const AnimationClip* clip, bool first);
    // Binds if not yet bound, and checks the binding after the hierarchy changed.
    void EnsureBindings();
    void CopyBoundTransforms();
    void BuildNodes();
    void EnterState(int index);
    void ResetToDefaults();
    void EvaluateTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(float exitTime) const;
    bool FireEvents(const AnimationClip& clip, float from, float to, bool fromStart);
    void ApplyPose();
    void ApplyValue(Target& target, const float value[4], const std::shared_ptr<Sprite>* sprite);
    float ParameterValue(std::string_view name, bool& found) const;
    int ParameterIndex(std::string_view name, const char* what);
    int ParameterIndex(ParameterRef& parameter, const char* what);
    const AnimationClip* CurrentClip() const;
    // True the first time a kind of warning comes for a subject (once per animator).
    bool FirstWarning(std::string_view kind, std::string_view subject);
    void Warn(std::string_view message);

    const AnimatorController* bound = nullptr;
    // Held while bound: the bindings and parameters point into it, and a controller let go by
    // `controller` must neither vanish under them nor be mistaken for a new one at its address.
    std::shared_ptr<const AnimatorController> boundHeld;
    std::vector<float> values;
    int state = 0;
    float stateTime = 0.0f;
    bool fresh = true;         // the state has not advanced yet: events at its start are due
    bool enterPending = true;  // the state's defaults are still to be written
    float previousNormalized = 0.0f;
    float normalized = 0.0f;
    bool lastAdvanceFromStart = false;
    unsigned stateEpoch = 0;  // bumped on every state change
    bool bindingsReady = false;
    unsigned long long boundStructure = 0;  // Transform::StructureStamp() when last checked
    const Transform* boundRoot = nullptr;   // the root above this object, when last checked
    unsigned long long boundTree = 0;       // its TreeStructureStamp() then
    std::vector<Target> targets;
    std::vector<std::vector<Binding>> bindings;  // per state
    // Per state: its bindings but the steady looks, for the frames those hold (copies, in the
    // same order; rebuilt whenever the bindings are copied).
    std::vector<std::vector<Binding>> movers;
    // The playing state's bindings and movers, kept at hand (poseState -1: to be looked up).
    Binding* poseFirst = nullptr;
    Binding* poseLast = nullptr;
    Binding* moversFirst = nullptr;
    Binding* moversLast = nullptr;
    int poseState = -1;
    // The steady looks of the playing state hold: written, and the tree's appearance and
    // structure stamps have not moved since (looksTree: the root they were read on).
    bool looksHold = false;
    const Transform* looksTree = nullptr;
    unsigned long long looksAppearance = 0;
    unsigned long long looksStructure = 0;
    std::vector<std::vector<int>> uncovered;  // per state: targets its clip leaves alone
    std::vector<Node> nodes;
    bool nodesCoverAll = false;  // every target was found, so the nodes check them all
    std::vector<std::string> warned;

    AnimationModule* registeredWith = nullptr;
    int registryIndex = -1;
};

}  // namespace parapet
