#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/ads/AdEvent.h"

namespace parapet {
namespace {

TEST(AdEventTest, OneHandlerPerOwnerAndSelfRemovalDuringARaise) {
    AdEvent<int> event;
    std::vector<int> heard;
    int a = 0, b = 0;
    event.Add(&a, [&](int n) { heard.push_back(n); });
    event.Add(&a, [&](int n) { heard.push_back(10 * n); });  // replaces a's first handler
    event.Add(&b, [&](int n) {
        heard.push_back(100 * n);
        event.Remove(&b);
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{10, 100, 20}));
    EXPECT_TRUE(event.Contains(&a));
    EXPECT_FALSE(event.Contains(&b));
    EXPECT_EQ(event.TakeAll().size(), 1u);
    EXPECT_FALSE(event.HasHandlers());
}

// Handlers added and removed from several threads at once, while the game's thread raises:
// no change is lost, and a raise only ever walks a whole list.
TEST(AdEventTest, ChangesFromSeveralThreadsAreNeverLost) {
    AdEvent<> event;
    constexpr int kThreads = 4, kEach = 400;
    static char owners[kThreads][kEach];
    std::atomic<bool> go{false};
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) {
            }
            for (int i = 0; i < kEach; ++i) event.Add(&owners[t][i], [&] { ++calls; });
            for (int i = 0; i < kEach; i += 2) event.Remove(&owners[t][i]);
        });
    go = true;
    for (int i = 0; i < 200; ++i) event.Raise();
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(event.TakeAll().size(), static_cast<size_t>(kThreads * kEach / 2));
}

}  // namespace
}  // namespace parapet
