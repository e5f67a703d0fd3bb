// Copies of templates (and of live objects): a deep copy whose internal
// references point into the copy while outside ones keep their targets.
#include "CoreFixture.h"

#include <glm/gtc/quaternion.hpp>

using namespace platform;
using core_test::CoreTest;

namespace {

struct Part : Component {
    int value = 0;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

struct Linker : Component {
    int number = 0;
    std::string text;
    Ref<SceneObject> self;
    Ref<SceneObject> child;
    Ref<Transform> childTransform;
    Ref<Part> part;        // on the child
    Ref<Linker> me;        // this very component
    Ref<SceneObject> outside;
    std::vector<Ref<SceneObject>> list;
    glm::vec3 awakePosition{0.0f};
    int awakeCalls = 0;
    void Awake() override {
        ++awakeCalls;
        awakePosition = transform().position();
    }
};

struct Unique : Component {
    Unique() = default;
    Unique(const Unique&) = delete;
};

}  // namespace

TEST_F(CoreTest, TemplateCopyRepointsInternalReferences) {
    SceneObject *tpl = nullptr, *world = nullptr;
    LoadWith([&] {
        world = &SceneObject::Create("world");
        tpl = &SceneObject::CreateTemplate("coconut");
        tpl->SetTag("Coco");
        tpl->transform().SetLocalScale(glm::vec3(2.0f));
        auto& child = SceneObject::Create("shell", tpl);
        child.transform().SetLocalPosition({0, 1, 0});
        auto& part = child.AddComponent<Part>();
        part.value = 42;
        auto& l = tpl->AddComponent<Linker>();
        l.number = 7;
        l.text = "seven";
        l.self = *tpl;
        l.child = child;
        l.childTransform = child.transform();
        l.part = part;
        l.me = l;
        l.outside = *world;
        l.list = {Ref<SceneObject>(child), Ref<SceneObject>(*world)};
    });
    // A template is kept out of the world: never awake, not found, no steps.
    Part::awakes = 0;
    ASSERT_TRUE(tpl->isTemplate());
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(0, tpl->GetComponent<Linker>()->awakeCalls);
    EXPECT_TRUE(tpl->FindChild("shell")->isTemplate());

    SceneObject& copy = SceneObject::Instantiate(*tpl, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ("coconut", copy.name());
    EXPECT_EQ("Coco", copy.tag());
    EXPECT_EQ(glm::vec3(2.0f), copy.transform().localScale());
    SceneObject* shell = copy.FindChild("shell");
    ASSERT_NE(nullptr, shell);
    EXPECT_NE(tpl->FindChild("shell"), shell);
    EXPECT_FALSE(shell->isTemplate());
    EXPECT_EQ(glm::vec3(5, 2, 0), shell->transform().position());

    auto* l = copy.GetComponent<Linker>();
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(7, l->number);
    EXPECT_EQ("seven", l->text);
    // Woken at once, after the whole copy exists and is in place.
    EXPECT_EQ(1, l->awakeCalls);
    EXPECT_EQ(glm::vec3(5, 0, 0), l->awakePosition);
    EXPECT_EQ(1, Part::awakes);
    EXPECT_EQ(&copy, l->self.Get());
    EXPECT_EQ(shell, l->child.Get());
    EXPECT_EQ(&shell->transform(), l->childTransform.Get());
    EXPECT_EQ(shell->GetComponent<Part>(), l->part.Get());
    EXPECT_EQ(42, l->part->value);
    EXPECT_EQ(l, l->me.Get());
    EXPECT_EQ(world, l->outside.Get());
    ASSERT_EQ(2u, l->list.size());
    EXPECT_EQ(shell, l->list[0].Get());
    EXPECT_EQ(world, l->list[1].Get());
    // The template is untouched.
    auto* tl = tpl->GetComponent<Linker>();
    EXPECT_EQ(tpl, tl->self.Get());
    EXPECT_EQ(tl, tl->me.Get());

    // The copy lives on its own: destroying it leaves the template, and the
    // copy's handles read none afterwards.
    Ref<Part> copiedPart = l->part;
    SceneObject::Destroy(copy);
    d().Step();
    EXPECT_FALSE(copiedPart);
    EXPECT_TRUE(tl->part);
    SceneObject& again = SceneObject::Instantiate(*tpl);
    EXPECT_EQ(42, again.GetComponent<Linker>()->part->value);
}

TEST_F(CoreTest, CopyOfALiveObjectUnderAParent) {
    SceneObject *src = nullptr, *holder = nullptr;
    LoadWith([&] {
        holder = &SceneObject::Create("holder");
        holder->transform().SetPosition({0, 0, 10});
        src = &SceneObject::Create("src");
        src->transform().SetLocalPosition({1, 0, 0});
        auto& l = src->AddComponent<Linker>();
        l.self = *src;
        src->AddComponent<Unique>();  // cannot be copied: skipped with a log line
    });
    d().ClearLog();
    SceneObject& copy = SceneObject::Instantiate(*src, holder);
    EXPECT_EQ(holder, copy.parent());
    EXPECT_EQ(glm::vec3(1, 0, 10), copy.transform().position());  // local pose kept
    EXPECT_EQ(&copy, copy.GetComponent<Linker>()->self.Get());
    EXPECT_EQ(nullptr, copy.GetComponent<Unique>());
    EXPECT_EQ(1u, d().LogLines().size());
}

TEST_F(CoreTest, InactiveTemplateChildStaysInactiveInTheCopy) {
    SceneObject* tpl = nullptr;
    LoadWith([&] {
        tpl = &SceneObject::CreateTemplate("t");
        auto& c = SceneObject::Create("hidden", tpl);
        c.AddComponent<Part>();
        c.SetActive(false);
    });
    Part::awakes = 0;
    SceneObject& copy = SceneObject::Instantiate(*tpl);
    SceneObject* hidden = copy.FindChild("hidden");
    ASSERT_NE(nullptr, hidden);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(0, Part::awakes);
    hidden->SetActive(true);
    EXPECT_EQ(1, Part::awakes);
}

// A copy placed inside the tree it copies (under the original itself, or
// under one of its children) holds the original tree once, not itself.
TEST_F(CoreTest, CopyPlacedInsideItsOwnOriginalCopiesTheTreeOnce) {
    SceneObject* roots[2] = {};
    LoadWith([&] {
        for (SceneObject*& o : roots) {
            o = &SceneObject::Create("box");
            SceneObject::Create("grandkid", &SceneObject::Create("kid", o));
        }
    });
    for (const bool underChild : {false, true}) {
        SCOPED_TRACE(underChild ? "under a child" : "under the original");
        SceneObject* o = roots[underChild ? 1 : 0];
        SceneObject* parent = underChild ? o->children()[0] : o;
        SceneObject& copy = SceneObject::Instantiate(*o, parent);
        EXPECT_EQ(parent, copy.parent());
        EXPECT_EQ(2u, parent->children().size());
        ASSERT_EQ(1u, copy.children().size());
        EXPECT_EQ("kid", copy.children()[0]->name());
        ASSERT_EQ(1u, copy.children()[0]->children().size());
        EXPECT_TRUE(copy.children()[0]->children()[0]->children().empty());
    }
}

namespace {
struct Ticking : Component {
    static inline int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

// A copy made under an object already on its way out goes with it, its
// components included: none of them is stepped once the object is freed.
TEST_F(CoreTest, CopyUnderADestroyedParentGoesWithIt) {
    SceneObject *tpl = nullptr, *dying = nullptr;
    LoadWith([&] {
        tpl = &SceneObject::CreateTemplate("spark");
        tpl->AddComponent<Ticking>();
        SceneObject::Create("spark child", tpl).AddComponent<Ticking>();
        dying = &SceneObject::Create("dying");
    });
    d().Step(1);
    Ticking::updates = 0;
    SceneObject::Destroy(*dying);
    SceneObject& copy = SceneObject::Instantiate(*tpl, dying);
    EXPECT_TRUE(copy.destroyRequested());
    Ref<SceneObject> handle = copy;
    d().Step(3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(0, Ticking::updates);
}
