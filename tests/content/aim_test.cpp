// Where the ball goes for where the player lets go: releases over points of
// the goal mouth (and just outside it), the keeper out of the way, and the
// point where the ball crosses the goal plane.
#include "match_fixture.h"

#include <cstdio>
#include <iterator>
#include <optional>

#include "game/GameInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiModule.h"

using namespace testing_support;
namespace t = content::tuning;

namespace {

class AimFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Play(zalvora::ModoDeJogo::POR_TEMPO);
        Keeper().sceneObject().SetActive(false);
    }
    // Where the ball went over the goal plane between two frames, if it did.
    static std::optional<glm::vec2> PlaneCrossing(const glm::vec3& prev, const glm::vec3& p) {
        if (!(p.z < 0 && prev.z >= 0)) return std::nullopt;
        return glm::vec2(prev + (p - prev) * (prev.z / (prev.z - p.z)));
    }
    // Kicks toward the release point (a world point on the goal plane) and
    // follows the ball until it crosses the plane or the kick ends; goal_
    // tells the outcome.
    std::optional<glm::vec2> CrossingOf(const glm::vec3& aimed) {
        Gm().tmpRestante = 1000;  // the clock never ends the series
        KickAt(aimed);
        goal_ = false;
        if (!Ball().Chutou()) return std::nullopt;  // a release over the sky does not kick
        std::optional<glm::vec2> crossing;
        glm::vec3 prev = Ball().transform().position();
        for (int i = 0; i < 240 && !crossing && !Gm().errouChute; ++i) {
            driver.Step();
            const glm::vec3 p = Ball().transform().position();
            crossing = PlaneCrossing(prev, p);
            prev = p;
        }
        RunUntilOutcome();
        goal_ = !Gm().errouChute;
        WaitUntilKickable();
        return crossing;
    }
    bool goal_ = false;
};

enum class Band { Low, Middle, High };

struct Release {
    float x, y;  // aimed point on the goal plane
    Band band;
};

// The mouth in 5 x 3, clear of the frame by more than the kick's scatter.
constexpr float kX = 2.8f, kX2 = 1.4f;
const Release kGrid[] = {
    {-kX, 0.4f, Band::Low},     {-kX2, 0.4f, Band::Low},     {0, 0.4f, Band::Low},
    {kX2, 0.4f, Band::Low},     {kX, 0.4f, Band::Low},       {-kX, 1.2f, Band::Middle},
    {-kX2, 1.2f, Band::Middle}, {0, 1.2f, Band::Middle},     {kX2, 1.2f, Band::Middle},
    {kX, 1.2f, Band::Middle},   {-kX, 1.85f, Band::High},    {-kX2, 1.85f, Band::High},
    {0, 1.85f, Band::High},     {kX2, 1.85f, Band::High},    {kX, 1.85f, Band::High},
};

bool InBand(float y, Band b) {
    switch (b) {
        case Band::Low: return y < 0.6f;  // along the ground: the low kick loses its rise
        case Band::Middle: return y > 0.75f && y < 1.7f;
        case Band::High: return y > 1.4f;
    }
    return false;
}

TEST_F(AimFixture, ReleasesOverTheMouthGoInWhereAimedAtTheirHeight) {
    double sum = 0;
    for (const Release& r : kGrid) {
        const glm::vec3 aim{r.x, r.y, 0};
        const auto c = CrossingOf(aim);
        ASSERT_TRUE(c.has_value()) << "aimed at " << r.x << ", " << r.y;
        const float err = glm::distance(*c, glm::vec2(aim));
        sum += err;
        // The scatter alone reaches about 0.37 m on each axis; the low kick
        // runs along the ground whatever its height.
        const float tolerance = r.band == Band::Low ? 0.35f : 0.6f;
        EXPECT_LE(err, tolerance) << "aimed at " << r.x << ", " << r.y << ", crossed at " << c->x << ", " << c->y;
        EXPECT_TRUE(InBand(c->y, r.band)) << "aimed at " << r.x << ", " << r.y << ", crossed at height " << c->y;
        EXPECT_TRUE(goal_) << "aimed at " << r.x << ", " << r.y;
    }
    const double mean = sum / std::size(kGrid);
    std::printf("mean aim error over the grid: %.3f m\n", mean);
    EXPECT_LE(mean, 0.35);
}

