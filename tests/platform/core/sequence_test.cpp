// Timed sequences: when they start, when each wait ends, what stops them.
#include "CoreFixture.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;
using core_test::CoreTest;
using core_test::Trace;

namespace {

// A component that only hosts sequences; the sequences are free functions
// writing to the trace.
struct Host : Component {};

// The name is taken by value because a coroutine keeps its parameters in its own frame; a
// reference to a temporary string would dangle after the first wait. The trace is a reference, so
// it must outlive every resume.
Sequence Steps(Trace& t, std::string name, double seconds) {
    t.push_back(name + ".0");
    co_await Seconds(seconds);
    t.push_back(name + ".1");
}

// Writes its first line at the start and one more per frame. With frames = 2 that is ".0" at once,
// ".1" in the first frame and ".end" in the second.
Sequence FrameLoop(Trace& t, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        t.push_back(name + "." + std::to_string(i));
        co_await NextFrame();
    }
    t.push_back(name + ".end");
}

// Has no end of its own, so it runs until its owner or the engine stops it. It waits before it
// writes, so starting it leaves the trace untouched.
Sequence EndOfFrameLoop(Trace& t, std::vector<float>& deltas) {
    for (;;) {
        co_await EndOfFrame();
        t.push_back("eof");
        deltas.push_back(Time::deltaTime());
    }
}

// The throw comes after a wait, so it happens while a frame resumes the sequence and not inside
// the StartSequence call.
Sequence Thrower(Trace& t) {
    t.push_back("thrower.0");
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Sequence Inner(Trace& t, double seconds) {
    t.push_back("inner.0");
    co_await Seconds(seconds);
    t.push_back("inner.1");
}

Sequence Outer(Trace& t) {
    t.push_back("outer.0");
    co_await Inner(t, 0.1);
    t.push_back("outer.1");
    co_await Inner(t, 0.1);
    t.push_back("outer.2");
}

// Contains no wait, so it is finished as soon as it is first run.
Sequence Immediate(int& count) {
    ++count;
    co_return;
}

Sequence ManyImmediate(int n, int& count, bool& done) {
    for (int i = 0; i < n; ++i) co_await Immediate(count);
    done = true;
}

// A chain: each level awaits the next; the deepest waits one frame.
Sequence Level(int depth, int& finished) {
    // Depth 0 is the only level that waits for a frame. Level(n) therefore makes n + 1 levels, all
    // held up by that one wait.
    if (depth > 0) co_await Level(depth - 1, finished);
    else co_await NextFrame();
    // Reached from the deepest level outwards, since each level goes on only after the one it
    // awaits has ended.
    ++finished;
}

Sequence WaitFrames(int frames, int& finished) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++finished;
}

Sequence AwaitHandle(SequenceHandle h, Trace& t) {
    co_await h;
    t.push_back("after handle");
}

class SequenceTest : public CoreTest {
protected:
    Host* host = nullptr;
    Host* other = nullptr;
    // Host has no steps of its own and writes nothing, so each test starts with an empty trace
    // although a scene has been loaded.
    void SetUp() override {
        LoadWith([&] {
            host = &SceneObject::Create("host").AddComponent<Host>();
            other = &SceneObject::Create("other").AddComponent<Host>();
        });
    }
};

}  // namespace

TEST_F(SequenceTest, MadeUnstartedFirstStepRunsAtOnce) {
    Sequence s = Steps(trace, "s", 0.05);
    EXPECT_TRUE(trace.empty());  // a made sequence does nothing until started
    SequenceHandle h = host->StartSequence(std::move(s));
    EXPECT_EQ((Trace{"s.0"}), trace);
    EXPECT_TRUE(h.IsRunning());
    // Frames are 1/60 s long: two give about 0.033 s, short of the 0.05 s wait, and the third
    // reaches it.
    d().Step(2);  // 1/30 s
    EXPECT_EQ(1u, trace.size());
    d().Step();  // 0.05 s
    EXPECT_EQ((Trace{"s.0", "s.1"}), trace);
    EXPECT_FALSE(h.IsRunning());
    // An unstarted sequence that is dropped never runs.
    { Sequence dropped = Steps(trace, "dropped", 0); }
    d().Step();
    EXPECT_EQ(2u, trace.size());
}

