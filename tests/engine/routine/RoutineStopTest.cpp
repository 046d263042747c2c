/*
 * Checks which routines and delayed calls a stop or cancel reaches, and which it must leave
 * running. The endless routines of Worker bump a counter each frame they are resumed, so a test
 * notes a counter, stops something, steps the engine and compares: an unchanged counter means the
 * routine is gone. Start launches one Forever per Worker, and the expected counts have to include
 * it, also for the worker the fixture creates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ObjectCloner.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Counts the frames each of its routines is still alive in.
class Worker : public Component {
public:
    int parentTicks = 0, childTicks = 0, grandchildTicks = 0, foreverTicks = 0;
    RoutineHandle running;

    Routine Grandchild() {
        for (;;) {
            ++grandchildTicks;
            co_await NextFrame();
        }
    }
    // With deeper set, the await never returns because Grandchild loops forever, so childTicks
    // stays 0 and only grandchildTicks moves.
    Routine Child(bool deeper) {
        if (deeper) co_await Grandchild();
        for (;;) {
            ++childTicks;
            co_await NextFrame();
        }
    }
    // Child never finishes, so the second increment is out of reach: parentTicks reads 1 unless
    // stopping the child wrongly resumes its parent.
    Routine Parent(bool deeper) {
        ++parentTicks;
        co_await Child(deeper);
        ++parentTicks;
    }
    Routine Forever() {
        for (;;) {
            ++foreverTicks;
            co_await NextFrame();
        }
    }
    int ticks = 0;
    void Start() override {
        // A handle that is already set, as in a copied component, keeps Start from launching
        // another Forever.
        if (!running) running = StartCoroutine(Forever());
    }
    void Operations(OperationTable& ops) override {
        ops.Add("Tick", [this] { ++ticks; });
    }
};

class RoutineStopTest : public test::EngineFixture {
protected:
    RoutineStopTest() {
        engine().components().Register<Worker>("Worker");
        worker = Create("W")->AddComponent<Worker>();
    }
    Worker* worker;
};

TEST_F(RoutineStopTest, StoppingAParentStopsTheChildrenItAwaits) {
    for (bool deeper : {false, true}) {
        Worker& w = *worker;
        // Both passes share one worker, so counts left from the first would spoil the second's
        // check that parentTicks is 1.
        w.childTicks = w.grandchildTicks = w.parentTicks = 0;
        RoutineHandle parent = w.StartCoroutine(w.Parent(deeper));
        ASSERT_TRUE(parent);
        Step(3);
        const int child = w.childTicks, grandchild = w.grandchildTicks;
        // Shows that the innermost routine really ran; otherwise the comparisons after the stop
        // would pass on 0 == 0.
        EXPECT_GT(deeper ? grandchild : child, 0);
        w.StopCoroutine(parent);
        Step(3);
        EXPECT_EQ(w.childTicks, child) << (deeper ? "with a grandchild" : "one child");
        EXPECT_EQ(w.grandchildTicks, grandchild);
        EXPECT_EQ(w.parentTicks, 1);  // never resumed after its child
        EXPECT_FALSE(engine().routines().IsRunning(parent));
        EXPECT_EQ(engine().routines().Count(), 1u);  // only the one Start began
    }
}

TEST_F(RoutineStopTest, OnlyTheStarterStopsARoutineByHandle) {
    RoutineHandle h = worker->StartCoroutine(worker->Forever());
    Worker* stranger = Create("Stranger")->AddComponent<Worker>();
    stranger->StopCoroutine(h);
    EXPECT_TRUE(log.Contains("did not start the routine"));
    // Stepping on after the refused stop would also expose one that only took effect in a later
    // frame.
    Step(2);
    EXPECT_TRUE(engine().routines().IsRunning(h));
    worker->StopCoroutine(h);
    EXPECT_FALSE(engine().routines().IsRunning(h));
}

TEST_F(RoutineStopTest, ACopyCannotStopItsOriginalsRoutine) {
    // The original runs its routine; Instantiate copies the handle field with the rest.
    Step();
    ASSERT_TRUE(worker->running);
    GameObject* copy = ObjectCloner::Instantiate(worker->gameObject());
    Worker* twin = copy->GetComponent<Worker>();
    ASSERT_NE(twin, nullptr);
    // The copied handle names the original's routine, so this tries to stop it by handle and the
    // next line by owner; neither may reach it.
    twin->StopCoroutine(twin->running);
    twin->StopAllCoroutines();
    const int before = worker->foreverTicks;
    Step(2);
    EXPECT_EQ(worker->foreverTicks, before + 2);
    EXPECT_TRUE(engine().routines().IsRunning(worker->running));

    // Delayed calls belong to their component too: the copy's cancel leaves the original's.
    worker->Invoke("Tick", 0.5f);
    twin->CancelInvoke();
    twin->CancelInvoke("Tick");
    EXPECT_TRUE(worker->IsInvoking("Tick"));
    EXPECT_FALSE(twin->IsInvoking("Tick"));
    // 0.6 s outlasts the 0.5 s delay, so a tick count of 1 proves the original's call survived
    // both forms of cancel.
    StepSeconds(0.6);
    EXPECT_EQ(worker->ticks, 1);
}

// Many components, stopped in a scattered order, some after their routines ended: each stop
// finds exactly its own component's routines, and so does each cancel its delayed calls.
TEST_F(RoutineStopTest, AmongManyComponentsEachStopFindsItsOwnRoutinesAndCalls) {
    std::vector<Worker*> workers;
    for (int i = 0; i < 300; ++i) workers.push_back(Create("W")->AddComponent<Worker>());
    Step();  // each started its Forever
    for (size_t i = 0; i < workers.size(); ++i) {
        // Adds 0, 1 or 2 routines to the one from Start: worker 5 gets two more and then counts 3
        // per frame.
        for (size_t n = 0; n < i % 3; ++n) workers[i]->StartCoroutine(workers[i]->Forever());
        workers[i]->Invoke("Tick", 0.5f);
    }
    std::vector<bool> stopped(workers.size(), false);
    for (size_t round = 0; round < 3; ++round) {
        for (size_t k = 0; k < workers.size(); ++k) {
            // 7 shares no factor with 300, so each round visits every index once; round 1 begins
            // at 31, then 38, 45.
            const size_t i = (k * 7 + round * 31) % workers.size();  // a scattered order
            // 13 leaves 1 when divided by 4, so this picks i + round divisible by 4: 0, 4, 8 in
            // round 0, then 3, 7, then 2, 6. Workers 1, 5, 9 and so on are never stopped and serve
            // as the control group.
            if (stopped[i] || (i * 13 + round) % 4 != 0) continue;
            workers[i]->StopAllCoroutines();
            workers[i]->CancelInvoke();
            stopped[i] = true;
        }
        std::vector<int> before;
        for (const Worker* w : workers) before.push_back(w->foreverTicks);
        Step();
        for (size_t i = 0; i < workers.size(); ++i) {
            const int perFrame = static_cast<int>(1 + i % 3);
            EXPECT_EQ(workers[i]->foreverTicks - before[i], stopped[i] ? 0 : perFrame)
                << "worker " << i << " round " << round;
        }
    }
    // Lets the remaining calls fire. The single steps before the last cancel must add up to less
    // than 0.5 s, or a worker stopped in a late round would already have ticked.
    StepSeconds(0.6);
    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_EQ(workers[i]->ticks, stopped[i] ? 0 : 1) << "worker " << i;
    for (Worker* w : workers) w->StopAllCoroutines();
    // The fixture's own worker is not in the vector, yet its Forever counts towards the total.
    worker->StopAllCoroutines();
    EXPECT_EQ(engine().routines().Count(), 0u);
}

}  // namespace
}  // namespace parapet
