/*
 * Toggles the global time scale between 1 and timeSpeedUp and keeps the label, the marker and the
 * sound in line with it. ChangeSpeed starts the Blinking routine when the speed goes up and stops
 * it through the stored handle when it goes back. Start schedules a hint, which ChangeSpeed hides
 * and turns off for later battles too.
 */
#include "game/ui/battle/IncreaseGameSpeed.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

namespace {
constexpr const char* kDontShowAgain = "IncreaseGameSpeedDontShowAgain";

// The shortest text of a number: 2 -> "2", 1.5 -> "1.5".
std::string Shortest(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void IncreaseGameSpeed::SetSpeedLabel(float speed) {
    if (Text* t = speedTxt.Get())
        t->text = OsselLocalizedText::GetLocalizedValue("Speed") + " x" + Shortest(speed);
}

void IncreaseGameSpeed::Start() {
    SetSpeedLabel(1.0f);
    ShowObject(helperObj, false);
    Invoke("ShowHelper", 10.0f);
}

void IncreaseGameSpeed::ShowHelper() {
    // The preference is read when the delay ends, not in Start, so using the button within the
    // first ten seconds also keeps the hint away.
    if (PlayerPrefs::GetInt(kDontShowAgain, 0) == 0) ShowObject(helperObj, true);
}

void IncreaseGameSpeed::ChangeSpeed() {
    // The time scale itself is the state, with no flag beside it: anything other than 1 counts as
    // raised and goes back to 1.
    if (Time::timeScale() != 1.0f) {
        // Blinking may be stopped during its dark phase, so the marker is switched on here to
        // leave it lit at normal speed.
        ShowObject(blinkingObj, true);
        Time::SetTimeScale(1.0f);
        StopCoroutine(blinking);
        blinking = {};
        SetSpeedLabel(1.0f);
        if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundTimeDown);
    } else {
        Time::SetTimeScale(timeSpeedUp);
        blinking = StartCoroutine(Blinking());
        SetSpeedLabel(timeSpeedUp);
        if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundTimeUp);
    }
    PlayerPrefs::SetInt(kDontShowAgain, 1);
    ShowObject(helperObj, false);
}

// The loop has no end of its own and runs until ChangeSpeed stops it: 0.8 s lit and 0.2 s dark in
// each round.
Routine IncreaseGameSpeed::Blinking() {
    while (true) {
        ShowObject(blinkingObj, true);
        co_await WaitForSeconds(0.8f);
        ShowObject(blinkingObj, false);
        co_await WaitForSeconds(0.2f);
    }
}

void IncreaseGameSpeed::Reflect(Fields& f) {
    f("timeSpeedUp", timeSpeedUp);
    f("blinkingObj", blinkingObj);
    f("speedTxt", speedTxt);
    f("helperObj", helperObj);
}

void IncreaseGameSpeed::Operations(OperationTable& ops) {
    ops.Add("ChangeSpeed", [this] { ChangeSpeed(); });
    ops.Add("ShowHelper", [this] { ShowHelper(); });
}

}  // namespace parapet
