/*
 * Forwards the settings calls to the store set last, or to a built-in in-memory one while none is
 * set. The pointer is looked up afresh on each call, so a new store takes effect at once.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/MemoryKeyValueStore.h"

namespace parapet {

namespace {

KeyValueStore* current = nullptr;
uint64_t storesSet = 0;  // tells one store's change count from another's

KeyValueStore& BuiltInStore() {
    // Built on first use. SetStore copies nothing, so entries written here stay here when another
    // store takes over.
    static MemoryKeyValueStore store("settings store (not yet opened)");
    return store;
}

}  // namespace

void PlayerPrefs::SetStore(KeyValueStore* store) {
    current = store;
    ++storesSet;
}

uint64_t PlayerPrefs::Version() {
    // After two SetStore calls and three changes this is 2 * 2^40 + 3. The two parts stay apart as
    // long as the change count is below 2^40.
    return (storesSet << 40) + Store().ChangeCount();
}

KeyValueStore& PlayerPrefs::Store() {
    return current ? *current : BuiltInStore();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace parapet
