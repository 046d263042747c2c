/*
 * Keeps one catalogue of levels alive across scenes and answers questions about the level being
 * played. Awake settles which copy survives and fills the list from files if scene data left it
 * empty; after that, lookups search by the number in GlobalValue::levelPlaying each time, so
 * nothing needs refreshing when the level changes. A level that is not found gives a fallback
 * value instead of an error.
 */
#include "game/battle/GameLevelSetup.h"

#include <cstdio>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Engine.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void GameLevelSetup::Awake() {
    if (Instance && Instance != this) {
        // The catalogue kept from an earlier scene stays the one; a scene that brings its own
        // (the home scene, visited again) drops this copy.
        Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    ILevelCatalogue::Instance = this;
    SceneManager::DontDestroyOnLoad(&gameObject());
    if (levelWaves.empty()) LoadLevelFiles();
}

void GameLevelSetup::OnDestroy() {
    // A dropped duplicate also passes through here, and must leave the surviving catalogue
    // registered.
    if (Instance != this) return;
    Instance = nullptr;
    if (ILevelCatalogue::Instance == this) ILevelCatalogue::Instance = nullptr;
}

void GameLevelSetup::Reflect(Fields& f) {
    f("levelWaves", levelWaves);
    f("levelsFolder", levelsFolder);
}

std::string GameLevelSetup::LevelFileName(int level) {
    char name[32];
    // Two digits are a minimum width, not a limit: 7 gives level_07.json and 120 gives
    // level_120.json.
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return name;
}

void GameLevelSetup::LoadLevelFiles() {
    if (!AssetDatabase::IsSafeName(levelsFolder)) {
        Log::Error("GameLevelSetup: levelsFolder '", levelsFolder,
                   "' is not a plain content folder; no levels");
        return;
    }
    const AssetDatabase& assets = Engine::Current().assets();
    const std::string levelWord = OsselLocalizedText::GetLocalizedValue("Level");
    for (int n = 1; n <= kMaxLevels; ++n) {
        const std::string file = levelsFolder + "/" + LevelFileName(n);
        const std::optional<std::string> text = AssetDatabase::ReadFile(assets.Path(file));
        // The first file that cannot be read ends the list: with files 1, 2 and 4, only levels 1
        // and 2 are loaded. This keeps the count equal to the last level's number, which
        // isFinalLevel depends on.
        if (!text) break;
        GameObject* child =
            gameObject().scene()->CreateGameObject(levelWord + " " + std::to_string(n));
        // As children of the catalogue the level objects stay with it when scenes change, so the
        // references in levelWaves remain usable.
        child->transform().SetParent(&transform(), false);
        LevelWave* levelWave = child->AddComponent<LevelWave>();
        levelWave->LoadFromText(*text, file, n);
        levelWaves.emplace_back(levelWave);
    }
    if (levelWaves.empty())
        Log::Error("GameLevelSetup: no level files in content/", levelsFolder, " (the first is ",
                   LevelFileName(1), ")");
}

LevelWave* GameLevelSetup::CurrentLevel() const {
    // Matches the level's own number, not its place in the list, and skips entries whose object is
    // gone.
    for (const Ref<LevelWave>& entry : levelWaves)
        if (LevelWave* l = entry.Get(); l && l->level == GlobalValue::levelPlaying) return l;
    return nullptr;
}

const std::vector<EnemyWave>* GameLevelSetup::GetLevelWave() const {
    const LevelWave* l = CurrentLevel();
    // The pointer leads into the LevelWave itself, so it must not be kept beyond that component's
    // life.
    return l ? &l->Waves : nullptr;
}

int GameLevelSetup::GetCurrentLevelExp() {
    const LevelWave* l = CurrentLevel();
    return l ? l->defaultExp : 9999;
}

std::shared_ptr<Sprite> GameLevelSetup::GetBackground() const {
    const LevelWave* l = CurrentLevel();
    return l ? l->backgroundSprite : nullptr;
}

int GameLevelSetup::getTotalLevels() const {
    return static_cast<int>(levelWaves.size());
}

bool GameLevelSetup::isFinalLevel() const {
    // Compares a count with a level number: with 20 entries, only level 20 is final. Entries whose
    // object is gone still count.
    return getTotalLevels() == GlobalValue::levelPlaying;
}

}  // namespace parapet
