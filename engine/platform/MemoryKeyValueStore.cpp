/*
 * Keeps typed entries in one ordered map, each value a variant that remembers its type. The
 * getters go through Find, which gives a typed pointer or null, and turn null into the caller's
 * default. The setters count the change, then replace the whole entry, so a key that held an int
 * can come to hold a string. A delete counts as a change even when the key was absent.
 */
#include "engine/platform/MemoryKeyValueStore.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace parapet {

namespace {

template <class T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, int>)
        return "an int";
    else if constexpr (std::is_same_v<T, float>)
        return "a float";
    else
        return "a string";
}

const char* StoredTypeName(const MemoryKeyValueStore::Value& value) {
    // These case numbers follow the order of the types in Value; reordering the variant means
    // reordering them.
    switch (value.index()) {
        case 0:
            return TypeName<int>();
        case 1:
            return TypeName<float>();
        default:
            return TypeName<std::string>();
    }
}

}  // namespace

MemoryKeyValueStore::MemoryKeyValueStore(std::string name) : name(std::move(name)) {}

template <class T>
const T* MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    // get_if gives null for another type, so an int 3 read as a float yields the default, not 3.0.
    if (const T* value = std::get_if<T>(&it->second)) return value;
    // insert reports true only for a key not yet in the set. Nothing clears the set, so a key that
    // is deleted or rewritten is not warned about again.
    if (warnedKeys.insert(std::string(key)).second) {
        Log::Warning(name, ": \"", key, "\" holds ", StoredTypeName(it->second), ", not ",
                     TypeName<T>(), "; using the default");
    }
    return nullptr;
}

template <class T>
void MemoryKeyValueStore::Put(std::string_view key, T&& value) {
    auto it = entries.find(key);
    if (it != entries.end())
        it->second = std::forward<T>(value);
    else
        entries.emplace(std::string(key), std::forward<T>(value));
}

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string MemoryKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) {
    Changed();
    Put(key, value);
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    // Tested before Changed(), so a refused write leaves both the old entry and the change count
    // alone.
    if (std::isnan(value)) {
        Log::Error(name, ": refused to store NaN under \"", key, "\"");
        return;
    }
    Changed();
    Put(key, value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Changed();
    auto it = entries.find(key);
    if (it == entries.end()) {
        entries.emplace(std::string(key), std::string(value));
    } else if (std::string* text = std::get_if<std::string>(&it->second)) {
        text->assign(value);  // reuses the buffer
    } else {
        it->second = std::string(value);
    }
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return entries.contains(key);
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    Changed();
    auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    Changed();
    entries.clear();
}

}  // namespace parapet
