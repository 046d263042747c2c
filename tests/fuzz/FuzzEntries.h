#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace parapet::fuzz {

// What each fuzz target feeds one input to. The libFuzzer mains (tools/fuzz/) and the
// regression test of the inputs fuzzing once broke (tests/fuzz/regressions/) call the same
// entries, so a crash found once stays found. Each entry runs on one headless engine made on
// first use, with the repository's content, null audio, an in-memory store and no log output.
using Bytes = std::span<const uint8_t>;

void SceneFile(Bytes input);          // a scene file, loaded, activated and played 3 frames
void PrefabFile(Bytes input);         // a prefab file, built as a template and copied
void LevelFile(Bytes input);          // a level file of the catalogue
void LocalizationTable(Bytes input);  // the localization table, then a lookup of each key
void TableText(Bytes input);          // a table text and up to five values, one per line
void SoundRecipe(Bytes input);        // a sound recipe (short ones are rendered too)
void WavClip(Bytes input);            // a WAV clip
void OggClip(Bytes input);            // an Ogg Vorbis clip
void ScriptedInput(Bytes input);      // a scripted input file, played for a few frames
void ClipFile(Bytes input);           // an animation clip
void ControllerFile(Bytes input);     // an animator controller
void AdConfiguration(Bytes input);    // a configuration record the ad platform sends
void ReplayRecord(Bytes input);       // a battle record (--replay, the journal): read, written
                                      // again and read back the same, its events fed to input

// The entry of a target by its name ("scene", "wav", ...), or nullptr.
using Entry = void (*)(Bytes);
Entry EntryByName(std::string_view name);

}  // namespace parapet::fuzz
