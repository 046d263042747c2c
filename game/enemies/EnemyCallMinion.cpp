#include "game/enemies/EnemyCallMinion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/physics/Physics2D.h"
#include "game/enemies/Enemy.h"

namespace parapet {

namespace {
constexpr float kGroundSearch = 10.0f;  // how far below the summon point ground is looked for
constexpr float kRetryDelay = 0.1f;
}  // namespace

void EnemyCallMinion::Start() {
    delaySpawn = Random::Range(delayCallMin, delayCallMax);
    listEnemy.clear();
    listEnemy.reserve(static_cast<size_t>(numberMinionMax > 0 ? numberMinionMax * 4 : 4));
}

void EnemyCallMinion::Reflect(Fields& f) {
    f("minion", minion);
    f("layerAsGround", layerAsGround);
    f("delayCallMin", delayCallMin);
    f("delayCallMax", delayCallMax);
    f("distanceMin", distanceMin);
    f("distanceMax", distanceMax);
    f("numberMinionMax", numberMinionMax);
}

void EnemyCallMinion::Operations(OperationTable& ops) {
    // The retry carries no facing: it takes the summoner's facing at the time of the retry.
    ops.Add("CallMinion", [this] {
        // A summoner that died while it looked for ground summons nothing more.
        if (const Enemy* summoner = GetComponent<Enemy>();
            summoner && summoner->enemyState == ENEMYSTATE::DEATH) {
            isSpawning = false;
            return;
        }
        CallMinion(SummonerFacingRight());
    });
}

bool EnemyCallMinion::SummonerFacingRight() const {
    if (const Enemy* summoner = GetComponent<Enemy>()) return summoner->isFacingRight();
    // Bodies face left unturned and right when turned half round about the vertical axis.
    return std::fabs(Mathf::Repeat(transform().eulerAngles().y, 360.0f) - 180.0f) < 0.5f;
}

int EnemyCallMinion::numberEnemyLive() const {
    int live = 0;
    for (const Ref<GameObject>& entry : listEnemy)
        if (const GameObject* m = entry.Get(); m && m->activeInHierarchy()) ++live;
    return live;
}

bool EnemyCallMinion::CanCallMinion() const {
    if (isSpawning) return false;
    if (numberEnemyLive() >= numberMinionMax) return false;
    return Time::time() >= lastCallTime + delaySpawn;
}

void EnemyCallMinion::CallMinion(bool isFacingRight) {
    // 1.
    isSpawning = true;
    const float s = isFacingRight ? 1.0f : -1.0f;
    // 2.
    const Vector3 summoner = transform().position();
    const float x = Random::Range(summoner.x + s * distanceMin, summoner.x + s * distanceMax);
    const float y = summoner.y + 1.0f;
    // 3.
    const RaycastHit2D hit =
        Physics2D::Raycast({x, y}, {0.0f, -1.0f}, kGroundSearch, layerAsGround);
    if (!hit) {
        // 5. Over a gap: look again a moment later.
        Invoke("CallMinion", kRetryDelay);
        return;
    }
    // 4.
    if (const GameObject* templ = minion.Get()) {
        if (GameObject* copy = Instantiate(*templ, {hit.point.x, hit.point.y + 0.1f, 0.0f},
                                           Vector3{0.0f, 0.0f, 0.0f}))
            listEnemy.emplace_back(copy);
    } else {
        Log::Error("EnemyCallMinion on ", gameObject().name(), ": no minion template");
    }
    isSpawning = false;
    lastCallTime = Time::time();
    delaySpawn = Random::Range(delayCallMin, delayCallMax);
}

}  // namespace parapet
