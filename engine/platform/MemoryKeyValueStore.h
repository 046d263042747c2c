#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/KeyValueStore.h"

namespace parapet {

// Keeps its entries in memory only, in key order. Tests use it, and it carries a run on when the
// save file cannot be written.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    // The name only appears in log lines.
    explicit MemoryKeyValueStore(std::string name = "in-memory store");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::size_t Count() const { return entries.size(); }

private:
    template <class T>
    const T* Find(std::string_view key) const;
    template <class T>
    void Put(std::string_view key, T&& value);

    std::string name;
    std::map<std::string, Value, std::less<>> entries;
    mutable std::set<std::string, std::less<>> warnedKeys;  // type mismatches are reported once
};

}  // namespace parapet
