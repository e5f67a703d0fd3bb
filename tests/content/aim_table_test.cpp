// Where the ball crosses the goal line for where the player aims, with the
// kick's scatter taken out: a release of the pointer, or the crosshair, over
// points of the mouth, its frame and just outside it. The ball must cross
// within about its radius of the aimed point (the release ray's crossing,
// or the point under the drawn crosshair), and the call (goal or miss) must
// agree with where it crossed. Prints the measured table.
#include "match_fixture.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiModule.h"

using namespace testing_support;
namespace t = content::tuning;

namespace {

enum class Call { Goal, Miss, Either };

struct Aim {
    const char* name;
    float x, y;  // on the goal plane
    Call call;
};

// Inside the frame by a little more than a ball's radius, outside its outer
// faces by as much (over the bar by a little more: a rising ball is lower
// where it passes the bar's front); in between (a ball on the post or the
// bar) either call is fair.
constexpr float kIn = t::kGoalHalfWidth - 0.35f;
constexpr float kOut = t::kGoalHalfWidth + t::kPostThickness + 0.35f;
constexpr float kTopIn = t::kGoalHeight - 0.35f;
constexpr float kTopOut = t::kGoalHeight + t::kPostThickness + 0.45f;
const Aim kAims[] = {
    {"centre", 0, 1.2f, Call::Goal},
    {"top left inside", kIn, kTopIn, Call::Goal},
    {"top right inside", -kIn, kTopIn, Call::Goal},
    {"low left inside", kIn, 0.3f, Call::Goal},
    {"low right inside", -kIn, 0.3f, Call::Goal},
    {"mid left edge", kIn, 1.2f, Call::Goal},
    {"mid right edge", -kIn, 1.2f, Call::Goal},
    {"under the bar", 0, kTopIn, Call::Goal},
    {"low centre", 0, 0.3f, Call::Goal},
    {"outside left post", kOut, 1.2f, Call::Miss},
    {"outside right post", -kOut, 1.2f, Call::Miss},
    {"outside left low", kOut, 0.3f, Call::Miss},
    {"outside right low", -kOut, 0.3f, Call::Miss},
    {"over the bar", 0, kTopOut, Call::Miss},
    {"over top left", kIn, kTopOut, Call::Miss},
    {"over top right", -kIn, kTopOut, Call::Miss},
    {"on the left post", t::kGoalHalfWidth + t::kPostThickness / 2, 1.2f, Call::Either},
    {"on the bar", 1.5f, t::kGoalHeight + t::kPostThickness / 2, Call::Either},
};

class AimTable : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        platform::Random::SetPinnedToMiddle(true);
        Play(zalvora::ModoDeJogo::POR_TEMPO);
        Keeper().sceneObject().SetActive(false);
    }
    void TearDown() override {
        platform::Random::SetPinnedToMiddle(false);
        MatchFixture::TearDown();
    }

    // Where the ball went over the line in this frame, if it did: carried
    // on from the last frame's position and velocity, so that a bounce on
    // the net just behind the line later in the frame does not count.
    static std::optional<glm::vec2> PlaneCrossing(const glm::vec3& prev, const glm::vec3& v, const glm::vec3& p) {
        if (!(p.z < 0 && prev.z >= 0) || !(v.z < 0)) return std::nullopt;
        const float s = -prev.z / v.z;
        return glm::vec2(prev.x + v.x * s, prev.y + v.y * s - 0.5f * 9.81f * s * s);
    }
    // Follows the kick just made until it crosses the goal line and has its call.
    struct Result {
        std::optional<glm::vec2> crossing;
        bool goal = false;
    };
    Result Follow() {
        Result r;
        glm::vec3 prev = Ball().transform().position(), v{0};
        for (int i = 0; i < 240 && !r.crossing && !Gm().errouChute && !Gm().temNovoChute; ++i) {
            driver.Step();
            const glm::vec3 p = Ball().transform().position();
            r.crossing = PlaneCrossing(prev, v, p);
            prev = p;
            v = Ball().rb->velocity();
        }
        RunUntilOutcome();
        r.goal = Gm().temNovoChute && !Gm().errouChute;
        WaitUntilKickable();
        return r;
    }
    // Where a screen point (pixels, bottom-left origin) lies on the goal plane.
    static glm::vec2 OnGoalPlane(glm::vec2 screen) {
        const platform::Ray ray = platform::Camera::main()->ScreenPointToRay(screen);
        const float k = -ray.origin.z / ray.direction.z;
        return glm::vec2(ray.origin + ray.direction * k);
    }
    // The point of the goal plane under the drawn crosshair's ring.
    glm::vec2 UnderTheCrosshair() {
        const auto rect = platform::UiModule::Get()->ScreenRect(*Ball().miraUI);
        EXPECT_TRUE(rect.has_value());
        if (!rect) return glm::vec2(0);
        const float h = static_cast<float>(driver.engine().screenHeight());
        return OnGoalPlane({rect->center().x, h - rect->center().y});
    }

    // Checks one kick against its aim and prints its line.
    void Judge(const char* how, const Aim& a, glm::vec2 aimed, const Result& r) {
        SCOPED_TRACE(std::string(how) + ": " + a.name);
        if (!r.crossing && a.call == Call::Either) {
            std::printf("%-9s %-20s aimed %6.2f %5.2f  kept out by the frame\n", how, a.name, aimed.x, aimed.y);
            EXPECT_FALSE(r.goal);
            return;
        }
        ASSERT_TRUE(r.crossing.has_value()) << "the ball never crossed the goal line";
        const glm::vec2 c = *r.crossing;
        const float err = glm::distance(c, aimed);
        // A low aim runs along the ground at the ball's height.
        const bool low = aimed.y < 0.5f;
        const float dx = std::fabs(c.x - aimed.x), dy = std::fabs(c.y - aimed.y);
        std::printf("%-9s %-20s aimed %6.2f %5.2f  crossed %6.2f %5.2f  off %5.2f m  %s\n", how, a.name, aimed.x,
                    aimed.y, c.x, c.y, err, r.goal ? "goal" : "miss");
        EXPECT_LE(dx, t::kBallRadius + 0.05f) << "sideways, crossed at " << c.x << ", " << c.y;
        if (low) {
            EXPECT_LE(c.y, 0.5f) << "a low aim crosses low";
        } else {
            EXPECT_LE(dy, t::kBallRadius + 0.05f) << "height, crossed at " << c.x << ", " << c.y;
        }
        if (a.call != Call::Either) {
            EXPECT_EQ(r.goal, a.call == Call::Goal);
        }
        // Whatever the aim, the call agrees with where the ball went over the
        // line, away from the frame (where the post or the bar decides).
        const bool clearlyIn = std::fabs(c.x) < t::kGoalHalfWidth - t::kBallRadius && c.y < t::kGoalHeight - t::kBallRadius;
        const bool clearlyOut = std::fabs(c.x) > t::kGoalHalfWidth + t::kPostThickness + t::kBallRadius ||
                                c.y > t::kGoalHeight + t::kPostThickness + t::kBallRadius;
        if (clearlyIn) {
            EXPECT_TRUE(r.goal) << "crossed inside at " << c.x << ", " << c.y;
        }
        if (clearlyOut) {
            EXPECT_FALSE(r.goal) << "crossed outside at " << c.x << ", " << c.y;
        }
    }
};

