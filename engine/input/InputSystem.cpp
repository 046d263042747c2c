/*
 * Turns queued player events and timed script entries into pointer and key state that holds for
 * one frame. BeginFrame clears the one-frame flags, applies what the last frame held back, then
 * adds the due script entries to the queue and applies that. Apply may put an event off to the
 * next frame, so that a press is seen before its release. InputScript::Load fills the entries that
 * SetScript sorts, and the static Input functions read whichever InputSystem is current.
 */
#include "engine/input/InputSystem.h"

#include "engine/data/JsonText.h"

#include <algorithm>

#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"

namespace parapet {

void InputSystem::SetScript(InputScript s) {
    script = std::move(s);
    // The sort must be stable: the two halves of a click or key tap share one time, and the press
    // has to stay ahead of the release.
    std::stable_sort(script.entries.begin(), script.entries.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    scriptNext = 0;
}

void InputSystem::BeginFrame(double now) {
    pointerDown = pointerUp = false;
    down.fill(false);
    up.fill(false);
    // Apply may push onto delayed again, so the held-back events are moved out first; looping over
    // delayed itself would break as it grew.
    applying.swap(delayed);
    delayed.clear();
    for (const InputEvent& e : applying) Apply(e);
    applying.clear();
    // Several entries can fall due in one frame, and scriptNext only moves forward, which is why
    // the list must be sorted by time.
    while (scriptNext < script.entries.size() && script.entries[scriptNext].time <= now + 1e-9) {
        InputScript::Entry entry = script.entries[scriptNext++];
        // Works on a copy, at the moment the entry is due; with no converter set the position
        // passes through unchanged.
        if (entry.worldSpace) {
            entry.event.position =
                worldToScreen ? worldToScreen(entry.event.position) : entry.event.position;
        }
        queued.push_back(entry.event);
    }
    // After the swap, anything onNewEvent queues lands in the emptied vector and waits for the
    // next frame instead of disturbing these loops.
    applying.swap(queued);
    if (onNewEvent)
        for (const InputEvent& e : applying) onNewEvent(e);
    for (const InputEvent& e : applying) Apply(e);
    applying.clear();
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            pointer = e.position;
            // Two clicks queued in one frame spread over three: first press, then its release with
            // the second press, then the second release.
            if (pointerDown) {  // a second press this frame waits for the next
                delayed.push_back(e);
                return;
            }
            pointerHeld = pointerDown = true;
            break;
        case T::PointerUp:
            pointer = e.position;
            if (pointerUp || pointerDown) {  // a press is seen for a frame before its release
                delayed.push_back(e);
                return;
            }
            pointerHeld = false;
            pointerUp = true;
            break;
        case T::PointerMove:
            pointer = e.position;
            break;
        case T::KeyDown:
            if (e.key == KeyCode::None) return;
            // A repeated KeyDown for a key already held does not count as a new press.
            if (!held[Index(e.key)]) down[Index(e.key)] = true;
            held[Index(e.key)] = true;
            break;
        case T::KeyUp:
            if (e.key == KeyCode::None) return;
            if (down[Index(e.key)]) {  // a tap: let the press be seen for one frame
                delayed.push_back(e);
                return;
            }
            held[Index(e.key)] = false;
            up[Index(e.key)] = true;
            break;
    }
}

namespace {

// A position of a script event: "world": [x, y] in world units, or "x" and "y" in design
// pixels from the top-left. False (logged by the caller) when one is given but unusable.
bool ReadPosition(const nlohmann::json& e, InputScript::Entry& entry, std::string& why) {
    const float screenHeight = 720.0f;
    // "world" wins over "x" and "y" when both are given.
    if (const auto world = e.find("world"); world != e.end()) {
        const bool pair = world->is_array() && world->size() == 2;
        const std::optional<float> x = pair ? JsonFloat((*world)[0]) : std::nullopt;
        const std::optional<float> y = pair ? JsonFloat((*world)[1]) : std::nullopt;
        if (!x || !y) {
            why = "field 'world': expected [x, y] of numbers";
            return false;
        }
        entry.worldSpace = true;
        entry.event.position = {*x, *y};
        return true;
    }
    const bool hasX = e.contains("x"), hasY = e.contains("y");
    // No position at all is valid, as for key events; the default one stays.
    if (!hasX && !hasY) return true;
    const std::optional<float> x = hasX ? JsonFloat(e["x"]) : std::nullopt;
    const std::optional<float> y = hasY ? JsonFloat(e["y"]) : std::nullopt;
    if (!x || !y) {
        why = "fields 'x' and 'y': expected two numbers (design pixels)";
        return false;
    }
    // Flips the y axis to a bottom-left origin: y 200 from the top becomes 520.
    entry.event.position = {*x, screenHeight - *y};
    return true;
}

// One entry of the list; a bad one is logged with `where` (the file and the event's index).
void ReadEvent(const nlohmann::json& e, const std::string& where,
               std::vector<InputScript::Entry>& entries) {
    auto bad = [&](std::string_view why) { Log::Error(where, ": ", why); };
    const std::optional<float> time =
        e.is_object() && e.contains("time") ? JsonFloat(e["time"]) : std::nullopt;
    if (!time || !e.contains("type") || !e["type"].is_string()) {
        bad("needs a numeric \"time\" and a \"type\"");
        return;
    }
    InputScript::Entry entry;
    entry.time = *time;
    const std::string type = e["type"].get<std::string>();
    std::string why;
    if (!ReadPosition(e, entry, why)) {
        bad(why);
        return;
    }
    KeyCode key = KeyCode::None;
    if (e.contains("key")) {
        key = e["key"].is_string() ? KeyCodeFromName(e["key"].get<std::string>()) : KeyCode::None;
        // A bad key name rejects the event whatever its type, even a pointer one.
        if (key == KeyCode::None) {
            bad("unknown key");
            return;
        }
    }
    using T = InputEvent::Type;
    // Each call adds its own copy, so "click" and "key" give two entries with the same time.
    auto push = [&](T t) {
        InputScript::Entry copy = entry;
        copy.event.type = t;
        copy.event.key = key;
        entries.push_back(copy);
    };
    if (type == "down")
        push(T::PointerDown);
    else if (type == "up")
        push(T::PointerUp);
    else if (type == "move")
        push(T::PointerMove);
    else if (type == "click")
        push(T::PointerDown), push(T::PointerUp);
    else if (type == "key" && key != KeyCode::None)
        push(T::KeyDown), push(T::KeyUp);
    else if (type == "keydown" && key != KeyCode::None)
        push(T::KeyDown);
    else if (type == "keyup" && key != KeyCode::None)
        push(T::KeyUp);
    else
        bad("unknown type, or a key event without a key");
}

}  // namespace

bool InputScript::Load(const std::string& text, const std::string& label) {
    std::optional<nlohmann::json> parsed = ParseJson(text, label);
    if (!parsed) return false;
    const nlohmann::json& j = *parsed;
    // A bare array is accepted as well as an object with "events".
    const nlohmann::json* list = j.is_array() ? &j : nullptr;
    if (j.is_object()) {
        if (const auto events = j.find("events"); events != j.end()) list = &*events;
    }
    if (!list || !list->is_array()) {
        Log::Error(label, ": expected {\"events\": [...]}");
        return false;
    }
    // A bad event is logged and left out while the others still load and the result stays true.
    // Entries are appended to those already there.
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = Log::Join(label, ": event ", i);
        GuardJson(where, [&] { ReadEvent((*list)[i], where, entries); });
    }
    return true;
}

InputSystem& InputSystem::Current() {
    if (!current) CoreServices::NoEngine("input");
    return *current;
}

// Answers come from the state the last BeginFrame left, so events queued since then do not show
// yet.
bool Input::GetMouseButton(int b) {
    return InputSystem::Current().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return InputSystem::Current().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return InputSystem::Current().GetMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    return InputSystem::Current().mousePosition();
}
bool Input::GetKey(KeyCode k) {
    return InputSystem::Current().GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return InputSystem::Current().GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return InputSystem::Current().GetKeyUp(k);
}

}  // namespace parapet
