/*
 * Polls the played level's file in developer mode and restarts the battle when an edit reads
 * without problems. Start sets the path and a first stamp; Update compares stamps and calls Reload
 * on a difference. Reload parses into a temporary level, then either shows the problems or moves
 * the data into the catalogue's level and loads the scene again, where LevelEnemyManager copies
 * the new waves.
 */
#include "game/battle/LevelHotReload.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Fields.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/LevelWave.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void LevelHotReload::Reflect(Fields& f) {
    f("checkInterval", checkInterval);
    f("shownProblems", shownProblems);
    f("banner", banner);
    f("message", message);
}

bool LevelHotReload::showingProblems() const {
    const GameObject* b = banner.Get();
    return b && b->activeSelf();
}

void LevelHotReload::Start() {
    if (GameObject* b = banner.Get()) b->SetActive(false);
    // Only for the developer: nothing is watched in a player's game.
    if (!Engine::Current().developer()) return StopWatching();
    const GameLevelSetup* catalogue = GameLevelSetup::Instance;
    if (!catalogue || !KeptLevel() || !AssetDatabase::IsSafeName(catalogue->levelsFolder)) {
        Log::Warning("LevelHotReload: level ", GlobalValue::levelPlaying,
                     " has no level file in the catalogue; its file is not watched");
        return StopWatching();
    }
    label =
        catalogue->levelsFolder + "/" + GameLevelSetup::LevelFileName(GlobalValue::levelPlaying);
    path = Engine::Current().assets().Path(label);
    // The baseline for Update; without it the first look would take the unchanged file for an
    // edit.
    seen = ReadStamp();
    sinceCheck = 0.0f;
}

void LevelHotReload::StopWatching() {
    // The empty label makes a direct call of Reload return false at once, which disabling the
    // component alone would not do.
    label.clear();
    SetEnabled(false);
}

void LevelHotReload::Update() {
    // Real time, so a paused battle still picks up an edit.
    sinceCheck += Time::unscaledDeltaTime();
    if (sinceCheck < checkInterval) return;
    sinceCheck = 0.0f;
    const Stamp now = ReadStamp();
    if (now == seen) return;
    // Stored before Reload, so a broken file is reported once per change rather than at every
    // interval.
    seen = now;
    Reload();
}

LevelHotReload::Stamp LevelHotReload::ReadStamp() const {
    std::error_code error;
    Stamp stamp;
    // This overload reports failure through the error code instead of throwing. A file that is
    // missing or cannot be queried gives the default stamp, so its disappearance and its return
    // both count as changes.
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return stamp;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return stamp;
    stamp.exists = true;
    stamp.written = static_cast<int64_t>(written.time_since_epoch().count());
    stamp.size = size;
    return stamp;
}

LevelWave* LevelHotReload::KeptLevel() const {
    const GameLevelSetup* catalogue = GameLevelSetup::Instance;
    if (!catalogue) return nullptr;
    // The first entry with the played level's number wins; empty entries are passed over.
    for (const Ref<LevelWave>& entry : catalogue->levelWaves)
        if (LevelWave* level = entry.Get(); level && level->level == GlobalValue::levelPlaying)
            return level;
    return nullptr;
}

bool LevelHotReload::Reload() {
    if (label.empty()) return false;
    const std::optional<std::string> text = AssetDatabase::ReadFile(path.string());
    if (!text) {
        // Often a moment in an editor's save: the next look finds the whole file.
        Log::Error("LevelHotReload: ", label, " cannot be read; the battle keeps its old data");
        ShowProblems({label + ": cannot be read"});
        return false;
    }
    // 1. Read into a level of its own, catching what the reading reports.
    LevelWave fresh;
    bool clean = false;
    std::vector<std::string> problems;
    {
        // Lives in this block alone, so the errors logged further down about the reload itself are
        // not captured as problems.
        LogCapture reported;
        clean = fresh.LoadFromText(*text, label, GlobalValue::levelPlaying);
        for (const LogCapture::Line& line : reported.Lines())
            if (line.level != LogLevel::Info) problems.push_back(line.text);
    }
    LevelWave* kept = KeptLevel();
    if (!clean || !kept) {
        if (!kept) problems.push_back(label + ": the level is no longer in the catalogue");
        // Covers a failed read that produced no captured warning or error, so the banner still has
        // a line to show.
        if (problems.empty()) problems.push_back(label + ": the file did not read cleanly");
        // 2. A broken file: the battle goes on as it was.
        Log::Error("LevelHotReload: ", label, " has problems; the battle keeps its old data");
        ShowProblems(problems);
        return false;
    }
    // 3. A good file: its data replaces the level's, and the battle starts over with it.
    kept->defaultExp = fresh.defaultExp;
    kept->backgroundSprite = fresh.backgroundSprite;
    // Moved rather than copied, as fresh is discarded when Reload returns.
    kept->Waves = std::move(fresh.Waves);
    Log::Info("LevelHotReload: ", label, " reloaded; the battle starts again with its new waves");
    // A battle paused by a time scale of 0 would otherwise start again frozen.
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
    return true;
}

void LevelHotReload::ShowProblems(const std::vector<std::string>& problems) {
    if (Text* t = message.Get()) {
        t->text.clear();
        // At least one line is shown, even with shownProblems at 0 or below. Five problems with a
        // limit of 3 give three lines and then "... and 2 more".
        const size_t shown =
            std::min(problems.size(), static_cast<size_t>(std::max(shownProblems, 1)));
        for (size_t i = 0; i < shown; ++i) {
            if (i > 0) t->text += '\n';
            t->text += problems[i];
        }
        if (problems.size() > shown)
            t->text += Log::Join("\n... and ", problems.size() - shown, " more (see the log)");
    }
    if (GameObject* b = banner.Get()) b->SetActive(true);
}

}  // namespace parapet
