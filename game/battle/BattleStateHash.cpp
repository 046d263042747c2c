/*
 * Reduces a battle's final state to one 64-bit number by feeding chosen values, byte by byte, into
 * a running hash. The order of the Add calls is part of the result, so reordering, adding or
 * removing one changes every hash and makes earlier recorded ones useless for comparison.
 */
#include "game/battle/BattleStateHash.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/Enemy.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

namespace {

// A running 64-bit FNV-1a hash: each byte is XORed in first and the multiplication follows.
class Fnv {
public:
    template <class T>
    void Add(const T& value) {
        // Hashes the raw bytes, so the type's width counts as well as its value, and floats must
        // match bit for bit: 0.0 and -0.0 differ. Pass plain scalars only, since a struct's
        // padding bytes could vary between equal values.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 0x100000001b3ULL;
        }
    }
    uint64_t value() const { return h; }

private:
    uint64_t h = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t BattleStateHash::Of(const Scene& scene) {
    Fnv h;
    std::vector<TheFortrest*> walls;
    scene.FindObjectsOfType(walls);
    // The count goes in ahead of the items to mark where each list ends, and is cast to a fixed
    // width so that the size of size_t does not affect the hash.
    h.Add(static_cast<uint32_t>(walls.size()));
    for (const TheFortrest* wall : walls) {
        h.Add(wall->currentHealth);
        h.Add(wall->maxHealth);
    }
    std::vector<Enemy*> enemies;
    scene.FindObjectsOfType(enemies);
    h.Add(static_cast<uint32_t>(enemies.size()));
    for (const Enemy* e : enemies) {
        h.Add(static_cast<int>(e->enemyState));
        h.Add(static_cast<int>(e->enemyEffect));
        h.Add(e->currentHealth);
        h.Add(e->isPlaying);
        const Vector3 p = e->transform().position();
        h.Add(p.x);
        h.Add(p.y);
    }
    if (const GameManager* gm = GameManager::Instance) {
        h.Add(static_cast<int>(gm->State));
        h.Add(gm->currentExp);
        h.Add(gm->levelStarGot);
    }
    // The coins as saved (every battle reads them); the stars are the battle's own above, since
    // the saved ones may come from an earlier win this battle never looked at.
    h.Add(GlobalValue::SavedCoins());
    return h.value();
}

uint64_t BattleStateHash::OfActiveScene() {
    return Of(SceneManager::GetActiveScene());
}

std::string BattleStateHash::Hex(uint64_t hash) {
    // Sixteen digits and the terminator need 17 bytes. Zero padding keeps the length fixed: 255
    // becomes 00000000000000ff.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace parapet
