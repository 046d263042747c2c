#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A watcher remembers the stamp it last synced at and asks whether anything moved since.
class TransformStampTest : public test::EngineFixture {
protected:
    TransformStampTest() {
        grandparent = Create("Grandparent");
        parentA = Create("ParentA");
        parentB = Create("ParentB");
        child = Create("Child");
        parentA->transform().SetParent(&grandparent->transform());
        child->transform().SetParent(&parentA->transform());
    }
    GameObject* grandparent;
    GameObject* parentA;
    GameObject* parentB;
    GameObject* child;
};

TEST_F(TransformStampTest, EveryChangeAlongTheChainRaisesTheChildsStamp) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             child->transform().SetLocalPosition({1, 0, 0});
         }},
        {"own rotation",
         [&] {
             child->transform().SetLocalEulerAngles({0, 180, 0});
         }},
        {"own scale",
         [&] {
             child->transform().SetLocalScale({2, 2, 1});
         }},
        {"parent moves",
         [&] {
             parentA->transform().SetLocalPosition({0, 3, 0});
         }},
        {"grandparent moves",
         [&] {
             grandparent->transform().SetPosition({5, 0, 0});
         }},
        {"reparented in place",
         [&] { child->transform().SetParent(&parentB->transform(), false); }},
        {"reparented back", [&] { child->transform().SetParent(&parentA->transform(), false); }},
        {"unparented", [&] { child->transform().SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        const unsigned long long before = child->transform().HierarchyStamp();
        c.change();
        EXPECT_GT(child->transform().HierarchyStamp(), before) << c.name;
    }
}

TEST_F(TransformStampTest, ReparentingUnderAChainWithTheSameVersionSumIsSeen) {
    // ParentA has changed three times more than ParentB, which has been moved the same number of
    // times as Grandparent: the chain's summed versions match before and after the move.
    for (int i = 0; i < 3; ++i) parentB->transform().SetLocalPosition({float(i), 0, 0});
    const unsigned long long synced = child->transform().HierarchyStamp();
    child->transform().SetParent(&parentB->transform(), false);
    EXPECT_GT(child->transform().HierarchyStamp(), synced);
    // Nothing moves afterwards: the stamp stays, so a watcher skips its work.
    const unsigned long long after = child->transform().HierarchyStamp();
    parentA->transform().SetLocalPosition({9, 9, 0});
    EXPECT_EQ(child->transform().HierarchyStamp(), after);
}

TEST_F(TransformStampTest, LayerStampFollowsOnlyTheWatchedSubtree) {
    child->transform().WatchLayer(8);
    const unsigned long long synced = Transform::LayerStamp(8);
    parentB->transform().SetLocalPosition({1, 1, 0});  // not above the watch
    EXPECT_EQ(Transform::LayerStamp(8), synced);
    grandparent->transform().SetLocalPosition({2, 0, 0});  // above it
    EXPECT_GT(Transform::LayerStamp(8), synced);
    // The watch moves with the transform to its new parent.
    child->transform().SetParent(&parentB->transform());
    const unsigned long long moved = Transform::LayerStamp(8);
    parentB->transform().SetLocalPosition({4, 4, 0});
    EXPECT_GT(Transform::LayerStamp(8), moved);
}

}  // namespace
}  // namespace parapet
