// The order of the component steps within a frame and across scene loads,
// destroy and deactivation, handles and keep-alive objects.
#include "CoreFixture.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"

using namespace platform;
using core_test::CoreTest;
using core_test::Recorder;
using core_test::Trace;

namespace {

// Marks where the sequences of a frame resume relative to the steps.
struct SequenceProbe : Recorder {
    void Start() override {
        StartSequence(EveryFrame());
        StartSequence(EveryEndOfFrame());
    }
    void Update() override {}
    void LateUpdate() override {}
    void OnGUI() override {}
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Add("next");
        }
    }
    Sequence EveryEndOfFrame() {
        for (;;) {
            co_await EndOfFrame();
            Add("eof");
        }
    }
};

// Runs a callback in its Update (once unless repeat), then records.
struct Actor : Recorder {
    std::function<void(Actor&)> onUpdate;
    bool repeat = false;
    void Update() override {
        Recorder::Update();
        if (onUpdate) {
            auto fn = onUpdate;
            if (!repeat) onUpdate = nullptr;
            fn(*this);
        }
    }
};

struct Counted : Component {
    static inline int awakes = 0;
    static inline int destroys = 0;
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
};

// A single instance across loads: a later copy destroys itself.
struct Single : Component {
    static inline Ref<Single> instance;
    static inline int created = 0;
    int serial = 0;
    void Awake() override {
        serial = ++created;
        if (instance) {
            SceneObject::Destroy(sceneObject());
            return;
        }
        instance = this;
        SceneObject::KeepAlive(sceneObject());
    }
};

}  // namespace

TEST_F(CoreTest, StepsWithinAFrameRunInCreationThenComponentOrder) {
    LoadWith([&] {
        auto& a = SceneObject::Create("a");
        AddRecorder(a, "a1");
        AddRecorder(a, "a2");
        AddRecorder(SceneObject::Create("b"), "b1");
        auto& p = SceneObject::Create("probe");
        p.AddComponent<SequenceProbe>().trace = &trace;
    });
    EXPECT_EQ((Trace{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake", "b1.OnEnable",
                     "probe.Awake", "probe.OnEnable", "a1.Start", "a2.Start", "b1.Start", "a1.Update",
                     "a2.Update", "b1.Update", "a1.LateUpdate", "a2.LateUpdate", "b1.LateUpdate", "a1.OnGUI",
                     "a2.OnGUI", "b1.OnGUI", "probe.eof"}),
              trace);
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"a1.Update", "a2.Update", "b1.Update", "probe.next", "a1.LateUpdate", "a2.LateUpdate",
                     "b1.LateUpdate", "a1.OnGUI", "a2.OnGUI", "b1.OnGUI", "probe.eof"}),
              trace);
}

TEST_F(CoreTest, SceneLoadIsAppliedAtTheNextFrameAndBuildsFreshComponents) {
    Ref<SceneObject> oldObject;
    Ref<Recorder> oldComponent;
    Ref<SceneObject> kept;
    d().RegisterScene(0, "A", [&] {
        auto& a = SceneObject::Create("a");
        auto& act = a.AddComponent<Actor>();
        act.trace = &trace;
        oldObject = a;
        oldComponent = act;
        auto& k = SceneObject::Create("k");
        AddRecorder(k);
        SceneObject::Create("kchild", &k);
        SceneObject::KeepAlive(k);
        kept = k;
    });
    d().RegisterScene(1, "B", [&] {
        AddRecorder(SceneObject::Create("b"));
        SceneObject::Create("b").AddComponent<Counted>();
    });
    d().LoadScene(0);
    EXPECT_EQ(0, SceneManager::GetActiveScene().index);
    static_cast<Actor*>(oldComponent.Get())->onUpdate = [](Actor&) { SceneManager::LoadScene("B"); };
    trace.clear();

    // The request is made in a.Update: the rest of this frame still runs on scene A.
    d().Step();
    EXPECT_EQ((Trace{"a.Update", "k.Update", "a.LateUpdate", "k.LateUpdate", "a.OnGUI", "k.OnGUI"}), trace);
    EXPECT_TRUE(d().engine().sceneLoadPending());
    EXPECT_EQ("A", SceneManager::GetActiveScene().name);
    trace.clear();

    d().Step();
    EXPECT_EQ((Trace{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable", "b.Start", "k.Update", "b.Update",
                     "k.LateUpdate", "b.LateUpdate", "k.OnGUI", "b.OnGUI"}),
              trace);
    EXPECT_EQ("B", SceneManager::GetActiveScene().name);
    EXPECT_EQ(1, SceneManager::GetActiveScene().index);
    // Handles into the unloaded scene read none; the kept tree lives on.
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldComponent);
    ASSERT_TRUE(kept);
    EXPECT_NE(nullptr, kept->FindChild("kchild"));
    EXPECT_EQ(nullptr, SceneObject::Find("a"));

    // Every load builds fresh components, the kept ones are not rebuilt.
    Counted::awakes = Counted::destroys = 0;
    trace.clear();
    d().LoadScene(1);
    EXPECT_EQ(1, Counted::awakes);
    EXPECT_EQ(1, Counted::destroys);
    EXPECT_EQ((Trace{"b.OnDisable", "b.OnDestroy", "b.Awake", "b.OnEnable", "b.Start", "k.Update", "b.Update",
                     "k.LateUpdate", "b.LateUpdate", "k.OnGUI", "b.OnGUI"}),
              trace);
    EXPECT_TRUE(kept);
}

