/*
 * Plays a controller's states on one object and writes the current clip's values to the object's
 * parts. Advance drives a frame in a fixed order: take up a changed controller, refresh the
 * bindings, enter a waiting state, try the transitions, move the time, fire events, write the
 * pose. Bindings tie tracks to targets, one per path and property, whose start values are put back
 * by states that do not animate them. Events and switches run callbacks that may change the state
 * or disable the animator, so the loops around them compare stateEpoch and stop once it has moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace parapet {

namespace {

constexpr EnumName kUpdateModes[] = {{"Normal", 0}, {"UnscaledTime", 2}};

// Is there a whole k >= 0 with at + k * period inside (from, to] ([from, to] when the span
// starts the state)? A period of 0 means the time happens once.
bool Crosses(float from, float to, float at, float period, bool fromStart) {
    if (period <= 0.0f) return fromStart ? (at >= from && at <= to) : (at > from && at <= to);
    // k is the first round that can count. With at 0.25, a period of 1 and a span from 1.25 to
    // 1.5, ceil gives 1 and the start itself counts; floor plus one gives 2, so 2.25 lies outside
    // and a time already met by the last span is not met twice.
    float k = fromStart ? std::ceil((from - at) / period) : std::floor((from - at) / period) + 1.0f;
    if (k < 0.0f) k = 0.0f;
    return at + k * period <= to;
}

}  // namespace

// The argument only selects this overload by its type; its value is not read.
std::span<const EnumName> EnumNames(AnimatorUpdateMode) {
    return kUpdateModes;
}

// Only the settings are copied. Bindings, state and registration belong to the other animator's
// parts and module, so the copy starts unbound and finds its own.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      updateMode(other.updateMode) {}

Animator::~Animator() {
    if (registeredWith) registeredWith->Remove(this);
}

void Animator::Reflect(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f("updateMode", updateMode);
}

void Animator::OnEnable() {
    // Already registered means nothing to do. The module is remembered, so the removal later goes
    // to the same one even if another has become current since.
    if (registeredWith) return;
    registeredWith = AnimationModule::Current();
    if (registeredWith) registeredWith->Add(this);
}

void Animator::OnDisable() {
    if (registeredWith) registeredWith->Remove(this);
    registeredWith = nullptr;
    // Disabling forgets parameters, state and time, so an animator that is enabled again starts
    // from its default state.
    ResetToDefaults();
}

bool Animator::Sync() {
    if (!controller) return false;
    if (controller.get() == bound) return true;
    bound = controller.get();
    // Holds the controller for as long as it is bound: bindings keep raw pointers to its tracks
    // and keys, which must stay valid even when the controller field is given another one.
    boundHeld = controller;
    bindingsReady = false;
    targets.clear();
    bindings.clear();
    movers.clear();
    uncovered.clear();
    ResetToDefaults();
    return true;
}

void Animator::ResetToDefaults() {
    if (!bound) return;
    values.resize(bound->parameters.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = bound->parameters[i].defaultValue;
    state = std::clamp(bound->defaultState, 0, static_cast<int>(bound->states.size()) - 1);
    stateTime = 0.0f;
    fresh = true;
    // The state is chosen here but not entered, since entering writes to parts that may not be
    // bound yet. The next Advance does it after EnsureBindings.
    enterPending = true;
    previousNormalized = normalized = 0.0f;
    lastAdvanceFromStart = false;
    // Tells a FireEvents or ApplyPose loop that is still running further up the call stack that
    // its state is gone.
    ++stateEpoch;
    // bindings and movers hold separate copies of a binding, each with its own hint, so both lists
    // are rewound.
    for (auto& list : bindings)
        for (Binding& b : list) b.hint = 0;
    for (auto& list : movers)
        for (Binding& b : list) b.hint = 0;
}

bool Animator::FirstWarning(std::string_view kind, std::string_view subject) {
    // Compared in pieces: a repeated warning (an event without a receiver every round) must
    // not build strings.
    for (const std::string& w : warned)
        if (w.size() == kind.size() + subject.size() && w.starts_with(kind) && w.ends_with(subject))
            return false;
    // The kind is a prefix that keeps equal names apart: a parameter and an event called the same
    // are warned about separately.
    warned.emplace_back(kind).append(subject);
    return true;
}

void Animator::Warn(std::string_view message) {
    Log::Warning("Animator on '", gameObjectPtr() ? gameObject().name() : name(), "': ", message);
}

// Looks up the target's part and, the first time it is found, records its start values. clip is
// read only for warnings, so it may be null when first is false.
void Animator::Resolve(Target& t, const AnimationClip* clip, bool first) {
    const auto property = static_cast<AnimatedProperty>(t.property);
    Transform* found = t.path.empty() ? &transform() : transform().Find(t.path);
    // Remembered before valid is cleared: a part that was bound before has been animated since, so
    // its present values are no longer the start values. A target that was missing until now gets
    // its start values here.
    const bool wasValid = t.valid;
    t.transform = found;
    t.bound = found;
    t.boundParent = found ? found->parent() : nullptr;
    t.renderer = nullptr;
    t.valid = false;
    if (!found) {
        if (first && FirstWarning("", t.path))
            Warn("clip '" + std::string(clip->clipName()) + "' animates '" + t.path +
                 "', which this object does not have");
        return;
    }
    if (property == AnimatedProperty::Sprite || property == AnimatedProperty::Color) {
        SpriteRenderer* r = found->GetComponent<SpriteRenderer>();
        t.renderer = r;
        if (!r) {
            if (first && FirstWarning("renderer:", t.path))
                Warn("clip '" + std::string(clip->clipName()) + "' colours '" + t.path +
                     "', which has no SpriteRenderer");
            return;
        }
        t.valid = true;
        if (wasValid) return;  // the defaults stay those of the first binding
        if (property == AnimatedProperty::Sprite) {
            t.initialSprite = r->sprite;
        } else {
            t.initial[0] = r->color.r, t.initial[1] = r->color.g;
            t.initial[2] = r->color.b, t.initial[3] = r->color.a;
        }
        return;
    }
    t.valid = true;
    if (wasValid) return;
    const Vector3 p = found->localPosition(), e = found->localEulerAngles(),
                  sc = found->localScale();
    switch (property) {
        case AnimatedProperty::LocalPosition:
            t.initial[0] = p.x, t.initial[1] = p.y;
            break;
        case AnimatedProperty::LocalRotation:
            t.initial[0] = e.z;
            break;
        case AnimatedProperty::LocalScale:
            t.initial[0] = sc.x, t.initial[1] = sc.y;
            break;
        case AnimatedProperty::Active:
            t.initial[0] = found->gameObject().activeSelf() ? 1.0f : 0.0f;
            break;
        default:
            break;
    }
}

void Animator::BuildBindings() {
    bindingsReady = true;
    // The stamps are taken along with the lookups, so EnsureBindings can later tell cheaply
    // whether anything moved after this point.
    boundStructure = Transform::StructureStamp();
    boundRoot = transform().root();
    boundTree = boundRoot->TreeStructureStamp();
    targets.clear();
    bindings.assign(bound->states.size(), {});
    uncovered.assign(bound->states.size(), {});
    for (size_t s = 0; s < bound->states.size(); ++s) {
        const AnimationClip* clip = bound->states[s].clip.get();
        if (!clip) continue;
        for (const AnimationTrack& track : clip->tracks) {
            const int property = static_cast<int>(track.property);
            int slot = -1;
            // Tracks of different states that share path and property share one target, so its
            // start values are recorded once, before a clip has changed them.
            for (size_t i = 0; i < targets.size(); ++i)
                if (targets[i].property == property && targets[i].path == track.path)
                    slot = static_cast<int>(i);
            if (slot < 0) {
                slot = static_cast<int>(targets.size());
                Target& t = targets.emplace_back();
                t.path = track.path;
                t.property = property;
                Resolve(t, clip, true);
            }
            // Constant means that all keys hold the same four numbers, as with a single key. Such
            // a binding points straight at the first key's values and ApplyPose skips the
            // sampling.
            const bool constant =
                !track.keys.empty() &&
                std::all_of(track.keys.begin(), track.keys.end(), [&](const AnimationKey& k) {
                    return std::equal(k.value, k.value + 4, track.keys.front().value);
                });
            const bool look = track.property == AnimatedProperty::Sprite ||
                              track.property == AnimatedProperty::Color ||
                              track.property == AnimatedProperty::Active;
            // The order is that of Binding's fields. The two null pointers are the transform and
            // the renderer, which CopyBoundTransforms fills in; the last value is steadyLook, for
            // a sprite, colour or switch that stays the same throughout the state.
            bindings[s].push_back({slot, property, &track,
                                   constant ? track.keys.front().value : nullptr, 0, nullptr,
                                   nullptr, constant && look});
        }
        // A target written twice in one state is written in order every frame.
        for (Binding& b : bindings[s])
            if (std::count_if(bindings[s].begin(), bindings[s].end(),
                              [&](const Binding& o) { return o.target == b.target; }) > 1)
                b.steadyLook = false;
    }
    // Lists for each state the targets its clip leaves alone. If state 0 animates A and state 1
    // animates A and B, then B is uncovered in state 0 and goes back to its start value on entry.
    // A state without a clip has no bindings, so all targets are uncovered there.
    for (size_t s = 0; s < bound->states.size(); ++s)
        for (size_t t = 0; t < targets.size(); ++t) {
            const bool covered = std::any_of(bindings[s].begin(), bindings[s].end(),
                                             [t](const Binding& b) { return b.target == int(t); });
            if (!covered) uncovered[s].push_back(static_cast<int>(t));
        }
    CopyBoundTransforms();
}

void Animator::CopyBoundTransforms() {
    poseState = -1;  // the lists are made again below: look them up, and write every look
    for (auto& list : bindings)
        for (Binding& b : list) {
            const Target& t = targets[static_cast<size_t>(b.target)];
            b.transform = t.valid ? t.bound : nullptr;
            b.renderer = t.renderer;
        }
    // The movers are copied after the pointers above are set, because they are copies and would
    // otherwise keep the old ones. Order within a state is kept, so the later of two tracks on one
    // target still wins.
    movers.resize(bindings.size());
    for (size_t s = 0; s < bindings.size(); ++s) {
        movers[s].clear();
        for (const Binding& b : bindings[s])
            if (!b.steadyLook) movers[s].push_back(b);
    }
    BuildNodes();
}

// Collects the transforms whose parent links decide whether the paths still lead to the same
// parts. For "Body/Head" that is Head and Body, each with the parent it has now; a shared ancestor
// is stored once.
void Animator::BuildNodes() {
    nodes.clear();
    nodesCoverAll = true;
    const Transform* self = &transform();
    for (const Target& t : targets) {
        Transform* n = t.bound;
        if (!n) {
            nodesCoverAll = false;  // a missing part may turn up: looked for at every change
            continue;
        }
        for (; n; n = n->parent()) {
            // This object itself counts only when a track animates it.
            if (n == self && n != t.bound) break;
            const bool known = std::any_of(nodes.begin(), nodes.end(),
                                           [n](const Node& k) { return k.pointer == n; });
            if (!known) nodes.push_back({n, n, n->parent()});
            if (n == self) break;
        }
        // The walk ran past the root without meeting this object, so the list cannot vouch for the
        // part.
        if (!n) nodesCoverAll = false;  // not under this object: checked the long way
    }
}

void Animator::EnsureBindings() {
    if (!bindingsReady) {
        BuildBindings();
        return;
    }
    const unsigned long long stamp = Transform::StructureStamp();
    // The checks go from cheap to dear: the stamp shared by all hierarchies, then the root and its
    // own stamp, then the single parts. In a frame where nothing was reparented or destroyed, the
    // first comparison ends it.
    if (stamp == boundStructure) return;
    boundStructure = stamp;
    // Only a change in this object's own hierarchy can move its parts.
    const Transform* root = transform().root();
    if (root == boundRoot && root->TreeStructureStamp() == boundTree) return;
    boundRoot = root;
    boundTree = root->TreeStructureStamp();
    // Something somewhere was reparented or destroyed: is every part still where it was found,
    // and has a missing one turned up?
    bool moved = false;
    if (nodesCoverAll) {
        for (const Node& n : nodes) {
            const Transform* now = n.handle.Get();
            // The handle is compared before parent() is called. A part that is gone no longer
            // matches the stored pointer, so the second test is not reached for it.
            if (now != n.pointer || now->parent() != n.parent) {
                moved = true;
                break;
            }
        }
    } else {
        for (const Target& t : targets) {
            Transform* now = t.transform.Get();
            // A target that is still missing has no transform and counts as moved, so its path is
            // looked up again after each change in this tree.
            if (!now || now != t.bound || now->parent() != t.boundParent ||
                !now->IsChildOf(&transform()))
                moved = true;
        }
    }
    if (!moved) return;
    for (Target& t : targets) Resolve(t, nullptr, false);  // quietly: warned at the first
    // Bindings carry copies of the targets' pointers, so they must be refreshed whenever the
    // targets were resolved again.
    CopyBoundTransforms();
}

// Writes one value to a target, used to put start values back. The picture comes separately
// because four numbers cannot hold it. Setters for place, sprite and switch are called only on a
// difference, and the parts of a vector that are not animated (z, or x and y of a rotation) keep
// their present value.
void Animator::ApplyValue(Target& t, const float v[4], const std::shared_ptr<Sprite>* sprite) {
    if (!t.valid) return;
    Transform* tr = t.bound;
    if (!tr) return;
    switch (static_cast<AnimatedProperty>(t.property)) {
        case AnimatedProperty::LocalPosition: {
            const Vector3 p = tr->localPosition();
            if (p.x != v[0] || p.y != v[1]) tr->SetLocalPosition({v[0], v[1], p.z});
            break;
        }
        case AnimatedProperty::LocalRotation: {
            const Vector3 e = tr->localEulerAngles();
            if (e.z != v[0]) tr->SetLocalEulerAngles({e.x, e.y, v[0]});
            break;
        }
        case AnimatedProperty::LocalScale: {
            const Vector3 s = tr->localScale();
            if (s.x != v[0] || s.y != v[1]) tr->SetLocalScale({v[0], v[1], s.z});
            break;
        }
        case AnimatedProperty::Sprite:
            if (SpriteRenderer* r = t.renderer.Get(); r && sprite && r->sprite != *sprite)
                r->SetSprite(*sprite);
            break;
        case AnimatedProperty::Color:
            if (SpriteRenderer* r = t.renderer.Get()) r->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimatedProperty::Active: {
            const bool on = v[0] > 0.5f;
            if (tr->gameObject().activeSelf() != on) tr->gameObject().SetActive(on);
            break;
        }
    }
}

void Animator::EnterState(int index) {
    state = index;
    stateTime = 0.0f;
    fresh = true;
    enterPending = false;
    previousNormalized = normalized = 0.0f;
    lastAdvanceFromStart = false;
    // Counts even when the same state is entered again, so a restart from inside an event also
    // ends the running loops.
    ++stateEpoch;
    // Without bindings no target is known, so there is nothing to put back.
    if (!bindingsReady || static_cast<size_t>(index) >= uncovered.size()) return;
    EnsureBindings();
    for (Binding& b : bindings[static_cast<size_t>(index)]) b.hint = 0;
    for (Binding& b : movers[static_cast<size_t>(index)]) b.hint = 0;
    const unsigned epoch = stateEpoch;
    for (int slot : uncovered[static_cast<size_t>(index)]) {
        Target& t = targets[static_cast<size_t>(slot)];
        ApplyValue(t, t.initial, &t.initialSprite);
        // Switching a part can run callbacks that enter another state or disable this animator.
        // What remains of this list would then overwrite the newer state, so it is dropped.
        if (epoch != stateEpoch || !isActiveAndEnabled()) return;
    }
}

const AnimationClip* Animator::CurrentClip() const {
    if (!bound || state < 0 || static_cast<size_t>(state) >= bound->states.size()) return nullptr;
    return bound->states[static_cast<size_t>(state)].clip.get();
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and a transition without any always passes. Flags and triggers are
    // stored as 0 or 1 next to the plain numbers, so If and IfNot simply compare with 0.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(float exitTime) const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->length <= 0.0f) return true;  // nothing to wait for
    // normalized keeps growing with the rounds, so an exit time of 1 or more is a plain threshold:
    // 2.5 means halfway through the third round.
    if (!clip->loop || exitTime >= 1.0f) return normalized >= exitTime;
    // A looping state leaves at its exit time in whichever round the conditions hold.
    return Crosses(previousNormalized, normalized, exitTime, 1.0f, lastAdvanceFromStart);
}

void Animator::EvaluateTransitions() {
    // The first candidate that passes wins and at most one transition is taken per call. The exit
    // times are judged by the previous Advance, since the time has not moved yet in this one.
    for (const AnimatorController::Candidate& c : bound->TransitionsFrom(state)) {
        const AnimatorTransition& t = bound->transitions[static_cast<size_t>(c.transition)];
        // A transition from any state into the current one would restart it every frame while its
        // conditions hold. With a trigger that cannot happen, because taking it uses the trigger
        // up.
        if (t.from == AnimatorTransition::kAnyState && t.to == state && !c.usesTrigger) continue;
        if (!ConditionsHold(t)) continue;
        if (t.hasExitTime && !ExitTimeReached(t.exitTime)) continue;
        // Triggers are spent only when the transition is taken, so one that still waits for its
        // exit time stays set. They are cleared before EnterState, whose callbacks may set them
        // again.
        for (const AnimatorCondition& cond : t.conditions)
            if (bound->parameters[static_cast<size_t>(cond.parameter)].type ==
                AnimatorParameterType::Trigger)
                values[static_cast<size_t>(cond.parameter)] = 0.0f;
        EnterState(t.to);
        return;
    }
}

// Fires the events passed between from and to; a state's first step includes from itself, so an
// event at 0 is not lost. Returns false when an operation changed the state or disabled the
// animator, and the caller must then leave this clip alone.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool fromStart) {
    if (clip.events.empty() || to < from) return true;
    const float period = clip.loop ? clip.length : 0.0f;
    const unsigned epoch = stateEpoch;
    auto fire = [&](const AnimationEvent& e) {
        bool received = false;
        const auto& components = gameObject().Components();
        // By index, with the size read anew each time, because an operation may add or remove
        // components of this object.
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->DestroyQueued() || !c->HasOperation(e.function)) continue;
            received = true;
            c->CallOperation(e.function);
            if (epoch != stateEpoch || !isActiveAndEnabled()) return false;
        }
        if (!received && FirstWarning("event:", e.function))
            Warn("event '" + e.function + "' of clip '" + std::string(clip.clipName()) +
                 "' has no receiver");
        return epoch == stateEpoch && isActiveAndEnabled();
    };
    if (period <= 0.0f) {
        for (const AnimationEvent& e : clip.events)
            if (Crosses(from, to, e.time, 0.0f, fromStart) && !fire(e)) return false;
        return true;
    }
    // Round by round, so events keep their order when a frame spans several rounds.
    const float firstRound = std::max(0.0f, std::floor(from / period) - 1.0f);
    const float lastRound = std::floor(to / period);
    int guard = 0;
    // guard limits one call to 1000 rounds, so a tiny length with a large step cannot stall the
    // frame.
    for (float k = firstRound; k <= lastRound && guard < 1000; k += 1.0f, ++guard) {
        for (const AnimationEvent& e : clip.events) {
            // A looping clip never gets past its length, so such an event has no place in a round.
            // In a clip that does not loop the state's time runs on and the event still fires.
            if (e.time > period) continue;
            const float at = e.time + k * period;
            const bool inside = fromStart ? (at >= from && at <= to) : (at > from && at <= to);
            if (inside && !fire(e)) return false;
        }
    }
    return true;
}

void Animator::ApplyPose() {
    const AnimationClip* clip = CurrentClip();
    if (!clip || static_cast<size_t>(state) >= bindings.size()) return;
    float t = stateTime;
    if (clip->length > 0.0f) {
        if (clip->loop) {
            // The time in the round, in double: as exact as fmodf for these sizes, and several
            // times cheaper (fmodf works through every bit of a large quotient).
            const double length = clip->length;
            // With length 1.2 and a time of 3.0, two rounds are done and 3.0 - 2.4 leaves 0.6. The
            // two corrections after it keep a rounding error at the seam from leaving the round.
            double inRound = stateTime - length * std::floor(stateTime / length);
            if (inRound >= length) inRound -= length;
            t = static_cast<float>(std::max(inRound, 0.0));
        } else if (t > clip->length)
            t = clip->length;
    }
    // The list bounds are looked up once per state. CopyBoundTransforms resets poseState, since
    // filling the lists again can move their storage.
    if (poseState != state) {
        std::vector<Binding>& list = bindings[static_cast<size_t>(state)];
        poseFirst = list.data();
        poseLast = poseFirst + list.size();
        std::vector<Binding>& moving = movers[static_cast<size_t>(state)];
        moversFirst = moving.data();
        moversLast = moversFirst + moving.size();
        poseState = state;
        looksHold = false;  // another list: its looks are still to be written
    }
    // Pictures, tints and switches that never change need writing only when something in the
    // tree changed how it looks since they were last written: otherwise every write would
    // find the value already there.
    Transform* tree = transform().root();
    const bool looksAsWritten = looksHold && tree == looksTree &&
                                tree->TreeAppearanceStamp() == looksAppearance &&
                                tree->TreeStructureStamp() == looksStructure;
    bool switched = false;
    const unsigned epoch = stateEpoch;
    float sampled[4];
    // When the looks still stand, only the movers are visited; otherwise the full list is, which
    // contains them too.
    Binding* const last = looksAsWritten ? moversLast : poseLast;
    for (Binding* pb = looksAsWritten ? moversFirst : poseFirst; pb != last; ++pb) {
        Binding& b = *pb;
        Transform* tr = b.transform;
        if (!tr) continue;  // a part this object does not have
        const float* v = b.constantValue;
        if (!v) {
            // A track with keys writes all four values; one without leaves the start values.
            const AnimationTrack& track = *b.track;
            if (track.keys.empty())
                std::copy_n(targets[static_cast<size_t>(b.target)].initial, 4, sampled);
            track.Sample(t, b.hint, sampled);
            v = sampled;
        }
        // Moving parts only marks them changed; only a sprite, a colour or a switch needs more.
        switch (static_cast<AnimatedProperty>(b.property)) {
            case AnimatedProperty::LocalPosition: {
                const Vector3 p = tr->localPosition();
                if (p.x != v[0] || p.y != v[1]) tr->SetLocalPosition({v[0], v[1], p.z});
                continue;
            }
            case AnimatedProperty::LocalRotation: {
                const Vector3 e = tr->localEulerAngles();
                if (e.z != v[0]) tr->SetLocalEulerAngles({e.x, e.y, v[0]});
                continue;
            }
            case AnimatedProperty::LocalScale: {
                const Vector3 sc = tr->localScale();
                if (sc.x != v[0] || sc.y != v[1]) tr->SetLocalScale({v[0], v[1], sc.z});
                continue;
            }
            case AnimatedProperty::Color:
                if (SpriteRenderer* r = b.renderer.Get()) r->SetColor({v[0], v[1], v[2], v[3]});
                continue;
            case AnimatedProperty::Sprite: {
                const auto& sprites = b.track->sprites;
                if (!sprites.empty()) {
                    const size_t i =
                        std::min(static_cast<size_t>(std::max(0.0f, v[0])), sprites.size() - 1);
                    if (SpriteRenderer* r = b.renderer.Get(); r && r->sprite != sprites[i])
                        r->SetSprite(sprites[i]);
                }
                continue;
            }
            case AnimatedProperty::Active: {
                GameObject& part = tr->gameObject();
                const bool on = v[0] > 0.5f;
                if (part.activeSelf() == on) continue;
                part.SetActive(on);
                switched = true;
                // Switching a part on or off runs its callbacks, which may change anything.
                if (epoch != stateEpoch || !isActiveAndEnabled()) {
                    looksHold = false;
                    return;
                }
                continue;
            }
        }
    }
    // A switch's callbacks may have changed a look written before it: write them all again.
    looksHold = !switched;
    // The stamps are read after the writes above, so the animator's own changes do not count as
    // someone else's in the next frame.
    looksTree = tree;
    looksAppearance = tree->TreeAppearanceStamp();
    looksStructure = tree->TreeStructureStamp();
}

void Animator::Advance(float seconds) {
    if (!Sync()) return;
    EnsureBindings();
    if (enterPending) {
        EnterState(state);
        // Putting a switch back to its start value may have disabled this object, and the reset
        // that follows must not be advanced over.
        if (!isActiveAndEnabled()) return;
    }
    EvaluateTransitions();
    if (!isActiveAndEnabled()) return;

    // Read after the transitions, which may have changed the state.
    const AnimationClip* clip = CurrentClip();
    const float rate = speed * bound->states[static_cast<size_t>(state)].speed;
    const float from = stateTime;
    // Both speeds multiply: speed 2 and a state speed of 0.5 move the time by just the given
    // seconds. Running backwards stops at 0.
    stateTime = std::max(0.0f, stateTime + seconds * rate);
    const bool fromStart = fresh;
    fresh = false;
    const float length = clip ? clip->length : 0.0f;
    // These fields are set before the events fire, because an event may call Play, which zeroes
    // them for its new state; setting them afterwards would spoil that.
    previousNormalized = length > 0.0f ? from / length : 0.0f;
    normalized = length > 0.0f ? stateTime / length : 0.0f;
    lastAdvanceFromStart = fromStart;
    // If an event changed the state, its pose waits for the next Advance.
    if (clip && !FireEvents(*clip, from, stateTime, fromStart)) return;
    ApplyPose();
}

// Being const, this cannot take up a new controller. Until Sync has done so the values belong to
// another one or do not exist, so the default is returned.
float Animator::ParameterValue(std::string_view name, bool& found) const {
    found = false;
    if (!controller) return 0.0f;
    const int i = controller->FindParameter(name);
    if (i < 0) return 0.0f;
    found = true;
    if (controller.get() == bound && static_cast<size_t>(i) < values.size())
        return values[static_cast<size_t>(i)];
    return controller->parameters[static_cast<size_t>(i)].defaultValue;
}

// Returns -1 without a controller or for an unknown name, and the setters then do nothing. An
// unknown name is warned about once.
int Animator::ParameterIndex(std::string_view name, const char* what) {
    if (!Sync()) return -1;
    const int i = bound->FindParameter(name);
    if (i < 0 && FirstWarning("parameter:", name))
        Warn(std::string(what) + ": parameter '" + std::string(name) + "' does not exist");
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, "SetFloat"); i >= 0) values[static_cast<size_t>(i)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, "SetBool"); i >= 0)
        values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

int Animator::ParameterIndex(ParameterRef& parameter, const char* what) {
    if (!Sync()) return -1;
    // The index is searched once per controller. A failed search is kept as well, as -1, so an
    // unknown name costs no search in later frames.
    if (parameter.controller != bound) {
        parameter.index = ParameterIndex(parameter.name, what);
        parameter.controller = bound;
    }
    return parameter.index;
}

void Animator::SetFloat(ParameterRef& parameter, float value) {
    if (int i = ParameterIndex(parameter, "SetFloat"); i >= 0)
        values[static_cast<size_t>(i)] = value;
}

void Animator::SetBool(ParameterRef& parameter, bool value) {
    if (int i = ParameterIndex(parameter, "SetBool"); i >= 0)
        values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition uses it up, ResetTrigger clears it or the animator is reset.
    if (int i = ParameterIndex(name, "SetTrigger"); i >= 0) values[static_cast<size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, "ResetTrigger"); i >= 0) values[static_cast<size_t>(i)] = 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    bool found = false;
    return ParameterValue(name, found);
}

bool Animator::GetBool(std::string_view name) const {
    bool found = false;
    return ParameterValue(name, found) != 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view stateName) {
    if (!Sync()) return;
    const int i = bound->FindState(stateName);
    if (i < 0) {
        if (FirstWarning("play:", stateName))
            Warn("Play: state '" + std::string(stateName) + "' does not exist");
        return;
    }
    // Binding first records the start values and lets EnterState put uncovered parts back at once.
    // On an inactive object this is left to the next Advance.
    if (!bindingsReady && gameObjectPtr() && gameObject().activeInHierarchy()) BuildBindings();
    // Playing the current state again restarts it from 0. Parameters keep their values.
    EnterState(i);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    // Before the first Sync the answer describes the controller's default state at time 0.
    const AnimatorController* c = bound ? bound : controller.get();
    if (!c || c->states.empty()) return info;
    const int s = bound ? state : c->defaultState;
    const AnimatorState& st = c->states[static_cast<size_t>(s)];
    info.name = st.name;
    info.normalizedTime = bound ? normalized : 0.0f;
    info.length = st.clip ? st.clip->length : 0.0f;
    info.loop = st.clip && st.clip->loop;
    return info;
}

bool Animator::isInitialized() const {
    return controller != nullptr;
}

// Searches the clips by their short name and takes the first match, so of two clips that differ
// only in their folder the earlier state's counts. No match gives 0.
float Animator::GetClipLength(std::string_view clipName) const {
    if (!controller) return 0.0f;
    for (const AnimatorState& s : controller->states)
        if (s.clip && s.clip->clipName() == clipName) return s.clip->length;
    return 0.0f;
}

float Animator::ClipLength(const Animator* animator, std::string_view clipName) {
    return animator ? animator->GetClipLength(clipName) : 0.0f;
}

}  // namespace parapet