// Even a wait that is already over does not continue inside StartSequence: ".1" appears only after
// a step, and a negative time acts like zero.
TEST_F(SequenceTest, ZeroAndNegativeWaitsEndAtTheNextFrame) {
    host->StartSequence(Steps(trace, "zero", 0));
    host->StartSequence(Steps(trace, "neg", -1));
    EXPECT_EQ((Trace{"zero.0", "neg.0"}), trace);
    d().Step();
    EXPECT_EQ((Trace{"zero.0", "neg.0", "zero.1", "neg.1"}), trace);
}

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZeroEndOfFrameGoesOn) {
    std::vector<float> deltas;
    host->StartSequence(Steps(trace, "wait", 0.1));
    host->StartSequence(EndOfFrameLoop(trace, deltas));
    Time::SetTimeScale(0);
    // At normal scale 120 frames would be 2 s, twenty times the 0.1 s wait. Here no scaled time
    // passes, while the end of frame still comes once per frame.
    d().Step(120);
    EXPECT_EQ((Trace{"wait.0"}), Only("wait"));
    EXPECT_EQ(120u, Only("eof").size());
    // Checked before the scale goes back to 1, because the loop keeps adding deltas and the later
    // ones are not zero.
    for (float delta : deltas) EXPECT_EQ(0.0f, delta);
    Time::SetTimeScale(1);
    // The wait still needs its whole 0.1 s, which is six frames: five leave it pending and the
    // sixth ends it.
    d().Step(5);
    EXPECT_EQ((Trace{"wait.0"}), Only("wait"));
    d().Step(1);
    EXPECT_EQ((Trace{"wait.0", "wait.1"}), Only("wait"));
}

TEST_F(SequenceTest, EndOfFrameWaitStartedInAFrameEndsInThatFrame) {
    std::vector<float> deltas;
    host->StartSequence(EndOfFrameLoop(trace, deltas));
    EXPECT_TRUE(trace.empty());
    d().Step();
    EXPECT_EQ((Trace{"eof"}), trace);
}

// What ends a sequence, and what does not. The sequence runs on `target`,
// a component of a child object; `sibling` is another component of that
// object with a sequence of its own, and `other` (elsewhere) has one too.
struct Stops {
    Host* target = nullptr;
    Host* sibling = nullptr;
    SequenceHandle handle;
};
struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // objects through Stops alone.
    void (*stop)(Stops&);
    bool targetStops;
    bool siblingStops;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Only the parameter interface is added here, since the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class SequenceStops : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStops, AtOnceAndOnlyThoseItOwns) {
    const StopCase& c = GetParam();
    Stops s;
    // The child hangs under host so that the cases acting on the parent reach it through the tree;
    // other is outside that tree and must never be affected.
    SceneObject& child = SceneObject::Create("child", &host->sceneObject());
    s.target = &child.AddComponent<Host>();
    s.sibling = &child.AddComponent<Host>();
    s.handle = s.target->StartSequence(FrameLoop(trace, "target", 100));
    SequenceHandle sibling = s.sibling->StartSequence(FrameLoop(trace, "sibling", 100));
    SequenceHandle kept = other->StartSequence(FrameLoop(trace, "kept", 100));
    c.stop(s);
    // Stopped at the request, not at the end of the frame.
    EXPECT_EQ(s.handle.IsRunning(), !c.targetStops);
    EXPECT_EQ(sibling.IsRunning(), !c.siblingStops);
    d().Step(3);
    // A FrameLoop writes one line at its start and one in each of the three frames, which makes 4.
    // One stopped before the first frame keeps just its starting line.
    EXPECT_EQ(Only("target.").size(), c.targetStops ? 1u : 4u);
    EXPECT_EQ(Only("sibling.").size(), c.siblingStops ? 1u : 4u);
    EXPECT_EQ(Only("kept.").size(), 4u);
    EXPECT_TRUE(kept.IsRunning());
}

