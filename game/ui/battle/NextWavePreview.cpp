/*
 * Each frame the wave that ought to be announced is worked out afresh from the spawner's clock and
 * compared with the one on the plate; a difference calls Show or Hide, and Animate then moves the
 * plate. Show and Hide only set motion and age, which Animate turns into position and alpha. Awake
 * must come first: it records the resting place and sizes the arrays that bound how many kinds
 * Show can list.
 */
#include "game/ui/battle/NextWavePreview.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyWave.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/localization/OsselLocalizedText.h"

namespace parapet {

void EnemyPortrait::Reflect(Fields& f) {
    f("kind", kind);
    f("sprite", sprite);
}

void PreviewSlot::Reflect(Fields& f) {
    f("root", root);
    f("portrait", portrait);
    f("name", name);
    f("count", count);
}

void NextWavePreview::Reflect(Fields& f) {
    f("leadTime", leadTime);
    f("slideTime", slideTime);
    f("slideDistance", slideDistance);
    f("plateMargin", plateMargin);
    f("titleWidth", titleWidth);
    f("slotPitch", slotPitch);
    f("titleKey", titleKey);
    f("plate", plate);
    f("fade", fade);
    f("title", title);
    f("slots", slots);
    f("portraits", portraits);
    f("unknownPortrait", unknownPortrait);
}

void NextWavePreview::Awake() {
    // One entry per slot, so the kinds listed in Show cannot outnumber the slots there were at
    // wake. The arrays are overwritten for each wave and not cleared: only their first kinds
    // entries count.
    kindTemplates.assign(slots.size(), nullptr);
    kindCounts.assign(slots.size(), 0);
    if (RectTransform* p = plate.Get()) {
        rest = p->anchoredPosition();
        p->gameObject().SetActive(false);
    }
}

void NextWavePreview::Update() {
    const int due = WaveDue();
    // Show and Hide both set wave, so a change is acted on once and the frames between only
    // animate.
    if (due != wave) {
        if (due == kNoWave)
            Hide();
        else if (LevelEnemyManager* spawner = LevelEnemyManager::Instance)
            Show(spawner->EnemyWaves, due);
    }
    Animate();
}

int NextWavePreview::WaveDue() const {
    const LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    if (!spawner) return kNoWave;
    // Only while the battle goes on: a won or lost battle has no next wave to announce.
    if (const GameManager* manager = GameManager::Instance;
        !manager || (manager->State != GameState::Playing && manager->State != GameState::Pause))
        return kNoWave;
    const int index = spawner->currentWave();
    if (index < 0 || index >= static_cast<int>(spawner->EnemyWaves.size())) return kNoWave;
    const float now = Time::time();
    const float start = spawner->currentWaveStartTime();
    // With a start at 30 and a leadTime of 4 the wave is due from 26 up to, but not at, 30.
    return now < start && now >= start - leadTime ? index : kNoWave;
}

const std::shared_ptr<Sprite>* NextWavePreview::PortraitOf(const std::string& kind) const {
    // An entry without a sprite is passed over, as if it were not in the table. The returned
    // pointer leads into portraits and holds only while that vector is unchanged.
    for (const EnemyPortrait& p : portraits)
        if (p.sprite && p.kind == kind) return &p.sprite;
    return nullptr;
}

void NextWavePreview::Show(const std::vector<EnemyWave>& waves, int index) {
    wave = index;
    // 1. The wave's kinds in the order they first come, with their counts.
    kinds = 0;
    for (const EnemySpawn& group : waves[static_cast<size_t>(index)].enemySpawns) {
        const GameObject* kind = group.enemy.Get();
        if (!kind || group.numberEnemy <= 0) continue;
        const auto end = kindTemplates.begin() + kinds;
        // Kinds are told apart by template pointer, and only the filled front is searched, because
        // pointers from an earlier wave may lie past it. Groups of 5 grunts, 3 archers and 2
        // grunts give 7 grunts and 3 archers.
        const auto known = std::find(kindTemplates.begin(), end, kind);
        if (known != end) {
            kindCounts[static_cast<size_t>(known - kindTemplates.begin())] += group.numberEnemy;
        } else if (kinds < static_cast<int>(kindTemplates.size())) {
            // A kind that finds no slot left is dropped, while later groups of the listed kinds
            // still add up.
            kindTemplates[static_cast<size_t>(kinds)] = kind;
            kindCounts[static_cast<size_t>(kinds)] = group.numberEnemy;
            ++kinds;
        }
    }
    // 2. One slot per kind after the title; the rest put away.
    const float first = plateMargin + titleWidth + 0.5f * slotPitch;
    // With the default sizes the slots go to x = 20 + 200 + 38 = 258, then 334, 410 and so on; y
    // stays as it was.
    for (size_t i = 0; i < slots.size(); ++i) {
        const PreviewSlot& slot = slots[i];
        GameObject* root = slot.root.Get();
        if (!root) continue;
        const bool used = static_cast<int>(i) < kinds;
        root->SetActive(used);
        if (!used) continue;
        if (auto* rt = root->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(
                {first + slotPitch * static_cast<float>(i), rt->anchoredPosition().y});
        const std::string& kind = kindTemplates[i]->name();
        const std::shared_ptr<Sprite>* own = PortraitOf(kind);
        if (Image* portrait = slot.portrait.Get()) portrait->sprite = own ? *own : unknownPortrait;
        if (Text* name = slot.name.Get()) {
            // Without a portrait the kind is told by its name, less the common prefix.
            std::string_view shown = own ? std::string_view() : std::string_view(kind);
            // EnemyGrunt becomes Grunt; a template named just Enemy keeps its name rather than
            // showing nothing.
            if (shown.starts_with("Enemy") && shown.size() > 5) shown.remove_prefix(5);
            name->text.assign(shown);
        }
        if (Text* count = slot.count.Get()) count->text = "\u00d7" + std::to_string(kindCounts[i]);
    }
    // 3. The title and the plate's width, then in it comes.
    if (Text* t = title.Get())
        t->text = OsselLocalizedText::GetLocalizedValue(titleKey, std::to_string(index + 1),
                                                        std::to_string(waves.size()));
    if (RectTransform* p = plate.Get()) {
        p->sizeDelta.x = 2.0f * plateMargin + titleWidth + slotPitch * static_cast<float>(kinds);
        p->gameObject().SetActive(true);
    }
    motion = Motion::In;
    age = 0.0f;
}

void NextWavePreview::Hide() {
    wave = kNoWave;
    if (motion == Motion::Hidden || motion == Motion::Out) return;
    // Out from wherever the way in had got to.
    const float shown = slideTime > 0.0f ? std::min(1.0f, age / slideTime) : 1.0f;
    motion = Motion::Out;
    // The way out runs the curve of the way in backwards, so age is mirrored to keep the plate
    // from jumping. With slideTime 0.3 and age 0.075, shown is 0.25 and age becomes 0.225; both
    // curves then give 0.4375.
    age = (1.0f - shown) * slideTime;
}

void NextWavePreview::Animate() {
    if (motion == Motion::Hidden) return;
    RectTransform* p = plate.Get();
    age += Time::unscaledDeltaTime();
    const float t = slideTime > 0.0f ? std::min(1.0f, age / slideTime) : 1.0f;
    float shown = 1.0f;
    if (motion == Motion::In) {
        shown = 1.0f - (1.0f - t) * (1.0f - t);  // eases out as it settles
        if (t >= 1.0f) motion = Motion::Shown;
    } else if (motion == Motion::Out) {
        shown = 1.0f - t * t;
        if (t >= 1.0f) {
            motion = Motion::Hidden;
            if (p) p->gameObject().SetActive(false);
            return;
        }
    }
    if (p) p->SetAnchoredPosition({rest.x, rest.y + slideDistance * (1.0f - shown)});
    if (CanvasGroup* g = fade.Get()) g->alpha = shown;
}

}  // namespace parapet
