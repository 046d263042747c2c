#pragma once

namespace parapet {

// What a battle asks of the level catalogue, when one has been kept across scene loads.
class ILevelCatalogue {
public:
    virtual ~ILevelCatalogue() = default;
    // The starting experience of the level being played.
    virtual int GetCurrentLevelExp() = 0;

    // The live catalogue, or nullptr when the battle scene was opened by itself.
    static inline ILevelCatalogue* Instance = nullptr;
};

}  // namespace parapet
