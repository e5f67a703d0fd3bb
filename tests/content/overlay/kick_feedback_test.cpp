// Feedback on every kick: a kick that does not score slides its own word
// across (saved, off the frame, wide, over), a goal only its goal text; and
// until the match's first kick the hint says how to kick with a pointer and, in a
// time trial, that the clock waits for it.
#include "content/match_fixture.h"

#include "content/KickReady.h"
#include "game/helpers/TextosHelper.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTesting.h"

using namespace testing_support;
using zalvora::ModoDeJogo;
using zalvora::TextosExtras;
using zalvora::TextosHelper;
namespace uit = platform::ui_testing;

namespace {

platform::Text& Aviso() { return *platform::SceneObject::Find("CamadaAvisoChute")->FindChild("lbAvisoChute")->GetComponent<platform::Text>(); }

platform::Text& Sombra() { return *platform::SceneObject::Find("CamadaAvisoChute")->FindChild("lbAvisoChuteSombra")->GetComponent<platform::Text>(); }

TEST_F(MatchFixture, EveryKickThatMissesSaysWhy) {
    const struct { const char* what; glm::vec3 target; bool keeper; const char* word; } kicks[] = {
        {"at the keeper", {0.0f, 1.0f, 0}, true, "Saved!"},
        {"wide of the post", Wide(1), false, "Wide"},
        {"over the bar", {1.0f, content::tuning::kGoalHeight + 1.2f, 0}, false, "Over"},
        // Straight at a post or the bar: it comes back off the frame.
        {"at the post", {content::tuning::kGoalHalfWidth + content::tuning::kPostThickness / 2, 1.2f, 0}, false,
         "Off the woodwork!"},
        {"at the bar", {-1.5f, content::tuning::kGoalHeight + content::tuning::kPostThickness / 2, 0}, false,
         "Off the woodwork!"},
        {"into the corner", TopCorner(-1), false, nullptr},
    };
    // Without the scatter, so that the kicks at the frame strike it.
    struct Pinned {
        Pinned() { platform::Random::SetPinnedToMiddle(true); }
        ~Pinned() { platform::Random::SetPinnedToMiddle(false); }
    } pinned;
    Play(ModoDeJogo::POR_TEMPO);
    for (const auto& k : kicks) {
        SCOPED_TRACE(k.what);
        Gm().tmpRestante = 1000;
        WaitUntilKickable();
        Keeper().SetEnabled(k.keeper);
        KickAndJudge(k.target);
        driver.Step();
        if (!k.word) {
            EXPECT_FALSE(Gm().errouChute);
            EXPECT_FALSE(uit::VisibleInHierarchy("lbAvisoChute"));
            continue;
        }
        ASSERT_TRUE(Gm().errouChute);
        ASSERT_TRUE(uit::VisibleInHierarchy("lbAvisoChute"));
        EXPECT_EQ(Aviso().text, k.word);
        // Over a dark shadow of the same words, just below and to the right,
        // so that it reads over the light sky too; both fade together.
        ASSERT_TRUE(uit::VisibleInHierarchy("lbAvisoChuteSombra"));
        EXPECT_EQ(Sombra().text, k.word);
        driver.StepSeconds(1.2);
        const glm::vec3 a = Aviso().GetComponent<platform::RectTransform>()->localPosition();
        const glm::vec3 b = Sombra().GetComponent<platform::RectTransform>()->localPosition();
        EXPECT_GT(b.x, a.x);
        EXPECT_LT(b.y, a.y);
        EXPECT_LT(Sombra().color.r + Sombra().color.g + Sombra().color.b, 0.3f);
        EXPECT_GT(Aviso().color.a, 0.9f) << "opaque through the middle of its slide";
        EXPECT_NEAR(Sombra().color.a / Aviso().color.a, 0.65f, 0.01f);
        // It slides and goes, as the goal's text does.
        driver.StepSeconds(1.8);
        EXPECT_FALSE(uit::VisibleInHierarchy("lbAvisoChute"));
        EXPECT_FALSE(uit::VisibleInHierarchy("lbAvisoChuteSombra"));
    }
}

TEST_F(MatchFixture, TheFirstKickHintShowsUntilTheFirstKick) {
    const struct { ModoDeJogo modo; bool clockLine; } modes[] = {{ModoDeJogo::NORMAL, false}, {ModoDeJogo::POR_TEMPO, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(static_cast<int>(m.modo));
        zalvora::ResetClassWideState();
        Play(m.modo);
        WaitUntilKickable();
        ASSERT_TRUE(uit::VisibleInHierarchy("lbDicaChute"));
        const std::string hint =
            platform::SceneObject::Find("lbDicaChute")->GetComponent<platform::Text>()->text;
        EXPECT_NE(hint.find(TextosHelper::GetTexto(TextosExtras::DICA_PRIMEIRO_CHUTE)), std::string::npos);
        EXPECT_EQ(hint.find(TextosHelper::GetTexto(TextosExtras::RELOGIO_PRIMEIRO_CHUTE)) != std::string::npos,
                  m.clockLine);
        KickAt(TopCorner(1));
        driver.Step();
        EXPECT_FALSE(uit::VisibleInHierarchy("lbDicaChute"));
    }
}

// The moment the ball can be kicked again shows: a ring pulses at the spot
// as the reset ends, and not while the ball is on its way back.
TEST_F(MatchFixture, TheBallBeingKickableAgainShows) {
    Play(ModoDeJogo::POR_TEMPO);
    platform::SceneObject& anel =
        platform::SceneObject::Find("ProntoParaChutar")->GetComponent<content::KickReady>()->anel->sceneObject();
    auto ring = [&] { return anel.activeInHierarchy(); };
    // Every frame of a pulse, the ring spreads from 0.8 to 2.4 times its
    // size and no further: a wild scale once laid a white disc over the
    // whole beach for a frame.
    auto pulse = [&](const char* when) {
        int frames = 0;
        for (; ring() && frames < 120; ++frames) {
            const glm::vec3 s = anel.transform().localScale();
            EXPECT_TRUE(s.x >= 0.8f - 1e-4f && s.x <= 2.4f + 1e-4f && s.z == s.x) << when << ", frame " << frames << ": " << s.x;
            driver.Step();
        }
        EXPECT_GE(frames, 40) << when << ": two pulses of 0.4 s at 60 frames a second";
        EXPECT_FALSE(ring()) << when << ": it ends";
    };
    WaitUntilKickable();
    driver.Step();
    EXPECT_TRUE(ring()) << "at the start of play";
    pulse("at the start of play");
    KickAndJudge(Wide(1));
    driver.RunUntil([&] { return !Ball().podeChutar && !ring(); }, 300, 1.0 / 60, "the ring gone during the reset");
    driver.RunUntil([&] { return Ball().podeChutar; }, 600, 1.0 / 60, "the ball ready");
    driver.Step();
    EXPECT_TRUE(ring());
    pulse("after the reset");
}

}  // namespace
