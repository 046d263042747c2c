#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputRecord.h"
#include "engine/platform/KeyValueStore.h"

namespace parapet {

// Stands between the game and the save while a battle is recorded: every read and write goes
// through to the save, and the first time the battle touches an entry its value before that is
// noted. Those values are the part of the save the battle depends on; a replay starts from
// them, and a resumed battle puts them back before it plays its record again.
class ReplayStore final : public KeyValueStore {
public:
    explicit ReplayStore(KeyValueStore& inner) : inner(inner) {}

    // Called with each entry noted, before the access that noted it goes through.
    std::function<void(const InputRecord::SavedEntry&)> onNoted;
    const std::vector<InputRecord::SavedEntry>& noted() const { return entries; }

    // Writes the entries into a store as they were noted (absent ones deleted).
    static void Restore(KeyValueStore& store, const std::vector<InputRecord::SavedEntry>& saved);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override { return inner.Flush(); }

private:
    using Kind = InputRecord::SavedEntry::Kind;
    // Notes the entry the first time; `likely` is the kind the access expects, probed first so
    // a well-typed entry is read without a type-mismatch warning.
    void Note(std::string_view key, Kind likely) const;
    bool Probe(std::string_view key, Kind kind, InputRecord::SavedEntry& out) const;

    KeyValueStore& inner;
    mutable std::set<std::string, std::less<>> seen;
    mutable std::vector<InputRecord::SavedEntry> entries;
    mutable bool noting = false;
};

}  // namespace parapet
