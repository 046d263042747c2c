// The shipped battle allocates nothing per frame once it runs: every operator new of this test
// program is counted while a test asks for it (on its own thread only).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/GameManager.h"
#include "tests/support/EngineFixture.h"

namespace {

thread_local bool counting = false;
thread_local long long counted = 0;

void* Allocate(std::size_t size) {
    if (counting) ++counted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) ++counted;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Forwarded to malloc and free, which AddressSanitizer still watches, so the count holds in the
// sanitizer build too (only its new/delete pairing check is given up in this program).
// g++ sees malloc under these replacements and warns about the matching free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++counted;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++counted;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace parapet {
namespace {

// Steady frames: a frame that brings objects in or switches them on (an enemy with its health
// bar, a floating text, a hint shown for the first time), and the few after it while the
// newcomers wake and start, may allocate; every other frame may not.
class AllocationFreeFrameTest : public test::EngineFixture {
protected:
    static constexpr size_t kSettle = 8;  // frames for a newcomer to be switched on and started

    struct Frame {
        long long allocations = 0;
        size_t objects = 0;  // in the scene after the frame
        size_t active = 0;   // of them active
    };
    std::vector<Frame> CountFrames(int frames) {
        std::vector<Frame> out(static_cast<size_t>(frames));  // before counting
        std::vector<GameObject*> walk;
        walk.reserve(4096);
        for (Frame& f : out) {
            counted = 0;
            counting = true;
            Step();
            counting = false;
            f.allocations = counted;
            walk.clear();
            scene().GetRootGameObjects(walk);
            for (size_t i = 0; i < walk.size(); ++i)
                for (int c = 0; c < walk[i]->transform().childCount(); ++c)
                    walk.push_back(&walk[i]->transform().GetChild(c)->gameObject());
            f.objects = walk.size();
            for (GameObject* go : walk) f.active += go->activeInHierarchy() ? 1 : 0;
        }
        return out;
    }
    void StartBattle() {
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        Step(120);  // the banner, the start, every list grown to its size
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_EQ(GameManager::Instance->State, GameState::Playing);
    }
    // The steady frames that allocated ("frame:count ..."), and how many frames brought
    // objects in.
    static std::string SteadyFramesThatAllocated(const std::vector<Frame>& frames,
                                                 size_t& arrivals) {
        std::vector<bool> settling(frames.size(), false);
        arrivals = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            if (frames[i].objects <= frames[i - 1].objects &&
                frames[i].active <= frames[i - 1].active)
                continue;
            ++arrivals;
            for (size_t j = i; j < std::min(frames.size(), i + kSettle); ++j) settling[j] = true;
        }
        std::ostringstream out;
        for (size_t i = 1; i < frames.size(); ++i)
            if (!settling[i] && frames[i].allocations > 0)
                out << ' ' << i << ':' << frames[i].allocations;
        return out.str();
    }
};

// The battle with its defenders, HUD and wall, the waves held back.
TEST_F(AllocationFreeFrameTest, TheShippedBattleAllocatesNothingPerFrame) {
    StartBattle();
    if (GameObject* spawner = scene().Find("LevelEnemyManager")) spawner->SetActive(false);
    Step(60);
    const std::vector<Frame> frames = CountFrames(600);
    size_t arrivals = 0;
    EXPECT_EQ(SteadyFramesThatAllocated(frames, arrivals), "")
        << "steady frames that allocated (frame:count)";
    EXPECT_EQ(frames.back().objects, frames.front().objects) << "nothing is made";
}

// With the waves coming: walking, fighting, animating and laying out the ones there
// allocates nothing.
TEST_F(AllocationFreeFrameTest, WithTheWavesOnlyFramesThatBringObjectsInAllocate) {
    StartBattle();
    const std::vector<Frame> frames = CountFrames(600);
    size_t arrivals = 0;
    EXPECT_EQ(SteadyFramesThatAllocated(frames, arrivals), "")
        << "steady frames that allocated (frame:count)";
    EXPECT_GT(arrivals, 0u) << "no enemy came: the test proves nothing";
}

}  // namespace
}  // namespace parapet
