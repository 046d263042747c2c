#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/KeyValueStore.h"

namespace parapet {

// The settings store the game reads and writes its saved progress through. The engine hands it
// the save file's store at start-up; until then (and in tests that set nothing) an in-memory store
// stands in.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Differs from its last value whenever an entry may have changed (a set, a delete, another
    // store): per-frame readers compare it instead of reading the store every frame.
    static uint64_t Version();

    // The store must outlive its use here; nullptr goes back to the built-in in-memory store.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore& Store();
};

}  // namespace parapet