TEST_F(CoreTest, UnknownScenesAreRefusedWithALogLine) {
    d().ClearLog();
    EXPECT_FALSE(d().engine().LoadScene(7));
    EXPECT_FALSE(d().engine().LoadScene("Nowhere"));
    EXPECT_FALSE(d().engine().sceneLoadPending());
    EXPECT_EQ(d().LogLines(), (std::vector<std::string>{"scene 7 is not registered", "scene 'Nowhere' is not registered"}));
}

TEST_F(CoreTest, DestroyedObjectGetsNoFurtherSteps) {
    Ref<SceneObject> doomed, child;
    Ref<Recorder> doomedComponent;
    LoadWith([&] {
        auto& x = SceneObject::Create("x");
        auto& act = x.AddComponent<Actor>();
        act.trace = &trace;
        act.label = "x1";
        act.onUpdate = [](Actor& self) { SceneObject::Destroy(self.sceneObject()); };
        doomedComponent = AddRecorder(x, "x2");
        auto& c = SceneObject::Create("xc", &x);
        AddRecorder(c);
        AddRecorder(SceneObject::Create("y"));
        doomed = x;
        child = c;
    });
    // Destroyed in its first Update: OnDisable at once, OnDestroy at the end
    // of the frame, nothing in between; the other objects go on.
    EXPECT_EQ((Trace{"x1.Update", "x1.OnDisable", "x2.OnDisable", "xc.OnDisable", "y.Update", "y.LateUpdate",
                     "y.OnGUI", "xc.OnDestroy", "x1.OnDestroy", "x2.OnDestroy"}),
              Trace(trace.begin() + 12, trace.end()));
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(child);
    EXPECT_FALSE(doomedComponent);
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"y.Update", "y.LateUpdate", "y.OnGUI"}), trace);
}

TEST_F(CoreTest, DestroyedComponentLeavesItsObjectRunning) {
    Ref<Recorder> gone;
    SceneObject* o = nullptr;
    LoadWith([&] {
        o = &SceneObject::Create("o");
        gone = AddRecorder(*o, "gone");
        AddRecorder(*o, "stays");
    });
    trace.clear();
    SceneObject::Destroy(*gone);
    EXPECT_EQ((Trace{"gone.OnDisable"}), trace);
    EXPECT_NE(gone.Get(), o->GetComponent<Recorder>());
    d().Step();
    EXPECT_EQ((Trace{"gone.OnDisable", "stays.Update", "stays.LateUpdate", "stays.OnGUI", "gone.OnDestroy"}), trace);
    EXPECT_FALSE(gone);
    EXPECT_EQ(1u, o->GetComponents<Recorder>().size());
    // The transform is not removable.
    d().ClearLog();
    SceneObject::Destroy(o->transform());
    d().Step();
    EXPECT_EQ(&o->transform(), o->components()[0].get());
    EXPECT_EQ(1u, d().LogLines().size());
}

TEST_F(CoreTest, DeactivationAndReactivation) {
    SceneObject *parent = nullptr, *child = nullptr, *sleeper = nullptr;
    LoadWith([&] {
        parent = &SceneObject::Create("p");
        AddRecorder(*parent);
        child = &SceneObject::Create("c", parent);
        AddRecorder(*child);
        sleeper = &SceneObject::Create("s");
        AddRecorder(*sleeper);
        sleeper->SetActive(false);  // built inactive: no step until activated
    });
    EXPECT_TRUE(Only("s.").empty());
    trace.clear();

    parent->SetActive(false);
    EXPECT_EQ((Trace{"p.OnDisable", "c.OnDisable"}), trace);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    d().Step();
    EXPECT_EQ(2u, trace.size());  // no step while inactive

    trace.clear();
    parent->SetActive(true);
    sleeper->SetActive(true);
    EXPECT_EQ((Trace{"p.OnEnable", "c.OnEnable", "s.Awake", "s.OnEnable"}), trace);
    d().Step();
    // Start runs once ever: only the newly woken object gets it.
    EXPECT_EQ((Trace{"s.Start"}), Only("s.Start"));
    EXPECT_TRUE(Only("p.Start").empty());
    EXPECT_EQ((Trace{"p.Update"}), Only("p.Update"));
}

