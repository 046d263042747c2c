#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parapet {

// A persistent table of named int, float and string entries. Each entry keeps the type it was
// written with: reading it as another type returns the default instead of converting it.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    // NaN is rejected with a logged error.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes changes still waiting for a busy file, without waiting for it; true when none are
    // left. The app loop calls it every frame.
    virtual bool Flush() { return true; }

    // Goes up with every set and delete, so a reader can tell "nothing changed" without reading.
    uint64_t ChangeCount() const { return changes; }

protected:
    void Changed() { ++changes; }

private:
    uint64_t changes = 0;
};

}  // namespace parapet