// Just outside the frame, and well wide of it or high over it, where the
// view shows sand, sea and backdrop behind the goal: seen from the ball those
// far points lie nearer the mouth than they look, so a release there must
// not be taken as aimed at them.
TEST_F(AimFixture, ReleasesOutsideTheMouthMiss) {
    const float post = t::kGoalHalfWidth + t::kPostThickness + 2 * t::kBallRadius;
    const float bar = t::kGoalHeight + t::kPostThickness + 2 * t::kBallRadius;
    for (const glm::vec3 aim : {glm::vec3(post, 0.4f, 0), glm::vec3(-post, 0.4f, 0), glm::vec3(post, 1.2f, 0),
                                glm::vec3(-post, 1.2f, 0), glm::vec3(0, bar, 0), glm::vec3(-2.0f, bar, 0),
                                glm::vec3(2.0f, bar, 0), glm::vec3(5.0f, 0.4f, 0), glm::vec3(-5.0f, 1.5f, 0),
                                glm::vec3(8.0f, 1.0f, 0), glm::vec3(-8.0f, 2.5f, 0), glm::vec3(0, 3.5f, 0),
                                glm::vec3(3.0f, 3.2f, 0), glm::vec3(-6.0f, 3.3f, 0)}) {
        CrossingOf(aim);
        EXPECT_FALSE(goal_) << "aimed at " << aim.x << ", " << aim.y;
    }
}

// A press takes the ball within a finger's width of it, in any direction,
// and nowhere further; the release over the goal then kicks.
TEST_F(AimFixture, APressNearTheBallTakesItAndOneFartherOffDoesNot) {
    const struct { const char* what; glm::vec2 offset; bool kicks; } presses[] = {
        {"on its centre", {0, 0}, true},        {"25 px right", {25, 0}, true},
        {"25 px below", {0, -25}, true},        {"45 px up-left", {-32, 32}, true},
        {"100 px right", {100, 0}, false},      {"100 px above", {0, 100}, false},
        {"on the sand far off", {300, -40}, false},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        Gm().tmpRestante = 1000;
        WaitUntilKickable();
        driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()) + p.offset);
        driver.Step();
        driver.input().PointerUp(content::Bot::ToScreen({1.0f, 1.2f, 0}));
        driver.Step();
        EXPECT_EQ(Ball().Chutou(), p.kicks);
        if (Ball().Chutou()) RunUntilOutcome();
    }
}

TEST_F(AimFixture, GamepadCrosshairLandsWhereItPoints) {
    driver.input().SetJoysticks({"Test Pad"});
    driver.Step();
    bot.device = content::Bot::Device::Gamepad;
    for (const Release& r : {kGrid[0], kGrid[7], kGrid[14], kGrid[11]}) {
        const glm::vec3 aim{r.x, r.y, 0};
        bot.chooseTarget = [aim] { return aim; };
        Gm().tmpRestante = 1000;
        const std::size_t before = bot.outcomes().size();
        glm::vec3 prev = Ball().transform().position();
        std::optional<glm::vec2> crossing;
        for (int i = 0; i < 3000 && bot.outcomes().size() == before; ++i) {
            BotFrame();
            const glm::vec3 p = Ball().transform().position();
            if (!crossing && Ball().Chutou()) crossing = PlaneCrossing(prev, p);
            prev = p;
        }
        ASSERT_TRUE(crossing.has_value()) << "aimed at " << r.x << ", " << r.y;
        // The aim point stops within one step (0.05 m) of the target.
        EXPECT_LE(glm::distance(*crossing, glm::vec2(aim)), r.band == Band::Low ? 0.4f : 0.65f)
            << "aimed at " << r.x << ", " << r.y << ", crossed at " << crossing->x << ", " << crossing->y;
        EXPECT_TRUE(InBand(crossing->y, r.band));
        EXPECT_EQ(bot.outcomes().back(), content::KickOutcome::Goal);
    }
}

struct KeyboardCase {
    const char* name;
    platform::Key right, up, fire;
};

class KeyboardAim : public AimFixture, public ::testing::WithParamInterface<KeyboardCase> {};

