/*
 * Keeps a HUD label in step with the spawner's count of enemies left. Start looks up the localized
 * text and splits it around the number; Update polls the count and joins the halves again when it
 * differs from the one shown. Start must therefore run before the first Update.
 */
#include "game/ui/battle/EnemiesLeftCounter.h"

#include <charconv>
#include <string_view>

#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/localization/OsselLocalizedText.h"

namespace parapet {

namespace {
// Stands in for the number while the text around it is looked up.
constexpr std::string_view kMark = "\x01";
constexpr size_t kNumberRoom = 48;  // the digits and the colour tags
}  // namespace

void EnemiesLeftCounter::Reflect(Fields& f) {
    f("key", key);
    f("numberColor", numberColor);
    f("label", label);
}

void EnemiesLeftCounter::Start() {
    if (!label) label = Ref<Text>(GetComponent<Text>());
    const std::string whole = OsselLocalizedText::GetLocalizedValue(key, kMark);
    // A text without the placeholder gives npos: all of it goes into before and the number lands
    // at the end.
    const size_t at = whole.find(kMark);
    before = whole.substr(0, at);
    after = at == std::string::npos ? std::string() : whole.substr(at + kMark.size());
    const bool tinted = label && label->richText && !numberColor.empty();
    if (tinted) {
        before += "<color=" + numberColor + ">";
        after.insert(0, "</color>");
    }
    if (Text* t = label.Get()) t->text.reserve(before.size() + after.size() + kNumberRoom);
    // No real count equals INT_MIN, so the Update below writes the label even for 0.
    shown = INT_MIN;
    Update();
}

void EnemiesLeftCounter::Update() {
    const LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    const int left = spawner ? spawner->enemiesLeft() : 0;
    Text* t = label.Get();
    if (!t || left == shown) return;
    shown = left;
    // An int takes at most 11 characters, and to_chars adds no terminator, hence the explicit
    // length.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, left).ptr;
    t->text.assign(before);
    t->text.append(digits, static_cast<size_t>(end - digits));
    t->text.append(after);
}

}  // namespace parapet
