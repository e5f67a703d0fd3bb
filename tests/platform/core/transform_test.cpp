// Transform: Euler angles (roll, then pitch, then yaw; read back in
// [0, 360)), the axes of the left-handed space, parent and world poses.
#include "CoreFixture.h"

#include <random>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"

using namespace platform;
using core_test::CoreTest;

namespace {

constexpr float kEps = 1e-4f;

// Same rotation, whatever the sign of the quaternion.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float tol = 1e-5f) {
    const float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (1.0f - dot <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << dot << ")";
}

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tol = kEps) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

float AngleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

struct EulerCase {
    glm::vec3 in;        // (pitch x, yaw y, roll z) degrees
    glm::vec3 expected;  // read back
};

}  // namespace

TEST(Euler, ReadBackLiesInZeroTo360AndGivesTheSameRotation) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -10}, {330, 315, 350}},
        {{10, 370, 725}, {10, 10, 5}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{89.5f, 20, 30}, {89.5f, 20, 30}},
        {{89.9f, 20, 30}, {89.9f, 20, 30}},
        {{-89.9f, 200, 10}, {270.1f, 200, 10}},
        {{45, 0, 0}, {45, 0, 0}},
        {{-1e-4f, -1e-4f, -1e-4f}, {0, 0, 0}},  // a hair below 0 stays below 360
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const glm::quat q = Transform::FromEuler(c.in);
        const glm::vec3 e = Transform::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(AngleDiff(e[i], c.expected[i]), 2e-2f) << "axis " << i << " read " << e[i];
        }
        EXPECT_TRUE(SameRotation(q, Transform::FromEuler(e)));
    }
}

TEST(Euler, AnyRotationSurvivesTheRoundTrip) {
    std::mt19937 gen(7);
    const auto angle = [&gen] { return platform::UniformFloat(gen, -720.0f, 720.0f); };
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 in(angle(), angle(), angle());
        const glm::quat q = Transform::FromEuler(in);
        const glm::vec3 e = Transform::ToEuler(q);
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(e, glm::vec3(0))) && glm::all(glm::lessThan(e, glm::vec3(360))));
        ASSERT_TRUE(SameRotation(q, Transform::FromEuler(e))) << in.x << " " << in.y << " " << in.z;
    }
}

TEST(Euler, StraightUpAndDownFoldRollIntoYaw) {
    for (float pitch : {90.0f, -90.0f}) {
        const glm::quat q = Transform::FromEuler({pitch, 30, 20});
        const glm::vec3 e = Transform::ToEuler(q);
        EXPECT_LT(AngleDiff(e.x, pitch), 1e-2f);
        EXPECT_TRUE(SameRotation(q, Transform::FromEuler(e)));
    }
}

TEST(Euler, RollThenPitchThenYawInALeftHandedSpace) {
    const glm::vec3 fwd(0, 0, 1), up(0, 1, 0), right(1, 0, 0);
    // Positive pitch tilts the forward axis down; positive yaw turns it right.
    EXPECT_TRUE(Near(glm::vec3(0, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))),
                     Transform::FromEuler({30, 0, 0}) * fwd));
    EXPECT_TRUE(Near(right, Transform::FromEuler({0, 90, 0}) * fwd));
    EXPECT_TRUE(Near(glm::vec3(-1, 0, 0), Transform::FromEuler({0, 0, 90}) * up));
    // The order: roll about z first, then pitch about x, then yaw about y.
    const glm::vec3 e(20, 50, 70);
    const glm::quat composed = glm::angleAxis(glm::radians(e.y), up) * glm::angleAxis(glm::radians(e.x), right) *
                               glm::angleAxis(glm::radians(e.z), fwd);
    EXPECT_TRUE(SameRotation(composed, Transform::FromEuler(e)));
    // Pitch then yaw: the forward axis is tilted down, then turned right.
    const glm::vec3 f = Transform::FromEuler({30, 90, 0}) * fwd;
    EXPECT_TRUE(Near(glm::vec3(std::cos(glm::radians(30.0f)), -0.5f, 0), f));
}

