// The match on the desktop backend: the real binary's picture of the goal,
// the keeper and the ball, and the sound of a kick mixed by OpenAL Soft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Bot.h"
#include "content/MatchSounds.h"
#include "content/Scenes.h"
#include "e2e/E2eSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/desktop/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;

constexpr int kFrames = 90;  // 1.5 s of game time: the opening fade is over

// Where the match camera puts a world point in a top-down picture.
struct Pixel {
    int x, y;
};
Pixel OnScreen(const glm::vec3& world) {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(std::lround(s.x)), Engine::Current()->screenHeight() - 1 - static_cast<int>(std::lround(s.y))};
}

int Distance(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(MatchPictureTest, GoalKeeperAndBallShowInTheirOwnColoursWhereTheCameraPutsThem) {
    // Where things are: the same scene, headless, after the same frames.
    Pixel ball{}, keeper{}, post{}, sand{}, netBeside{}, sky{};
    {
        EngineConfig config;
        config.logToStderr = false;
        Engine engine(config);
        content::RegisterScenes(engine);
        content::PlayDirectly(engine, zalvora::ModoDeJogo::NORMAL);
        for (int i = 0; i < kFrames; ++i) engine.Frame(1.0 / 60);
        ASSERT_NE(Camera::main(), nullptr);
        SceneObject* bola = SceneObject::Find("Bola");
        SceneObject* tronco = SceneObject::Find("Tronco");
        SceneObject* poste = SceneObject::Find("PosteEsquerdo");
        ASSERT_TRUE(bola && tronco && poste);
        const glm::vec3 b = bola->transform().position(), k = tronco->transform().position(),
                        p = poste->transform().position();
        ball = OnScreen(b);
        keeper = OnScreen(k);
        post = OnScreen(p);
        sand = OnScreen(b + glm::vec3(1.5f, -0.1f, 0));   // the beach beside the ball
        netBeside = OnScreen(k + glm::vec3(1.2f, 0, 0));  // inside the goal, beside the keeper
        sky = OnScreen(p + glm::vec3(0, 6.f, -20.f));
    }

    e2e::TempDir dir;
    e2e::RunOptions o;
    // Offscreen and unpaced, each frame 1/60 s as above, at a pinned scale:
    // the picture is the same on any machine and under any load.
    o.args = {"--data-dir",   dir / "data", "--play", "normal", "--frames", std::to_string(kFrames), "--unpaced",
              "--render-scale", "1",     "--no-aa", "--screenshot", dir / "match.png"};
    o.underXvfb = false;
    o.env["ALSOFT_DRIVERS"] = "null";
    const auto r = e2e::RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const e2e::Image img = e2e::LoadPng(dir / "match.png");
    ASSERT_TRUE(img.ok()) << r.output;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 800);
    EXPECT_GT(img.DistinctColours(), 200u);  // a picture, not one colour

    for (const Pixel& px : {ball, keeper, post, sand, netBeside, sky})
        ASSERT_TRUE(px.x >= 0 && px.x < img.width && px.y >= 0 && px.y < img.height) << px.x << "," << px.y;
    const std::uint8_t* pBall = img.At(ball.x, ball.y);
    const std::uint8_t* pKeeper = img.At(keeper.x, keeper.y);
    const std::uint8_t* pPost = img.At(post.x, post.y);
    // Each stands out from what lies around it, and from the others.
    EXPECT_GT(Distance(pBall, img.At(sand.x, sand.y)), 60) << "ball on the sand";
    EXPECT_GT(Distance(pKeeper, img.At(netBeside.x, netBeside.y)), 60) << "keeper before the net";
    EXPECT_GT(Distance(pPost, img.At(sky.x, sky.y)), 30) << "post against the sky";
    EXPECT_GT(Distance(pBall, pKeeper), 60);
    EXPECT_GT(Distance(pKeeper, pPost), 60);
    // The posts are white, the keeper's jersey warm (more red than blue).
    EXPECT_GT(pPost[0] + pPost[1] + pPost[2], 600);
    EXPECT_GT(pKeeper[0], pKeeper[2] + 60);
}

// A kick heard through OpenAL Soft's loopback device, with the music and
// the waves silenced and the opening sounds over: with the kick there is
// sound after them, without it silence. Every frame of 1/60 s mixes 1/60 s
// of samples, so where a sound lies in the mix is known exactly.
class MatchSoundTest : public ::testing::TestWithParam<bool> {};

TEST_P(MatchSoundTest, AKickIsHeardAfterTheOpening) {
    const bool kick = GetParam();
    constexpr int kRate = 48000, kPerFrame = kRate / 60;
    std::vector<float> opening, after;  // interleaved stereo
    {
        EngineConfig config;
        config.logToStderr = false;
        Engine engine(config);
        auto mixer = desktop::OpenAlAudio::OpenLoopback(kRate);
        ASSERT_NE(mixer, nullptr);
        desktop::OpenAlAudio& al = *mixer;
        engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
        content::MakeSounds();  // where each sound lies in the mix is known from the first frame
        content::RegisterScenes(engine);
        content::PlayDirectly(engine, zalvora::ModoDeJogo::NORMAL);
        engine.Frame(1.0 / 60);
        SceneObject* music = SceneObject::Find("TrilhaSonora");
        ASSERT_NE(music, nullptr);
        music->GetComponent<AudioSource>()->volume = 0.f;
        SceneObject* waves = SceneObject::Find("Ondas");  // the beach's loop, silenced too
        ASSERT_NE(waves, nullptr);
        waves->GetComponent<AudioSource>()->volume = 0.f;
        // Let the opening sound end: from then on only a kick makes a sound.
        auto& audio = engine.GetModule<AudioSystem>();
        auto othersPlaying = [&] {
            for (const auto& v : audio.voices())
                if (v.objectName != "TrilhaSonora" && v.objectName != "Ondas") return true;
            return false;
        };
        for (int i = 0; i < 600 && othersPlaying(); ++i) {
            al.Render(kPerFrame, opening);
            engine.Frame(1.0 / 60);
        }
        ASSERT_FALSE(othersPlaying()) << "the opening still sounds after 10 s";
        content::Bot bot(engine);
        for (int i = 0; i < 150; ++i) {
            if (kick) bot.BeforeFrame();
            engine.Frame(1.0 / 60);
            if (kick) bot.AfterFrame();
            al.Render(kPerFrame, after);
        }
        if (kick) {
            ASSERT_GT(bot.kicks(), 0);
        }
    }
    const auto peak = [](const std::vector<float>& samples) {
        float p = 0;
        for (float s : samples) p = std::fmax(p, std::fabs(s));
        return p;
    };
    EXPECT_GT(peak(opening), 0.01f) << "the opening is heard";
    if (kick) {
        EXPECT_GT(peak(after), 0.05f);
    } else {
        EXPECT_LT(peak(after), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Loopback, MatchSoundTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("Kick") : std::string("NoKick"); });

}  // namespace
