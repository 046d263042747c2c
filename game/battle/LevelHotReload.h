#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class GameObject;
class LevelWave;
class Text;

// With the developer option, the file of the level being played is watched while its battle
// runs (its time and size looked at a few times a second). When it changes it is read again: a
// file that reads cleanly replaces the level's data in the catalogue and the battle starts over
// with it; a file with problems leaves the old data alone, logs them and shows them on a banner
// (file, line, field) until a good file comes.
class LevelHotReload final : public Component {
public:
    float checkInterval = 0.25f;  // seconds of real time between looks at the file
    int shownProblems = 3;        // lines of problems on the banner
    Ref<GameObject> banner;
    Ref<Text> message;

    // The watched file as messages name it ("levels/level_02.json"); empty when none is.
    const std::string& watchedFile() const { return label; }
    bool showingProblems() const;

    // Reads the file again (what a change of it sets off). True when it read cleanly and the
    // battle is starting over with it.
    bool Reload();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    struct Stamp {
        bool exists = false;
        int64_t written = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp ReadStamp() const;
    LevelWave* KeptLevel() const;
    void ShowProblems(const std::vector<std::string>& problems);
    void StopWatching();

    std::string label;
    std::filesystem::path path;
    Stamp seen;
    float sinceCheck = 0.0f;
};

}  // namespace parapet
