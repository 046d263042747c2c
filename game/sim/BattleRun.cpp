/*
 * Runs one battle from a fresh engine to a filled-in result. Play sets up the engine, puts the
 * upgrades and the level number into its save, loads the battle scene and then steps fixed frames,
 * calling the strategy before each one. After each frame it reads the GameManager's state, and the
 * first GameOver or Success ends the loop; otherwise the frame limit or a quit request does. The
 * helpers read the active scene and the saved item counts, so Play calls them before its engine
 * goes out of scope.
 */
#include "game/sim/BattleRun.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/effects/AffectZoneManager.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/GlobalValue.h"
#include "game/sim/BattleStrategy.h"
#include "game/ui/battle/Menu_Victory.h"

namespace parapet {

namespace {

// Each frame advances the game by this same step however long it really takes, so the pace of the
// machine does not enter the battle. The integer division drops any remainder.
constexpr int64_t kFrameTicks = Time::kTicksPerSecond / 60;
// The victory panel counts its stars out over about two seconds; this is plenty.
constexpr int kFramesForStars = 8 * 60;

// Gives 0 when there is no wall or its maximum is not above zero, which also avoids the division.
// A last blow can push the health below zero, hence the clamp: 250 of 1000 gives 0.25, -40 of 1000
// gives 0.
float WallLeft() {
    const TheFortrest* wall = SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>();
    if (!wall || !(wall->maxHealth > 0.0f)) return 0.0f;
    const float left = wall->currentHealth / wall->maxHealth;
    return left < 0.0f ? 0.0f : left;
}

bool StarsCounted() {
    const Menu_Victory* panel = SceneManager::GetActiveScene().FindObjectOfType<Menu_Victory>();
    const GameObject* done = panel ? panel->Menu.Get() : nullptr;
    return done && done->activeInHierarchy();
}

int BoostItems() {
    return GlobalValue::ItemDoubleArrow() + GlobalValue::ItemPoison() + GlobalValue::ItemFreeze();
}

// The player's doings at the end of the battle.
void CountDoings(BattleRun::Result& result, int itemsAtStart) {
    // Needs the battle scene still loaded, since the slot and the buttons are looked up in it.
    // currentPlayer counts from 0, so a value of 2 is reported as 3 archers.
    const Scene& scene = SceneManager::GetActiveScene();
    if (const AddAndUpgradePlayer* slot = scene.FindObjectOfType<AddAndUpgradePlayer>())
        result.slotArchers = slot->currentPlayer + 1;
    std::vector<BuyCharacterBtn*> buttons;
    scene.FindObjectsOfType(buttons, true);
    for (const BuyCharacterBtn* b : buttons) result.charactersOnWall += b->numberCharacterAlive();
    // The three item kinds are summed before comparing: 9 at the start and 7 now means 2 used, of
    // whichever kind.
    result.boostsUsed = itemsAtStart - BoostItems();
}

}  // namespace

BattleRun::Result BattleRun::Play(const Setup& setup) {
    Result result;
    // Frames are drawn only for screenshots, on an off-screen surface made for them.
    std::unique_ptr<Window> surface;
    if (!setup.screenshots.empty()) {
        // The final 0 keeps a video driver already set in the environment. This must come before
        // the window opens, because SDL picks its driver when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        surface = std::make_unique<Window>(true, 1280, 720);
        // A window that fails to open is dropped and the battle is still played.
        if (!surface->Open()) surface.reset();
    }
    EngineConfig config;
    config.contentRoot = setup.contentRoot;
    config.seed = setup.seed;
    config.headless = true;
    config.store = std::make_unique<MemoryKeyValueStore>();
    config.audio = std::make_unique<NullAudioBackend>(false);
    Engine engine(std::move(config));
    RegisterGameComponents(engine.components());
    if (RenderModule* render = engine.GetModule<RenderModule>())
        for (const Setup::Shot& shot : setup.screenshots)
            render->RequestScreenshot(shot.path, shot.seconds);

    // The upgrades and the level number go into the save before the scene loads, so that the
    // battle's objects find them there when they start.
    if (setup.upgrades) setup.upgrades->WriteToSave(setup.upgrades->For(setup.saved, setup.level));
    GlobalValue::levelPlaying = setup.level;
    if (!engine.scenes().LoadNow("Playing")) return result;
    std::unique_ptr<BattleStrategy> player = BattleStrategy::Make(setup.strategy);

    // The limit is in frames of game time, not real time: 900 seconds make 54000 frames.
    const int maxFrames = static_cast<int>(setup.maxSeconds * 60.0);
    const int itemsAtStart = BoostItems();
    double startedAt = -1.0;
    bool zoneWorking = false;
    while (result.frames < maxFrames && !engine.QuitRequested()) {
        if (player) player->BeforeFrame();
        engine.Frame(kFrameTicks);
        ++result.frames;
        if (const AffectZoneManager* powers = AffectZoneManager::Instance) {
            // Counts the change from idle to working, not the frames a power lasts: off, on, on,
            // off, on counts as 2.
            if (powers->isAffectZoneWorking && !zoneWorking) ++result.powersFired;
            zoneWorking = powers->isAffectZoneWorking;
        }
        const GameManager* gm = GameManager::Instance;
        if (!gm) continue;
        // The clock starts at the first frame seen outside the menu state, so time spent there is
        // not part of the battle's length.
        if (startedAt < 0.0 && gm->State != GameState::Menu) {
            startedAt = Time::time();
            result.started = true;
        }
        if (gm->State == GameState::GameOver) {
            result.seconds = Time::time() - startedAt;
            result.expLeft = gm->currentExp;
            CountDoings(result, itemsAtStart);
            return result;
        }
        if (gm->State != GameState::Success) continue;
        result.won = true;
        result.seconds = Time::time() - startedAt;
        result.wallLeft = WallLeft();
        result.expLeft = gm->currentExp;
        CountDoings(result, itemsAtStart);
        // The stars are the victory panel's, once it has counted them out.
        for (int f = 0; f < kFramesForStars && !engine.QuitRequested(); ++f) {
            // Looks for the finished panel on every tenth frame, as the check searches the scene.
            if (f % 10 == 0 && StarsCounted()) break;
            engine.Frame(kFrameTicks);
            ++result.frames;
        }
        if (GameManager::Instance) result.stars = GameManager::Instance->levelStarGot;
        return result;
    }
    result.timedOut = result.started;
    result.seconds = startedAt < 0.0 ? 0.0 : Time::time() - startedAt;
    result.wallLeft = WallLeft();
    if (const GameManager* gm = GameManager::Instance) result.expLeft = gm->currentExp;
    CountDoings(result, itemsAtStart);
    return result;
}

}  // namespace parapet