// The two flags are targetStops and siblingStops. Acting on an object or its parent ends both
// sequences, acting on one component or its sequences ends that component's alone, and disabling
// the component ends none. The last lambda turns each name into a test name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    All, SequenceStops,
    ::testing::Values(
        StopCase{"DestroyItsObject", [](Stops& s) { SceneObject::Destroy(s.target->sceneObject()); }, true, true},
        StopCase{"DestroyItsParent", [](Stops& s) { SceneObject::Destroy(*s.target->sceneObject().parent()); }, true,
                 true},
        StopCase{"DestroyItsComponent", [](Stops& s) { SceneObject::Destroy(*s.target); }, true, false},
        StopCase{"DeactivateItsObject", [](Stops& s) { s.target->sceneObject().SetActive(false); }, true, true},
        StopCase{"DeactivateItsParent", [](Stops& s) { s.target->sceneObject().parent()->SetActive(false); }, true,
                 true},
        StopCase{"StopSequence", [](Stops& s) { s.target->StopSequence(s.handle); }, true, false},
        StopCase{"StopAllSequences", [](Stops& s) { s.target->StopAllSequences(); }, true, false},
        StopCase{"DisableItsComponentGoesOn", [](Stops& s) { s.target->SetEnabled(false); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, StopAllOfTheEngineStopsEveryOne) {
    host->StartSequence(FrameLoop(trace, "a", 100));
    other->StartSequence(FrameLoop(trace, "b", 100));
    d().engine().sequences().StopAll();
    // The count drops at the request itself, before another frame has run.
    EXPECT_EQ(0u, d().engine().sequences().Count());
    d().Step();
    EXPECT_EQ((Trace{"a.0", "b.0"}), trace);
}

TEST_F(SequenceTest, StoppedOnDeactivationNotResumedOnReactivation) {
    SequenceHandle h = host->StartSequence(FrameLoop(trace, "a", 100));
    other->StartSequence(FrameLoop(trace, "kept", 100));
    host->sceneObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->sceneObject().SetActive(true);
    d().Step(3);
    EXPECT_EQ((Trace{"a.0"}), Only("a."));
    EXPECT_EQ(4u, Only("kept.").size());
    // Deactivating a parent stops the sequences of the whole tree.
    auto& child = SceneObject::Create("child", &other->sceneObject()).AddComponent<Host>();
    SequenceHandle ch = child.StartSequence(FrameLoop(trace, "child", 100));
    other->sceneObject().SetActive(false);
    EXPECT_FALSE(ch.IsRunning());
    // An inactive object cannot start one.
    d().ClearLog();
    // The refused start gives a handle that tests false, and not even the first step runs, so
    // "late.0" is missing from the trace.
    EXPECT_FALSE(child.StartSequence(FrameLoop(trace, "late", 1)));
    EXPECT_TRUE(Only("late").empty());
    EXPECT_EQ(1u, d().LogLines().size());
}

TEST_F(SequenceTest, NestedSequenceIsAwaitedAndItsCallerGoesOnInTheSameFrame) {
    host->StartSequence(Outer(trace));
    EXPECT_EQ((Trace{"outer.0", "inner.0"}), trace);
    // One step ends the first Inner, resumes Outer and runs the second Inner up to its wait. That
    // wait counts from here, so it takes another 0.1 s.
    d().StepSeconds(0.1);
    EXPECT_EQ((Trace{"outer.0", "inner.0", "inner.1", "outer.1", "inner.0"}), trace);
    d().StepSeconds(0.1);
    EXPECT_EQ((Trace{"outer.0", "inner.0", "inner.1", "outer.1", "inner.0", "inner.1", "outer.2"}), trace);
}

TEST_F(SequenceTest, StoppingACallerStopsTheSequenceItAwaits) {
    SequenceHandle h = host->StartSequence(Outer(trace));
    host->StopSequence(h);
    EXPECT_FALSE(h.IsRunning());
    // Zero shows that the awaited Inner went too and was not left behind as a sequence without a
    // caller.
    EXPECT_EQ(0u, d().engine().sequences().Count());
    d().StepSeconds(0.5);
    EXPECT_EQ((Trace{"outer.0", "inner.0"}), trace);
}

TEST_F(SequenceTest, AwaitingAHandleOfAnotherSequence) {
    SequenceHandle worker = other->StartSequence(FrameLoop(trace, "w", 2));
    host->StartSequence(AwaitHandle(worker, trace));
    // The worker ends in the second frame, and the sequence awaiting its handle goes on in that
    // same frame, after "w.end".
    d().Step(2);
    EXPECT_EQ((Trace{"w.0", "w.1", "w.end", "after handle"}), trace);
    // A finished one is no wait at all.
    trace.clear();
    host->StartSequence(AwaitHandle(worker, trace));
    EXPECT_EQ((Trace{"after handle"}), trace);
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequenceWithALogLine) {
    d().ClearLog();
    SequenceHandle bad = host->StartSequence(Thrower(trace));
    host->StartSequence(FrameLoop(trace, "good", 3));
    // The exception comes in the first of these frames. The other sequence on the same host still
    // runs through to its end in the third.
    d().Step(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ((Trace{"good.0", "good.1", "good.2", "good.end"}), Only("good"));
    ASSERT_EQ(1u, d().LogLines().size());
    EXPECT_NE(std::string::npos, d().LogLines()[0].find("boom"));
    EXPECT_NE(std::string::npos, d().LogLines()[0].find("host"));
    // The host itself goes on: it can start more.
    EXPECT_TRUE(host->StartSequence(FrameLoop(trace, "more", 1)).IsRunning());
}

TEST_F(SequenceTest, ResumeOrderIsTheStartOrder) {
    // Some end early, new ones join: the survivors keep their order and
    // the newcomers come after them.
    host->StartSequence(FrameLoop(trace, "s0", 5));
    other->StartSequence(FrameLoop(trace, "s1", 1));
    host->StartSequence(FrameLoop(trace, "s2", 5));
    other->StartSequence(FrameLoop(trace, "s3", 2));
    // s1 ends in the first frame and s3 in the second. s0 and s2 have then written up to ".2", so
    // the next frame gives ".3" for them and ".1" for s4.
    d().Step(2);
    host->StartSequence(FrameLoop(trace, "s4", 5));
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"s0.3", "s2.3", "s4.1"}), trace);
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"s0.4", "s2.4", "s4.2"}), trace);
}

