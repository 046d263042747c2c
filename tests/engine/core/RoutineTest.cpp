/*
 * Drives coroutines and named invokes on a Runner component and reads back its log, where each
 * mark carries the frame number it was made in. The fixture gives every test one Runner; a test
 * starts a routine, advances the engine with Step, then compares the marks. A routine's body runs
 * inside StartCoroutine up to its first real wait, so marks from the start frame are there before
 * the first Step. The expected frame numbers rest on a headless frame of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A component whose routines write what they reach, with the frame it happened in.
class Runner : public Component {
public:
    // Separate from the fixture's own log, which captures engine messages; tests reach this one as
    // runner->log.
    std::vector<std::string> log;
    bool flag = false;
    int calls = 0;

    // The frame is read at the moment of the call, so a mark made before the first Step ends in
    // "@0".
    void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }

    Routine Waits(float seconds) {
        Mark("begin");
        co_await WaitForSeconds(seconds);
        Mark("after");
    }
    Routine EveryKind() {
        co_await NextFrame();
        Mark("next");
        co_await WaitForEndOfFrame();
        Mark("eof");
        co_await WaitForFixedUpdate();
        Mark("fixed");
        // The lambda reads flag through this on later checks, so the Runner has to outlive the
        // suspended routine.
        co_await WaitUntil([this] { return flag; });
        Mark("until");
    }
    Routine Child() {
        Mark("child");
        co_await NextFrame();
        Mark("child-done");
    }
    // Finishes without suspending, which lets Parent show that awaiting such a child costs no
    // frame.
    Routine ChildNoWait() {
        Mark("quick");
        co_return;
    }
    Routine Parent() {
        co_await ChildNoWait();
        Mark("after-quick");
        co_await Child();
        Mark("parent-done");
    }
    // The stop does not unwind the body: it runs on to the co_await and is dropped there, so the
    // last mark is not reached.
    Routine StopsItself() {
        Mark("a");
        StopAllCoroutines();
        co_await NextFrame();
        Mark("never");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        Mark("real");
    }
    // Invoke finds its target by string, so "Tick" here has to match the name the tests pass.
    void Operations(OperationTable& ops) override {
        ops.Add("Tick", [this] { ++calls; });
    }
};

class RoutineTest : public test::EngineFixture {
protected:
    Runner* runner = nullptr;
    RoutineTest() { runner = Create("R")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, SecondsWaitsResumeOnTheExactFrame) {
    struct Case {
        float seconds;
        float timeScale;
        int frames;  // frames after the start frame
    };
    // A wait counts scaled time: 1 s at scale 0.5 needs 2 s of frames, 120 at 60 per second. A
    // wait of zero still takes one frame.
    for (Case c : {Case{1.0f, 1.0f, 60}, Case{0.5f, 1.0f, 30}, Case{1.0f, 0.5f, 120},
                   Case{1.0f, 2.0f, 30}, Case{0.0f, 1.0f, 1}}) {
        runner->log.clear();
        Time::SetTimeScale(c.timeScale);
        // The cases share one engine, so the frame count keeps growing and the expected mark is
        // relative to this start.
        const int start = Time::frameCount();
        runner->StartCoroutine(runner->Waits(c.seconds));
        // One frame short of the target, only "begin" may be logged; this catches a wait that
        // resumes early.
        Step(c.frames - 1);
        EXPECT_EQ(runner->log.size(), 1u) << c.seconds << " s at x" << c.timeScale;
        Step();
        ASSERT_EQ(runner->log.size(), 2u) << c.seconds << " s at x" << c.timeScale;
        EXPECT_EQ(runner->log[1], "after@" + std::to_string(start + c.frames));
    }
}

TEST_F(RoutineTest, PausedTimeHoldsGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->Waits(0.1f));
    runner->StartCoroutine(runner->Realtime());
    Step(60);
    // After 60 frames at scale 0 the game wait has not moved, while 0.5 s of real time ended at
    // frame 30.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0", "real@30"}));
}

TEST_F(RoutineTest, EveryAwaitableResumesWhereTheFrameOrderSays) {
    runner->StartCoroutine(runner->EveryKind());
    Step();  // frame 1: next frame, then end of frame
    EXPECT_EQ(runner->log, (std::vector<std::string>{"next@1", "eof@1"}));
    Step();  // frame 2 holds the first fixed step
    EXPECT_EQ(runner->log.back(), "fixed@2");
    Step(3);
    EXPECT_EQ(runner->log.size(), 3u);
    // Frame 5 has passed with the condition false, so the routine first sees it true in frame 6.
    runner->flag = true;
    Step();
    EXPECT_EQ(runner->log.back(), "until@6");
}

TEST_F(RoutineTest, ChildRoutinesRunInsideTheirParent) {
    runner->StartCoroutine(runner->Parent());
    // The quick child, the parent's next mark and the second child's start all happen in frame 0,
    // before StartCoroutine returns.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"quick@0", "after-quick@0", "child@0"}));
    Step();
    EXPECT_EQ(runner->log.back(), "parent-done@1");
}

TEST_F(RoutineTest, StoppingFromInsideTakesEffectAtTheNextWait) {
    runner->StartCoroutine(runner->StopsItself());
    Step(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a@0"}));
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesAndCancelsInvokes) {
    runner->StartCoroutine(runner->Waits(0.1f));
    runner->InvokeRepeating("Tick", 0.0f, 0.1f);
    Step();
    EXPECT_EQ(runner->calls, 1);
    // Switching the object back on does not revive what was stopped: the 0.1 s wait would have
    // ended within the 30 frames that follow.
    runner->gameObject().SetActive(false);
    runner->gameObject().SetActive(true);
    Step(30);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0"}));
    EXPECT_EQ(runner->calls, 1);
    EXPECT_FALSE(runner->IsInvoking("Tick"));
}

TEST_F(RoutineTest, InvokesByNameRepeatAndCancel) {
    runner->Invoke("Tick", 0.5f);
    // 0.5 s is 30 frames, so frame 29 is the last one without the call.
    Step(29);
    EXPECT_EQ(runner->calls, 0);
    Step(1);
    EXPECT_EQ(runner->calls, 1);
    runner->InvokeRepeating("Tick", 0.0f, 0.25f);
    Step(60);
    EXPECT_EQ(runner->calls, 1 + 5);  // at 0, 0.25, 0.5, 0.75, 1.0 s
    runner->CancelInvoke("Tick");
    Step(60);
    EXPECT_EQ(runner->calls, 6);
    // An unknown name is reported by the Invoke call itself, with no Step needed.
    runner->Invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
    runner->StartCoroutine(runner->Waits(0.2f));
    Object::Destroy(&runner->gameObject());
    Step(30);
    EXPECT_EQ(engine().routines().Count(), 0u);
}

}  // namespace
}  // namespace parapet
