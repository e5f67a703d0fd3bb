// The seeded bot against the keeper: well-aimed kicks go in about half the
// time, the corners more often than the middle, and the keeper's body and
// gloves never let a ball through.
#include "match_fixture.h"

#include <cstdio>
#include <map>

#include "content/KeeperForm.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace testing_support;
namespace t = content::tuning;

namespace {

enum class Region { Corner, Middle, Low, High };
const char* Name(Region r) {
    switch (r) {
        case Region::Corner: return "corners";
        case Region::Middle: return "middle";
        case Region::Low: return "low";
        case Region::High: return "high";
    }
    return "?";
}

struct Tally {
    int kicks = 0, goals = 0;
    double ratio() const { return kicks ? static_cast<double>(goals) / kicks : 0.0; }
};

// Closest distance between segment a-b and point p.
float SegmentDistance(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float k = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(a + ab * k, p);
}

// Closest distance between two segments, by sampling the first finely.
float SegmentsDistance(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    float best = 1e9f;
    for (int i = 0; i <= 32; ++i) best = std::min(best, SegmentDistance(c, d, a + (b - a) * (i / 32.0f)));
    return best;
}

TEST_F(MatchFixture, WellAimedKicksScoreAboutHalfTheTimeCornersMoreThanTheMiddle) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    std::map<Region, Tally> regions;
    glm::vec3 target{0.0f};
    bot.chooseTarget = [&] { return target = bot.RandomPointInGoal(); };
    int goals = 0, throughKeeper = 0;
    bot.onOutcome = [&](content::KickOutcome o) {
        const bool goal = o == content::KickOutcome::Goal;
        goals += goal;
        const float ax = std::abs(target.x);
        std::vector<Region> in;
        if (ax > t::kGoalHalfWidth - 1.4f && (target.y < 0.9f || target.y > 1.6f)) in.push_back(Region::Corner);
        if (ax < 1.2f) in.push_back(Region::Middle);
        if (target.y < 0.9f) in.push_back(Region::Low);
        if (target.y > 1.6f) in.push_back(Region::High);
        for (Region r : in) {
            ++regions[r].kicks;
            regions[r].goals += goal;
        }
    };
    glm::vec3 prev = Ball().transform().position();
    // Ten seconds of play a kick at most, so a bot that stops kicking fails.
    for (int frame = 0; bot.outcomes().size() < 200 && frame < 200 * 600; ++frame) {
        Gm().tmpRestante = 1000;
        BotFrame();
        // A ball whose centre went through the keeper's body or a glove
        // without touching him passed through him.
        const glm::vec3 p = Ball().transform().position();
        if (Ball().Chutou() && !Keeper().Defendeu() && glm::distance(p, prev) < 2.0f) {
            const platform::Transform& body = *Keeper().colliderColuna;
            const auto* capsule = body.sceneObject().GetComponent<platform::CapsuleCollider>();
            const glm::vec3 c = capsule->shape().center;
            const glm::vec3 half{0, capsule->shape().height * 0.5f - capsule->shape().radius, 0};
            bool through = SegmentsDistance(prev, p, body.TransformPoint(c - half), body.TransformPoint(c + half)) <
                           capsule->shape().radius * 0.5f;
            for (const auto& hand : {Keeper().colliderMaoEsquerda, Keeper().colliderMaoDireita})
                through = through || SegmentDistance(prev, p, hand->position()) < t::kKeeperHandRadius;
            throughKeeper += through;
        }
        prev = p;
    }
    ASSERT_EQ(bot.outcomes().size(), 200u) << "the bot stopped kicking";
    const double ratio = goals / 200.0;
    std::printf("goal ratio over 200 kicks: %.2f\n", ratio);
    for (const auto& [r, tally] : regions)
        std::printf("  %-8s %.2f (%d kicks)\n", Name(r), tally.ratio(), tally.kicks);
    EXPECT_GE(ratio, 0.35) << "the keeper saves nearly everything";
    EXPECT_LE(ratio, 0.65) << "the keeper saves nearly nothing";
    EXPECT_GT(regions[Region::Corner].ratio(), regions[Region::Middle].ratio());
    EXPECT_EQ(throughKeeper, 0);
}

}  // namespace

namespace {

// The keeper's rise with the match's goals: none at first, then growing, and
// held at its bound; a dive under way keeps the body it started with.
TEST_F(MatchFixture, TheKeeperSharpensWithTheGoalsUpToABound) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    auto& form = *Keeper().GetComponent<content::KeeperForm>();
    auto* glove = Keeper().colliderMaoEsquerda->sceneObject().GetComponent<platform::SphereCollider>();
    const float baseMass = t::kKeeperMass, baseGlove = t::kKeeperHandRadius + t::kKeeperGloveReach;
    const float fullMass = baseMass * t::kKeeperRiseMassFactor, fullGlove = baseGlove + t::kKeeperRiseGloveReach;
    const struct { int goals; float mass, glove; } cases[] = {
        {0, baseMass, baseGlove},
        {t::kKeeperRiseFromGoals, baseMass, baseGlove},
        {(t::kKeeperRiseFromGoals + t::kKeeperRiseFullAtGoals) / 2, (baseMass + fullMass) / 2, (baseGlove + fullGlove) / 2},
        {t::kKeeperRiseFullAtGoals, fullMass, fullGlove},
        {t::kKeeperRiseFullAtGoals * 5, fullMass, fullGlove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goals);
        form.golsFixos = c.goals;
        driver.Step();
        // Halfway in goals is halfway in the numbers within a goal's share.
        const float goalMass = (baseMass - fullMass) / (t::kKeeperRiseFullAtGoals - t::kKeeperRiseFromGoals);
        EXPECT_NEAR(Keeper().rb->mass(), c.mass, goalMass);
        EXPECT_NEAR(glove->radius(), c.glove, 0.01f);
    }
    EXPECT_LT(t::kKeeperRiseMassFactor, 1.0f);
    EXPECT_GT(t::kKeeperRiseMassFactor, 0.7f) << "a gentle rise";

    // The match's own count drives it when nothing is held.
    form.golsFixos = 0;
    driver.Step();
    form.golsFixos = -1;
    for (int i = 0; i < t::kKeeperRiseFullAtGoals; ++i) Record().AddGol();
    Keeper().defendendo = true;
    driver.Step();
    EXPECT_FLOAT_EQ(Keeper().rb->mass(), baseMass) << "changed in the middle of a dive";
    Keeper().defendendo = false;
    driver.Step();
    EXPECT_FLOAT_EQ(Keeper().rb->mass(), fullMass);
}

}  // namespace
