#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
struct EnemyWave;

// A portrait of one enemy kind, by the name of its template ("EnemyGrunt").
struct EnemyPortrait {
    std::string kind;
    std::shared_ptr<Sprite> sprite;

    void Reflect(Fields& f);
};

// One place on the preview's plate: a portrait, the kind's name (shown only when the kind has no
// portrait of its own) and how many of it come.
struct PreviewSlot {
    Ref<GameObject> root;
    Ref<Image> portrait;
    Ref<Text> name;
    Ref<Text> count;

    void Reflect(Fields& f);
};

// The next wave on the HUD: a few seconds before a wave's pause ends, a plate slides in under the
// wave bar with the wave's number and a portrait and count of each enemy kind in it; it slides
// away when the wave begins. A kind with no portrait in the table shows the generic one with its
// name, so a new enemy needs only a table entry to get its own picture. Texts are built when a
// wave is shown, never in between.
class NextWavePreview final : public Component {
public:
    static constexpr int kNoWave = -1;

    float leadTime = 4.0f;        // seconds of game time before the wave
    float slideTime = 0.3f;       // seconds of unscaled time for the way in and out
    float slideDistance = 36.0f;  // design pixels it slides down
    // The plate's row, in design pixels from its left edge: a margin, the title, the slots.
    float plateMargin = 20.0f;
    float titleWidth = 200.0f;
    float slotPitch = 76.0f;
    std::string titleKey = "NextWave";
    Ref<RectTransform> plate;
    Ref<CanvasGroup> fade;
    Ref<Text> title;
    std::vector<PreviewSlot> slots;
    std::vector<EnemyPortrait> portraits;
    std::shared_ptr<Sprite> unknownPortrait;

    // The wave on the plate (from 0), or kNoWave while none is shown or coming in.
    int shownWave() const { return wave; }
    // How many enemy kinds the plate shows.
    int shownKinds() const { return kinds; }

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    enum class Motion { Hidden, In, Shown, Out };

    // The wave the plate should show now, or kNoWave.
    int WaveDue() const;
    void Show(const std::vector<EnemyWave>& waves, int index);
    void Hide();
    void Animate();
    const std::shared_ptr<Sprite>* PortraitOf(const std::string& kind) const;

    int wave = kNoWave;
    int kinds = 0;
    Motion motion = Motion::Hidden;
    float age = 0.0f;
    Vector2 rest;
    // A wave's kinds and counts while its plate is filled; sized once, at wake.
    std::vector<const GameObject*> kindTemplates;
    std::vector<int> kindCounts;
};

}  // namespace parapet