TEST_F(CoreTest, DisabledComponentSkipsStepsAndStartWaitsForEnable) {
    Recorder* r = nullptr;
    LoadWith([&] {
        r = &AddRecorder(SceneObject::Create("r"));
        r->SetEnabled(false);
    });
    // Awake runs on an active object even when disabled; OnEnable and Start do not.
    EXPECT_EQ((Trace{"r.Awake"}), trace);
    d().Step();
    EXPECT_EQ(1u, trace.size());
    r->SetEnabled(true);
    EXPECT_EQ("r.OnEnable", trace.back());
    d().Step();
    EXPECT_EQ((Trace{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.OnGUI"}), trace);
}

TEST_F(CoreTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    SceneObject* o = nullptr;
    LoadWith([&] { o = &SceneObject::Create("o"); });
    AddRecorder(*o, "late");
    EXPECT_EQ((Trace{"late.Awake", "late.OnEnable"}), trace);
    d().Step();
    EXPECT_EQ((Trace{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate", "late.OnGUI"}),
              trace);
}

TEST_F(CoreTest, KeepAliveSingleInstanceAcrossReloads) {
    Single::instance = nullptr;
    Single::created = 0;
    d().RegisterScene(0, "S", [&] {
        auto& holder = SceneObject::Create("holder");
        auto& o = SceneObject::Create("single", &holder);  // a child is made a root when kept
        o.AddComponent<Single>();
        AddRecorder(o);
    });
    d().LoadScene(0);
    ASSERT_TRUE(Single::instance);
    EXPECT_EQ(nullptr, Single::instance->sceneObject().parent());
    EXPECT_TRUE(Single::instance->sceneObject().keepAlive());
    d().LoadScene(0);
    d().LoadScene(0);
    ASSERT_TRUE(Single::instance);
    EXPECT_EQ(1, Single::instance->serial);
    EXPECT_EQ(3, Single::created);
    int singles = 0;
    for (const auto& o : d().engine().objects())
        if (o->name() == "single") ++singles;
    EXPECT_EQ(1, singles);
    // The kept object was woken and started once; a later copy is destroyed
    // in its first Awake, so its other components get no step at all.
    EXPECT_EQ(1u, Only("single.Start").size());
    EXPECT_EQ(1u, Only("single.Awake").size());
}

TEST_F(CoreTest, FindSkipsInactiveAndDestroyedObjects) {
    SceneObject *a = nullptr, *b = nullptr;
    LoadWith([&] {
        a = &SceneObject::Create("dup");
        a->SetTag("Player");
        b = &SceneObject::Create("dup");
        b->SetTag("Player");
        SceneObject::CreateTemplate("tpl");
    });
    EXPECT_EQ(a, SceneObject::Find("dup"));
    EXPECT_EQ(a, SceneObject::FindWithTag("Player"));
    a->SetActive(false);
    EXPECT_EQ(b, SceneObject::Find("dup"));
    SceneObject::Destroy(*b);
    EXPECT_EQ(nullptr, SceneObject::Find("dup"));
    EXPECT_EQ(nullptr, SceneObject::FindWithTag("Player"));
    EXPECT_EQ(nullptr, SceneObject::Find("tpl"));
}

TEST_F(CoreTest, ApplicationPauseReachesEveryAwakeComponent) {
    LoadWith([&] {
        AddRecorder(SceneObject::Create("on"));
        AddRecorder(SceneObject::Create("off")).SetEnabled(false);
    });
    trace.clear();
    Application::ReportPause(true);
    Application::ReportPause(true);  // reported once per change
    Application::ReportPause(false);
    EXPECT_EQ((Trace{"on.Pause", "off.Pause", "on.Resume", "off.Resume"}), trace);
}

// A pause handler that deactivates its own object: the components after it
// on that object are not called (the object is no longer active), as with
// every other hook; other objects still are.
struct HidesOnPause : Component {
    void OnApplicationPause(bool paused) override {
        if (paused) sceneObject().SetActive(false);
    }
};

TEST_F(CoreTest, PauseHandlerThatDeactivatesItsObjectStopsTheWalkThere) {
    LoadWith([&] {
        SceneObject& o = SceneObject::Create("hides");
        o.AddComponent<HidesOnPause>();
        AddRecorder(o);
        AddRecorder(SceneObject::Create("other"));
    });
    trace.clear();
    Application::ReportPause(true);
    EXPECT_EQ((Trace{"hides.OnDisable", "other.Pause"}), trace);
}

TEST_F(CoreTest, ShutdownRunsTheLastSteps) {
    LoadWith([&] { AddRecorder(SceneObject::Create("o")); });
    trace.clear();
    driver.reset();
    EXPECT_EQ((Trace{"o.OnDisable", "o.OnDestroy"}), trace);
}

namespace {
struct OnlyLate : Component {
    Trace* t = nullptr;
    void LateUpdate() override { t->push_back(name() + ".late"); }
};
struct UpdatesViaBase : Recorder {};  // its steps come from Recorder
class PrivateUpdate : public Component {
public:
    Trace* t = nullptr;

private:
    void Update() override { t->push_back(name() + ".private"); }
};
}  // namespace

TEST_F(CoreTest, EachStepReachesTheComponentsThatHaveIt) {
    SceneObject *first = nullptr, *tpl = nullptr;
    LoadWith([&] {
        first = &SceneObject::Create("first");
        first->AddComponent<OnlyLate>().t = &trace;
        auto& v = SceneObject::Create("via").AddComponent<UpdatesViaBase>();
        v.trace = &trace;
        SceneObject::Create("priv").AddComponent<PrivateUpdate>().t = &trace;
        tpl = &SceneObject::CreateTemplate("tpl");
        tpl->AddComponent<OnlyLate>().t = &trace;
    });
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"via.Update", "priv.private", "first.late", "via.LateUpdate", "via.OnGUI"}), trace);

    // Added at run time to the oldest object, and a copy of the template:
    // both step from the next frame on, in creation then attach order.
    AddRecorder(*first, "added");
    SceneObject::Instantiate(*tpl).SetName("copy");
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"added.Start", "added.Update", "via.Update", "priv.private", "first.late", "added.LateUpdate",
                     "via.LateUpdate", "copy.late", "added.OnGUI", "via.OnGUI"}),
              trace);
}