TEST_F(CoreTest, TransformAxesAndParentSpace) {
    SceneObject *parent = nullptr, *child = nullptr;
    LoadWith([&] {
        parent = &SceneObject::Create("p");
        child = &SceneObject::Create("c", parent);
    });
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale(glm::vec3(2));
    c.SetLocalPosition({0, 0, 1});
    // Forward of the parent is +x; the child one local unit ahead, scaled by 2.
    EXPECT_TRUE(Near({1, 0, 0}, p.forward()));
    EXPECT_TRUE(Near({0, 1, 0}, p.up()));
    EXPECT_TRUE(Near({0, 0, -1}, p.right()));
    EXPECT_TRUE(Near({12, 0, 0}, c.position()));
    EXPECT_TRUE(Near({0, 90, 0}, c.eulerAngles()));
    EXPECT_TRUE(Near({0, 0, 0}, c.localEulerAngles()));
    // World <-> local round trips.
    const glm::vec3 w(3, 4, 5);
    EXPECT_TRUE(Near(w, c.TransformPoint(c.InverseTransformPoint(w))));
    EXPECT_TRUE(Near({0, 0, 0.5f}, p.InverseTransformPoint({11, 0, 0})));
    EXPECT_TRUE(Near({0, 0, 1}, p.InverseTransformDirection({1, 0, 0})));
    // Setting a world pose under a parent.
    c.SetPosition({10, 0, -4});
    EXPECT_TRUE(Near({10, 0, -4}, c.position()));
    EXPECT_TRUE(Near({2, 0, 0}, c.localPosition()));
    c.SetRotation(Transform::FromEuler({0, 0, 0}));
    EXPECT_TRUE(Near({0, 270, 0}, c.localEulerAngles()));
    // Re-parenting keeps the world pose by default, the local one on request.
    const glm::vec3 before = c.position();
    child->SetParent(nullptr);
    EXPECT_TRUE(Near(before, c.position()));
    EXPECT_TRUE(Near(glm::vec3(2), c.localScale()));  // the world scale stays too
    child->SetParent(parent, false);
    EXPECT_TRUE(Near({10, 0, -4}, c.localPosition()));
    // A cycle is refused.
    d().ClearLog();
    parent->SetParent(child);
    EXPECT_EQ(nullptr, parent->parent());
    EXPECT_EQ(1u, d().LogLines().size());
}

// The world matrix skips the products' terms that only add zeros: it must
// give the very values of the full 4x4 products, down chains as deep as a
// keeper's hand, with mirrored, flat and uneven scales and rotations that
// leave exact zeros in the matrix (the first chain), and with arbitrary
// poses (seeded, the same on every run).
TEST_F(CoreTest, WorldMatrixAndPointsAreThoseOfTheFullProducts) {
    struct Link {
        glm::vec3 pos, euler, scale;
    };
    constexpr std::size_t kDepth = 6;
    std::vector<std::vector<Link>> chains = {{
        {{0.0f, 0.0f, 11.0f}, {0, 180, 0}, {1, 1, 1}},
        {{0.3f, 0.9f, -0.02f}, {12.5f, 33, -7}, {1.2f, 1.2f, 1.2f}},
        {{-1.5f, 0.0f, 0.0f}, {0, 0, 90}, {-1, 1, 1}},
        {{0.125f, -2.0f, 3.0f}, {89.9f, 270, 45}, {0.5f, 2.0f, 0.0f}},
        {{1e-3f, 1e3f, -0.0f}, {300, 1, 359}, {3, 0.25f, -4}},
        {{0.2f, 0.2f, 0.2f}, {-45, -90, 170}, {1, 1, 1}},
    }};
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f), angle(0.0f, 360.0f), scale(-2.0f, 2.0f);
    for (int c = 0; c < 40; ++c) {
        std::vector<Link> chain;
        for (std::size_t i = 0; i < kDepth; ++i)
            chain.push_back({{pos(rng), pos(rng), pos(rng)}, {angle(rng), angle(rng), angle(rng)}, {scale(rng), scale(rng), scale(rng)}});
        chains.push_back(chain);
    }
    std::vector<SceneObject*> objects;
    LoadWith([&] {
        SceneObject* parent = nullptr;
        for (std::size_t i = 0; i < kDepth; ++i) {
            parent = &SceneObject::Create("link" + std::to_string(i), parent);
            objects.push_back(parent);
        }
    });
    const glm::vec3 points[] = {glm::vec3(0.0f), {0.37f, -1.25f, 2.5f}, {-100.0f, 0.0f, 1e-4f}, {7.1f, 3.3f, -9.9f}};
    int mismatches = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        glm::mat4 full(1.0f);
        for (std::size_t i = 0; i < kDepth; ++i) {
            Transform& t = objects[i]->transform();
            t.SetLocalPosition(chains[c][i].pos);
            t.SetLocalEulerAngles(chains[c][i].euler);
            t.SetLocalScale(chains[c][i].scale);
        }
        for (std::size_t i = 0; i < kDepth; ++i) {
            const Transform& t = objects[i]->transform();
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                                    glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
            const glm::mat4 parentFull = full;
            full = i == 0 ? local : full * local;
            const glm::mat4 m = t.localToWorldMatrix();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) mismatches += full[col][row] != m[col][row];
            for (const glm::vec3& p : points) mismatches += glm::vec3(full * glm::vec4(p, 1.0f)) != t.TransformPoint(p);
            const glm::vec3 position =
                i == 0 ? t.localPosition() : glm::vec3(parentFull * glm::vec4(t.localPosition(), 1.0f));
            mismatches += position != t.position();
            if (mismatches > 0) {
                ADD_FAILURE() << "chain " << c << ", link " << i << ": the world values differ from the full products'";
                return;
            }
        }
    }
}