TEST_F(AimTable, APointerReleaseSendsTheBallWhereItsRayCrossesTheGoalLine) {
    for (const Aim& a : kAims) {
        Gm().tmpRestante = 1000;  // the clock never ends the series
        const glm::vec3 aimed{a.x, a.y, 0};
        KickAt(aimed);
        ASSERT_TRUE(Ball().Chutou()) << a.name << ": the release did not kick";
        Judge("pointer", a, glm::vec2(aimed), Follow());
    }
}

TEST_F(AimTable, TheCrosshairSendsTheBallWhereItIsDrawn) {
    driver.input().SetJoysticks({"Test Pad"});
    driver.Step();
    for (const Aim& a : kAims) {
        Gm().tmpRestante = 1000;
        WaitUntilKickable();
        // The aim point is put where the ring shows over the aimed point (as
        // a player steers it there): the first placement tells the ring's
        // offset from the aim point, the second puts the ring on the target.
        platform::Transform& mira = Ball().miraGamepad->transform();
        const float z = mira.position().z;
        mira.SetPosition({a.x, a.y, z});
        driver.Step(2);
        const glm::vec2 offset = UnderTheCrosshair() - glm::vec2(a.x, a.y);
        const glm::vec2 place{a.x - offset.x, a.y - offset.y};
        // Only where the player can steer it: its limits and one step beyond.
        const float step = Ball().velMiraGamepad / 60.0f;
        ASSERT_LE(place.x, Ball().limitesMiraGamepadMax.x + step) << a.name << " is out of the crosshair's reach";
        ASSERT_GE(place.x, Ball().limitesMiraGamepadMin.x - step) << a.name << " is out of the crosshair's reach";
        ASSERT_LE(place.y, Ball().limitesMiraGamepadMax.y + step) << a.name << " is out of the crosshair's reach";
        ASSERT_GE(place.y, Ball().limitesMiraGamepadMin.y - step) << a.name << " is out of the crosshair's reach";
        mira.SetPosition({place.x, place.y, z});
        driver.Step(2);
        const glm::vec2 drawn = UnderTheCrosshair();
        ASSERT_TRUE(Ball().miraUI->activeSelf());
        driver.input().PadTap(platform::GamepadButton::A);
        driver.Step();
        ASSERT_TRUE(Ball().Chutou()) << a.name << ": the fire button did not kick";
        Judge("crosshair", a, drawn, Follow());
    }
}

// A frame that comes late (a hitch of the machine: the engine takes up to a
// third of a second at once) must not change the call: the ball that went
// in under the bar is a goal wherever the frame first sees it behind the line.
TEST_F(AimTable, ASlowFrameDoesNotChangeTheCall) {
    const struct { float x, y; } aims[] = {{kIn, kTopIn}, {-kIn, kTopIn}, {0, kTopIn}, {kIn, 1.2f}, {-kIn, 0.3f}};
    for (const double delta : {1.0 / 30, 0.1, 0.2, 1.0 / 3}) {
        for (const auto& a : aims) {
            SCOPED_TRACE("aimed at " + std::to_string(a.x) + ", " + std::to_string(a.y) + ", frames of " +
                         std::to_string(delta) + " s");
            Gm().tmpRestante = 1000;
            KickAt({a.x, a.y, 0});
            ASSERT_TRUE(Ball().Chutou());
            driver.RunUntil([&] { return Gm().temNovoChute || Gm().errouChute; }, 60, delta, "a call");
            EXPECT_TRUE(Gm().temNovoChute && !Gm().errouChute);
            RunUntilOutcome();
            WaitUntilKickable();
        }
    }
}

}  // namespace
