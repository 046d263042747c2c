/*
 * Declares one registration function for each area of the game, and an inline function that passes
 * the same registry through them in turn. A new area needs both a declaration and a call there:
 * with the declaration alone the code still compiles, but that function does not run.
 */
#pragma once

namespace parapet {

// A forward declaration is enough, because the registry is only passed on by reference here.
class ComponentRegistry;

// Makes the game's component types known to scene data by their names, folder by folder.
void RegisterBattleComponents(ComponentRegistry& registry);
void RegisterEnemyComponents(ComponentRegistry& registry);
void RegisterArcherComponents(ComponentRegistry& registry);
void RegisterEffectComponents(ComponentRegistry& registry);
void RegisterProgressComponents(ComponentRegistry& registry);
void RegisterBattleUiComponents(ComponentRegistry& registry);
void RegisterFrontendComponents(ComponentRegistry& registry);
void RegisterLocalizationComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterSceneryComponents(ComponentRegistry& registry);
void RegisterAdsComponents(ComponentRegistry& registry);

inline void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterBattleComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterArcherComponents(registry);
    RegisterEffectComponents(registry);
    RegisterProgressComponents(registry);
    RegisterBattleUiComponents(registry);
    RegisterFrontendComponents(registry);
    RegisterLocalizationComponents(registry);
    RegisterAudioComponents(registry);
    RegisterSceneryComponents(registry);
    RegisterAdsComponents(registry);
}

}  // namespace parapet
