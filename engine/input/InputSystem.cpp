#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace parapet {

void InputSystem::SetScript(InputScript s) {
    script = std::move(s);
    std::stable_sort(script.entries.begin(), script.entries.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    scriptNext = 0;
}

void InputSystem::BeginFrame(double now) {
    pointerDown = pointerUp = false;
    down.fill(false);
    up.fill(false);
    applying.swap(delayed);
    delayed.clear();
    for (const InputEvent& e : applying) Apply(e);
    applying.clear();
    while (scriptNext < script.entries.size() && script.entries[scriptNext].time <= now + 1e-9) {
        InputScript::Entry entry = script.entries[scriptNext++];
        if (entry.worldSpace) {
            entry.event.position =
                worldToScreen ? worldToScreen(entry.event.position) : entry.event.position;
        }
        queued.push_back(entry.event);
    }
    applying.swap(queued);
    for (const InputEvent& e : applying) Apply(e);
    applying.clear();
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            pointer = e.position;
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

bool InputScript::Load(const std::string& text, const std::string& label) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(label, ": not valid JSON: ", e.what());
        return false;
    }
    const nlohmann::json* list =
        j.is_array() ? &j : (j.is_object() && j.contains("events") ? &j["events"] : nullptr);
    if (!list || !list->is_array()) {
        Log::Error(label, ": expected {\"events\": [...]}");
        return false;
    }
    const float screenHeight = 720.0f;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        auto bad = [&](const char* why) { Log::Error(label, ": event ", i, ": ", why); };
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
            !e.contains("type") || !e["type"].is_string()) {
            bad("needs a numeric \"time\" and a \"type\"");
            continue;
        }
        Entry entry;
        entry.time = e["time"].get<double>();
        const std::string type = e["type"].get<std::string>();
        if (e.contains("world") && e["world"].is_array() && e["world"].size() == 2) {
            entry.worldSpace = true;
            entry.event.position = {e["world"][0].get<float>(), e["world"][1].get<float>()};
        } else if (e.contains("x") && e.contains("y") && e["x"].is_number() && e["y"].is_number()) {
            entry.event.position = {e["x"].get<float>(), screenHeight - e["y"].get<float>()};
        }
        KeyCode key = KeyCode::None;
        if (e.contains("key")) {
            key =
                e["key"].is_string() ? KeyCodeFromName(e["key"].get<std::string>()) : KeyCode::None;
            if (key == KeyCode::None) {
                bad("unknown key");
                continue;
            }
        }
        using T = InputEvent::Type;
        auto push = [&](T t, double dt) {
            Entry copy = entry;
            copy.time += dt;
            copy.event.type = t;
            copy.event.key = key;
            entries.push_back(copy);
        };
        if (type == "down")
            push(T::PointerDown, 0);
        else if (type == "up")
            push(T::PointerUp, 0);
        else if (type == "move")
            push(T::PointerMove, 0);
        else if (type == "click")
            push(T::PointerDown, 0), push(T::PointerUp, 0);
        else if (type == "key" && key != KeyCode::None)
            push(T::KeyDown, 0), push(T::KeyUp, 0);
        else if (type == "keydown" && key != KeyCode::None)
            push(T::KeyDown, 0);
        else if (type == "keyup" && key != KeyCode::None)
            push(T::KeyUp, 0);
        else
            bad("unknown type, or a key event without a key");
    }
    return true;
}

bool Input::GetMouseButton(int b) {
    return Engine::Current().input().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return Engine::Current().input().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return Engine::Current().input().GetMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    return Engine::Current().input().mousePosition();
}
bool Input::GetKey(KeyCode k) {
    return Engine::Current().input().GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return Engine::Current().input().GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return Engine::Current().input().GetKeyUp(k);
}

}  // namespace parapet