TEST_F(SequenceTest, SequenceStartedByASequenceWaitsForTheNextPass) {
    // Started from inside step 7: its NextFrame wait ends in the next frame,
    // not in the pass that started it.
    auto starter = [](Host* h, Trace& t) -> Sequence {
        // The lambda gets its host and trace as parameters, which live in the coroutine's frame;
        // captures would live in the lambda object and have to outlive the sequence with it.
        co_await NextFrame();
        h->StartSequence(FrameLoop(t, "late", 1));
    };
    host->StartSequence(starter(host, trace));
    d().Step();
    EXPECT_EQ((Trace{"late.0"}), trace);
    d().Step();
    EXPECT_EQ((Trace{"late.0", "late.end"}), trace);
}

TEST_F(SequenceTest, ALoopAwaitingVeryManyFinishedSequencesDoesNotGrowTheStack) {
    int count = 0;
    bool done = false;
    // All 200000 awaits finish inside this call, without a frame. If each finished sequence
    // resumed its caller in a nested call, the stack would run out.
    host->StartSequence(ManyImmediate(200000, count, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(200000, count);
    d().Step();
    EXPECT_EQ(0u, d().engine().sequences().Count());
}

TEST_F(SequenceTest, ManySequencesAndAwaitChainsFinishingInOneFrame) {
    int finished = 0;
    constexpr int kSequences = 20000;
    for (int i = 0; i < kSequences; ++i) host->StartSequence(WaitFrames(1, finished));
    // A chain of awaits that all end in the same pass once the deepest does.
    constexpr int kDepth = 1000;
    host->StartSequence(Level(kDepth, finished));
    EXPECT_EQ(0, finished);
    d().Step();
    // 20000 single waits plus the 1001 levels of the chain, depths 1000 down to 0, make 21001, all
    // ended by one frame.
    EXPECT_EQ(kSequences + kDepth + 1, finished);
    EXPECT_EQ(0u, d().engine().sequences().Count());
}

TEST_F(CoreTest, SequencesOfKeptObjectsSurviveASceneLoadOthersEnd) {
    SequenceHandle kept, lost;
    d().RegisterScene(0, "A", [&] {
        auto& k = SceneObject::Create("kept");
        SceneObject::KeepAlive(k);
        kept = k.AddComponent<Host>().StartSequence(FrameLoop(trace, "kept", 100));
        lost = SceneObject::Create("lost").AddComponent<Host>().StartSequence(FrameLoop(trace, "lost", 100));
    });
    d().RegisterScene(1, "B", [] {});
    d().LoadScene(0);
    // Started inside the builder: the first step ran at once, the next
    // frame wait ends in the frame after the load.
    EXPECT_EQ((Trace{"kept.0", "lost.0"}), trace);
    // This load runs a frame of its own, in which the kept sequence writes "kept.1"; the Step
    // below adds "kept.2". The lost one ends with its object and never writes a second line.
    d().LoadScene(1);
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_FALSE(lost.IsRunning());
    d().Step();
    EXPECT_EQ((Trace{"kept.0", "lost.0", "kept.1", "kept.2"}), trace);
}