TEST_F(CoreTest, ComponentsAddedDuringAStepJoinTheNextFrame) {
    SceneObject* old = nullptr;
    LoadWith([&] {
        old = &SceneObject::Create("old");
        auto& act = SceneObject::Create("adder").AddComponent<Actor>();
        act.trace = &trace;
        act.onUpdate = [&](Actor&) {
            old->AddComponent<Recorder>(&trace, "lateComer");
            SceneObject::Create("fresh").AddComponent<Recorder>(&trace, "fresh");
        };
    });
    // In the frame they were added: woken at once, nothing else yet.
    EXPECT_EQ((Trace{"lateComer.Awake", "lateComer.OnEnable", "fresh.Awake", "fresh.OnEnable", "adder.LateUpdate",
                     "adder.OnGUI"}),
              Trace(trace.begin() + 4, trace.end()));
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"lateComer.Start", "fresh.Start", "lateComer.Update", "adder.Update", "fresh.Update",
                     "lateComer.LateUpdate", "adder.LateUpdate", "fresh.LateUpdate", "lateComer.OnGUI", "adder.OnGUI",
                     "fresh.OnGUI"}),
              trace);
}

TEST_F(CoreTest, MovingUnderAnInactiveParentDeactivatesAndBack) {
    SceneObject *hidden = nullptr, *shown = nullptr, *mover = nullptr;
    LoadWith([&] {
        hidden = &SceneObject::Create("hidden");
        hidden->SetActive(false);
        shown = &SceneObject::Create("shown");
        mover = &SceneObject::Create("mover", shown);
        AddRecorder(*mover);
        AddRecorder(SceneObject::Create("moverChild", mover));
    });
    SequenceHandle h = mover->GetComponent<Recorder>()->StartSequence([]() -> Sequence {
        for (;;) co_await NextFrame();
    }());
    trace.clear();
    mover->SetParent(hidden);
    EXPECT_EQ((Trace{"mover.OnDisable", "moverChild.OnDisable"}), trace);
    EXPECT_FALSE(h.IsRunning());
    d().Step();
    EXPECT_EQ(2u, trace.size());
    mover->SetParent(shown);
    EXPECT_EQ((Trace{"mover.OnDisable", "moverChild.OnDisable", "mover.OnEnable", "moverChild.OnEnable"}), trace);
    trace.clear();
    d().Step();
    EXPECT_EQ((Trace{"mover.Update", "moverChild.Update", "mover.LateUpdate", "moverChild.LateUpdate", "mover.OnGUI",
                     "moverChild.OnGUI"}),
              trace);
}