namespace {

// The world matrix of t from its and its ancestors' local values, with no
// help from any matrix it kept.
glm::mat4 FromLocals(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? FromLocals(*t.parent()) * local : local;
}

::testing::AssertionResult NearMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            if (std::fabs(a[col][row] - b[col][row]) > kEps)
                return ::testing::AssertionFailure() << "[" << col << "][" << row << "] " << a[col][row] << " vs "
                                                     << b[col][row];
    return ::testing::AssertionSuccess();
}

}  // namespace

// The world matrix is kept between reads: every write above a transform,
// and every move in the hierarchy, must show in its next read.
TEST_F(CoreTest, AKeptWorldMatrixFollowsEveryChangeAboveIt) {
    struct Objects {
        SceneObject *root, *middle, *leaf, *other;
    };
    struct Change {
        const char* what;
        void (*apply)(const Objects&);
    };
    const Change changes[] = {
        {"the root's local position", [](const Objects& o) { o.root->transform().SetLocalPosition({1, 2, 3}); }},
        {"the root's rotation", [](const Objects& o) { o.root->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"the root's scale", [](const Objects& o) { o.root->transform().SetLocalScale({2, 1, 0.5f}); }},
        {"the middle's world position", [](const Objects& o) { o.middle->transform().SetPosition({-4, 0, 7}); }},
        {"the middle's world rotation",
         [](const Objects& o) { o.middle->transform().SetRotation(Transform::FromEuler({30, 0, 10})); }},
        {"the leaf's own rotation", [](const Objects& o) { o.leaf->transform().SetLocalRotation({0.f, 0.f, 1.f, 0.f}); }},
        {"the middle under another parent", [](const Objects& o) { o.middle->SetParent(o.other, false); }},
        {"the middle made a root", [](const Objects& o) { o.middle->SetParent(nullptr, false); }},
        {"the leaf moved under the root", [](const Objects& o) { o.leaf->SetParent(o.root, false); }},
        {"the other parent moved after the middle went under it",
         [](const Objects& o) {
             o.middle->SetParent(o.other, false);
             (void)o.leaf->transform().localToWorldMatrix();
             o.other->transform().SetLocalPosition({0, -9, 0});
         }},
    };
    Objects o{};  // one scene, built afresh for each change
    const auto build = [&] {
        o.root = &SceneObject::Create("root");
        o.middle = &SceneObject::Create("middle", o.root);
        o.leaf = &SceneObject::Create("leaf", o.middle);
        o.other = &SceneObject::Create("other");
    };
    for (const Change& change : changes) {
        LoadWith(build);
        o.root->transform().SetLocalPosition({5, 0, 0});
        o.middle->transform().SetLocalEulerAngles({0, 0, 45});
        o.leaf->transform().SetLocalPosition({0, 1, 0});
        o.other->transform().SetLocalPosition({0, 0, 20});
        o.other->transform().SetLocalScale(glm::vec3(3));
        (void)o.leaf->transform().localToWorldMatrix();  // kept from here
        change.apply(o);
        const Transform& leaf = o.leaf->transform();
        EXPECT_TRUE(NearMatrix(FromLocals(leaf), leaf.localToWorldMatrix())) << change.what;
        EXPECT_TRUE(Near(glm::vec3(FromLocals(leaf)[3]), leaf.position())) << change.what;
    }
    // A copy of a tree is placed by its own root, not by the original's.
    LoadWith(build);
    o.leaf->transform().SetLocalPosition({0, 1, 0});
    const glm::vec3 original = o.leaf->transform().position();
    SceneObject& copy = SceneObject::Instantiate(*o.root);
    copy.transform().SetLocalPosition({0, 0, 8});
    ASSERT_EQ(copy.children().size(), 1u);
    ASSERT_EQ(copy.children()[0]->children().size(), 1u);
    const Transform& copiedLeaf = copy.children()[0]->children()[0]->transform();
    EXPECT_TRUE(Near(original + glm::vec3(0, 0, 8), copiedLeaf.position()));
    EXPECT_TRUE(Near(original, o.leaf->transform().position()));
}
