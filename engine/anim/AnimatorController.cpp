/*
 * Turns a JSON description of parameters, states and transitions into a controller, and answers
 * which transitions may leave a given state. Parse checks that the text is a JSON object, then
 * ReadController fills the lists in dependency order, because transitions refer to states and
 * parameters by index. Bad entries are logged and left out or kept without the bad field, and a
 * document with no usable state yields no controller. TransitionsFrom serves its answers from a
 * flat cache that BuildCandidates makes on first use and again when the size of one of the three
 * lists changes.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/data/JsonText.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

namespace parapet {

using json = nlohmann::json;

namespace {

// Matches the exact, case-sensitive spelling. On false, `out` is left untouched, so the caller
// must test the result before using the mode.
bool ReadMode(std::string_view s, AnimatorConditionMode& out) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [n, m] : kModes)
        if (n == s) {
            out = m;
            return true;
        }
    return false;
}

}  // namespace

// A linear search that returns the position in `parameters`, or -1. Conditions store this
// position, so reordering or removing parameters after loading would make them point at the wrong
// one.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Like FindParameter, but over `states`. The positions it returns are kept in each transition's
// ends and in defaultState, so the order of `states` must stay as it was when they were looked up.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a view into the cache, not a copy: a later rebuild leaves it dangling. Although const,
// the call may write the cache.
std::span<const AnimatorController::Candidate> AnimatorController::TransitionsFrom(
    int state) const {
    // The sizes stand for the contents: an edit that leaves all three counts the same, such as
    // changing a transition's `from` in place, does not cause a rebuild.
    if (!candidatesMade || candidatesFor[0] != states.size() ||
        candidatesFor[1] != transitions.size() || candidatesFor[2] != parameters.size())
        BuildCandidates();
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return {};
    const size_t s = static_cast<size_t>(state);
    return std::span<const Candidate>(candidates)
        .subspan(candidateStart[s], candidateStart[s + 1] - candidateStart[s]);
}

// Lays the lists of all states end to end, with candidateStart marking where each begins. With two
// states, one "Any" transition and one from state 0, candidates holds Any, own, Any and
// candidateStart is 0, 2, 3; state 1 then gets one entry starting at 2.
void AnimatorController::BuildCandidates() const {
    candidates.clear();
    candidateStart.clear();
    auto add = [this](size_t index) {
        const AnimatorTransition& t = transitions[index];
        bool usesTrigger = false;
        // The cast also covers a negative index: it becomes a huge unsigned value and fails the
        // bounds test.
        for (const AnimatorCondition& c : t.conditions)
            if (static_cast<size_t>(c.parameter) < parameters.size() &&
                parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                usesTrigger = true;
        candidates.push_back({static_cast<int>(index), usesTrigger});
    };
    // "Any" transitions are repeated in every state's stretch and come before the state's own.
    // Both groups keep their order in `transitions`, so a reader going from the front meets them
    // in that priority.
    for (size_t s = 0; s < states.size(); ++s) {
        candidateStart.push_back(candidates.size());
        for (size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == AnimatorTransition::kAnyState) add(i);
        for (size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == static_cast<int>(s)) add(i);
    }
    // One extra entry marks the end, so the last state can also find its length from
    // candidateStart[s + 1].
    candidateStart.push_back(candidates.size());
    candidatesFor[0] = states.size();
    candidatesFor[1] = transitions.size();
    candidatesFor[2] = parameters.size();
    candidatesMade = true;
}

namespace {

std::shared_ptr<AnimatorController> ReadController(const json& doc, std::string_view label,
                                                   const AnimatorController::ClipLookup& clips) {
    auto c = std::make_shared<AnimatorController>();
    // Lists are read in place: copying a value copies all of it, nested however deep.
    static const json kNone = json::array();
    // A missing list counts as empty without a message, while one of the wrong type is logged
    // first. The result is a reference, which is why the empty case needs an array that outlives
    // the call.
    auto list = [&](const char* field) -> const json& {
        if (!doc.contains(field)) return kNone;
        if (!doc[field].is_array()) {
            Log::Error(label, ": field '", field, "': expected an array");
            return kNone;
        }
        return doc[field];
    };

    const json& parameters = list("parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const json& p = parameters[i];
        // The number is the position in the document, not in the finished list: if entry 0 is
        // rejected, entry 1 is still reported as parameters[1] though it is stored at index 0.
        const std::string where = std::string(label) + ": parameters[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            Log::Error(where, ": field 'name': expected a string");
            continue;
        }
        AnimatorParameter param;
        param.name = p["name"].get<std::string>();
        const std::string type = p.contains("type") && p["type"].is_string()
                                     ? p["type"].get<std::string>()
                                     : std::string();
        if (type == "float")
            param.type = AnimatorParameterType::Float;
        else if (type == "bool")
            param.type = AnimatorParameterType::Bool;
        else if (type == "trigger")
            param.type = AnimatorParameterType::Trigger;
        else {
            Log::Error(where, ": field 'type': expected float, bool or trigger");
            continue;
        }
        // An unreadable default is logged but does not cost the parameter its place; it keeps the
        // value it was constructed with.
        if (p.contains("default")) {
            const json& d = p["default"];
            if (d.is_boolean())
                param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (const std::optional<float> f = JsonFloat(d))
                param.defaultValue = *f;
            else
                Log::Error(where, ": field 'default': expected a number or a bool");
        }
        // Bools and triggers are held as floats too, so their defaults are brought to exactly 0 or
        // 1: a bool with default 3.5 starts at 1.
        if (param.type != AnimatorParameterType::Float)
            param.defaultValue = param.defaultValue != 0.0f ? 1.0f : 0.0f;
        // The first usable entry of a name wins. Entries rejected above never reached the list, so
        // they do not block a later one of the same name.
        if (c->FindParameter(param.name) >= 0) {
            Log::Error(where, ": parameter '", param.name, "' is listed twice");
            continue;
        }
        c->parameters.push_back(std::move(param));
    }

    const json& states = list("states");
    for (size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        const std::string where = std::string(label) + ": states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error(where, ": field 'name': expected a string");
            continue;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        if (c->FindState(state.name) >= 0) {
            Log::Error(where, ": state '", state.name, "' is listed twice");
            continue;
        }
        if (s.contains("clip")) {
            if (!s["clip"].is_string()) {
                Log::Error(where, ": field 'clip': expected a clip name");
            } else {
                const std::string clipName = s["clip"].get<std::string>();
                // Without a lookup function every named clip counts as missing. The state is kept
                // without a clip either way, so transitions that name it still resolve.
                state.clip = clips ? clips(clipName) : nullptr;
                if (!state.clip) Log::Error(where, ": field 'clip': missing clip '", clipName, "'");
            }
        }
        if (s.contains("speed")) {
            if (const std::optional<float> speed = JsonFloat(s["speed"]))
                state.speed = *speed;
            else
                Log::Error(where, ": field 'speed': expected a number");
        }
        c->states.push_back(std::move(state));
    }
    // The one case where reading gives up altogether. The fallback message below also relies on
    // there being a first state.
    if (c->states.empty()) {
        Log::Error(label, ": field 'states': no usable state");
        return nullptr;
    }

    if (doc.contains("defaultState")) {
        const int d = doc["defaultState"].is_string()
                          ? c->FindState(doc["defaultState"].get<std::string>())
                          : -1;
        if (d < 0)
            Log::Error(label, ": field 'defaultState': not one of the states; using '",
                       c->states.front().name, "'");
        else
            c->defaultState = d;
    }

    const json& transitions = list("transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const json& t = transitions[i];
        const std::string where = std::string(label) + ": transitions[" + std::to_string(i) + "]";
        if (!t.is_object()) {
            Log::Error(where, ": expected an object");
            continue;
        }
        AnimatorTransition tr;
        const std::string from = t.contains("from") && t["from"].is_string()
                                     ? t["from"].get<std::string>()
                                     : std::string();
        // "Any" is recognised before the state names, so a state called that cannot be singled out
        // as a source. As a target the word has no special meaning and is looked up like any other
        // name.
        tr.from = from == "Any" ? AnimatorTransition::kAnyState : c->FindState(from);
        // The text is tested along with the index, so "Any" is accepted whatever value kAnyState
        // has.
        if (from != "Any" && tr.from < 0) {
            Log::Error(where, ": field 'from': unknown state '", from, "'; transition left out");
            continue;
        }
        const std::string to =
            t.contains("to") && t["to"].is_string() ? t["to"].get<std::string>() : std::string();
        tr.to = c->FindState(to);
        if (tr.to < 0) {
            Log::Error(where, ": field 'to': unknown state '", to, "'; transition left out");
            continue;
        }
        // Conditions are all or nothing: dropping just the bad one would leave a transition that
        // fires more easily than was written. The flag is needed because a `continue` in the inner
        // loop could not skip the whole transition.
        bool usable = true;
        if (t.contains("conditions")) {
            const json& conditions = t["conditions"];
            if (!conditions.is_array()) {
                Log::Error(where, ": field 'conditions': expected an array; transition left out");
                continue;
            }
            for (size_t k = 0; k < conditions.size() && usable; ++k) {
                const json& cj = conditions[k];
                AnimatorCondition cond;
                const std::string param =
                    cj.is_object() && cj.contains("parameter") && cj["parameter"].is_string()
                        ? cj["parameter"].get<std::string>()
                        : std::string();
                cond.parameter = c->FindParameter(param);
                const std::string mode =
                    cj.is_object() && cj.contains("mode") && cj["mode"].is_string()
                        ? cj["mode"].get<std::string>()
                        : std::string();
                if (cond.parameter < 0) {
                    Log::Error(where, ": conditions[", k,
                               "]: field 'parameter': unknown parameter '", param,
                               "'; transition left out");
                    usable = false;
                } else if (!ReadMode(mode, cond.mode)) {
                    Log::Error(where, ": conditions[", k, "]: field 'mode': expected if, ifNot, ",
                               "greater, less, equals or notEqual; transition left out");
                    usable = false;
                } else {
                    // A bad threshold is milder than a bad parameter or mode: it is logged, and
                    // the condition stays with its initial threshold.
                    if (cj.contains("threshold")) {
                        if (const std::optional<float> th = JsonFloat(cj["threshold"]))
                            cond.threshold = *th;
                        else
                            Log::Error(where, ": conditions[", k,
                                       "]: field 'threshold': expected a number");
                    }
                    tr.conditions.push_back(cond);
                }
            }
        }
        if (!usable) continue;
        if (t.contains("hasExitTime")) {
            if (t["hasExitTime"].is_boolean())
                tr.hasExitTime = t["hasExitTime"].get<bool>();
            else
                Log::Error(where, ": field 'hasExitTime': expected a bool");
        }
        // Read independently of hasExitTime, so giving a time does not switch it on. Values above
        // 1 are accepted; -0.5 is logged and the initial value stays.
        if (t.contains("exitTime")) {
            const std::optional<float> exitTime = JsonFloat(t["exitTime"]);
            if (exitTime && *exitTime >= 0.0f)
                tr.exitTime = *exitTime;
            else
                Log::Error(where, ": field 'exitTime': expected a normalized time (0 or more)");
        }
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              std::string_view label,
                                                              const ClipLookup& clips) {
    // An empty result covers both malformed text and valid JSON that is not an object.
    std::optional<json> parsed = ParseJsonObject(text, label, "a controller object");
    if (!parsed) return nullptr;
    // Assigned only once ReadController has returned, so a read broken off by an exception cannot
    // hand out a half-filled controller; the pointer is still null then.
    std::shared_ptr<AnimatorController> controller;
    // Every value is checked for its type before it is read; this names the file should a
    // JSON library error get past those checks.
    GuardJson(label, [&] { controller = ReadController(*parsed, label, clips); });
    return controller;
}

}  // namespace parapet