namespace {
// Its last steps add to the object that is going away.
struct LastWords : Component {
    static inline Ref<SceneObject> child;
    void OnDisable() override {
        sceneObject().AddComponent<Recorder>();
        child = SceneObject::Create("orphan?", &sceneObject());
    }
};
}  // namespace

TEST_F(CoreTest, WhatIsAddedToADestroyedObjectGoesWithIt) {
    SceneObject* o = nullptr;
    LoadWith([&] {
        o = &SceneObject::Create("dying");
        o->AddComponent<LastWords>();
    });
    Ref<SceneObject> dying = *o;
    SceneObject::Destroy(*o);
    ASSERT_TRUE(LastWords::child);
    EXPECT_TRUE(LastWords::child->destroyRequested());
    EXPECT_EQ(nullptr, o->GetComponent<Recorder>());
    d().Step(2);
    EXPECT_FALSE(dying);
    EXPECT_FALSE(LastWords::child);
    EXPECT_EQ(nullptr, SceneObject::Find("orphan?"));
}

namespace {
// Its last steps add components and children to the dying object while the
// engine walks that object's lists: the walk must survive the lists growing.
struct CrowdingLastWords : Component {
    static inline int added = 0;
    void OnDisable() override { Crowd(); }
    void OnDestroy() override { Crowd(); }
    void Crowd() {
        for (int i = 0; i < 8; ++i) sceneObject().AddComponent<Recorder>();
        for (int i = 0; i < 8; ++i) SceneObject::Create("late child", &sceneObject());
        added += 16;
    }
};
}  // namespace

TEST_F(CoreTest, LastStepsThatGrowTheDyingObjectsListsAreSafe) {
    CrowdingLastWords::added = 0;
    SceneObject* o = nullptr;
    LoadWith([&] {
        o = &SceneObject::Create("dying");
        o->AddComponent<CrowdingLastWords>();
        AddRecorder(*o, "after");  // visited after the lists have grown
        SceneObject::Create("child", o);
        AddRecorder(SceneObject::Create("child2", o), "child2");
    });
    Ref<SceneObject> dying = *o;
    trace.clear();
    SceneObject::Destroy(*o);
    d().Step(2);
    EXPECT_EQ(32, CrowdingLastWords::added);
    EXPECT_FALSE(dying);
    EXPECT_EQ(nullptr, SceneObject::Find("late child"));
    EXPECT_EQ((Trace{"after.OnDisable", "child2.OnDisable", "child2.OnDestroy", "after.OnDestroy"}), trace);
}

namespace {
// Leaves its dying parent for a live object in one of its last steps.
struct Runaway : Recorder {
    using Recorder::Recorder;
    static inline Ref<SceneObject> refuge;
    bool inDisable = true;
    void OnDisable() override {
        Recorder::OnDisable();
        if (inDisable) sceneObject().SetParent(refuge.Get());
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (!inDisable) sceneObject().SetParent(refuge.Get());
    }
};
}  // namespace

// A child that moves out from under its dying parent in OnDisable or
// OnDestroy still goes (it was destroyed with it), its siblings still get
// their last steps, and the object it moved under keeps no freed child.
TEST_F(CoreTest, ChildLeavingItsDyingParentGoesAndSparesNoSibling) {
    SceneObject *a = nullptr, *b = nullptr, *refuge = nullptr;
    LoadWith([&] {
        refuge = &SceneObject::Create("refuge");
        for (SceneObject** p : {&a, &b}) {
            *p = &SceneObject::Create("parent");
            const std::string tag = p == &a ? "a." : "b.";
            auto& runaway = SceneObject::Create(tag + "runaway", *p).AddComponent<Runaway>(&trace);
            runaway.inDisable = p == &a;
            AddRecorder(SceneObject::Create(tag + "sibling", *p));
        }
    });
    Runaway::refuge = *refuge;
    for (SceneObject* parent : {a, b}) {
        SCOPED_TRACE(parent == a ? "in OnDisable" : "in OnDestroy");
        const std::string tag = parent == a ? "a." : "b.";
        trace.clear();
        SceneObject::Destroy(*parent);
        d().Step(2);
        EXPECT_EQ((Trace{tag + "runaway.OnDisable", tag + "sibling.OnDisable", tag + "runaway.OnDestroy",
                         tag + "sibling.OnDestroy"}),
                  Only(tag));
        EXPECT_TRUE(refuge->children().empty());
        EXPECT_EQ(nullptr, SceneObject::Find(tag + "runaway"));
    }
}