// No controller: the aim keys turn the keyboard into one, the crosshair
// shows, the kick goes where it points, and a pointer press switches back.
TEST_P(KeyboardAim, AimKeysSteerTheCrosshairAndTheFireKeyKicks) {
    const KeyboardCase& k = GetParam();
    WaitUntilKickable();
    ASSERT_FALSE(zalvora::GameInfo::UsandoGamepad());
    driver.Step(5);
    EXPECT_FALSE(Ball().miraUI->activeSelf());

    const glm::vec3 start = Ball().miraGamepad->transform().position();
    driver.input().KeyDown(k.right);
    driver.input().KeyDown(k.up);
    driver.StepSeconds(0.2);
    driver.input().KeyUp(k.up);
    driver.StepSeconds(0.3);
    driver.input().KeyUp(k.right);
    driver.Step();
    EXPECT_TRUE(zalvora::GameInfo::UsandoGamepad());
    EXPECT_TRUE(Ball().miraUI->activeSelf()) << "the crosshair shows";
    const glm::vec3 aim = Ball().miraGamepad->transform().position();
    EXPECT_NEAR(aim.x, start.x - 1.5f, 0.1f) << "screen-right is world -x";
    EXPECT_NEAR(aim.y, start.y + 0.6f, 0.1f);

    glm::vec3 prev = Ball().transform().position();
    driver.input().Tap(k.fire);
    std::optional<glm::vec2> crossing;
    for (int i = 0; i < 120 && !crossing; ++i) {
        driver.Step();
        const glm::vec3 p = Ball().transform().position();
        crossing = PlaneCrossing(prev, p);
        prev = p;
    }
    ASSERT_TRUE(crossing.has_value()) << "the fire key kicked";
    EXPECT_LE(glm::distance(*crossing, glm::vec2(aim)), 0.6f);
    EXPECT_FALSE(Ball().miraUI->activeSelf()) << "hidden during the kick";
    RunUntilOutcome();
    EXPECT_FALSE(Gm().errouChute);

    // Back after the reset with the crosshair, until the pointer is pressed.
    WaitUntilKickable();
    driver.Step();
    EXPECT_TRUE(Ball().miraUI->activeSelf());
    driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()));
    driver.Step();
    EXPECT_FALSE(zalvora::GameInfo::UsandoGamepad());
    EXPECT_FALSE(Ball().miraUI->activeSelf());
    driver.input().PointerUp(content::Bot::ToScreen({-1.0f, 1.0f, 0}));
    driver.Step();
    EXPECT_TRUE(Ball().Chutou()) << "the pointer kicks as before";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardAim,
                         ::testing::Values(KeyboardCase{"ArrowsAndSpace", platform::Key::Right, platform::Key::Up,
                                                        platform::Key::Space},
                                           KeyboardCase{"WasdAndEnter", platform::Key::D, platform::Key::W,
                                                        platform::Key::Enter}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<platform::DrawCommand> TrailDots() {
    std::vector<platform::DrawCommand> dots;
    for (const auto& c : platform::UiModule::Get()->guiDrawList())
        if (c.objectName == "rastroDaMira") dots.push_back(c);
    return dots;
}

// Dragging from the ball shows where it is heading: dots from the ball to a
// larger one where it will cross the goal line under the pointer; they
// follow the pointer and go at the release.
TEST_F(AimFixture, DraggingFromTheBallShowsWhereItIsHeading) {
    WaitUntilKickable();
    driver.Step();
    EXPECT_TRUE(TrailDots().empty()) << "nothing before the press";
    driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()));
    driver.Step();
    for (const glm::vec3 aim : {glm::vec3(-2.5f, 1.8f, 0), glm::vec3(1.5f, 0.3f, 0)}) {
        const glm::vec2 pointer = content::Bot::ToScreen(aim);
        driver.input().PointerMove(pointer);
        driver.Step();
        const auto dots = TrailDots();
        ASSERT_GE(dots.size(), 5u) << "aimed at " << aim.x << ", " << aim.y;
        const platform::DrawCommand& end = dots.back();
        EXPECT_GT(end.rect.width, dots.front().rect.width) << "the end stands out";
        EXPECT_LT(end.color.a, 1.01f);
        EXPECT_LT(dots.front().color.a, 0.6f) << "faint";
        // The end dot sits where the ball will cross: under the pointer for
        // a rising kick, on the ground below it for a low one.
        const glm::vec2 endOnScreen{end.rect.center().x, 800 - end.rect.center().y};
        const glm::vec2 expected = aim.y > 1 ? pointer : content::Bot::ToScreen({aim.x, t::kBallRadius, 0});
        EXPECT_LT(glm::distance(endOnScreen, expected), 12.0f) << "aimed at " << aim.x << ", " << aim.y;
    }
    driver.input().PointerUp(content::Bot::ToScreen({-2.5f, 1.8f, 0}));
    driver.Step();
    EXPECT_TRUE(Ball().Chutou());
    EXPECT_TRUE(TrailDots().empty()) << "gone at the release";
}

}  // namespace
