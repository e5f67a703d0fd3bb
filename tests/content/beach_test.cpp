// The beach's side events played through input: the bot kicks at the
// cannon and the ship goes down; at a palm's crown and a coconut falls and
// cracks on the sand. Each reports its trophy.
#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <vector>

#include "content/Beach.h"
#include "content/BeachTuning.h"
#include "content/MatchSounds.h"
#include "game/GameFixture.h"
#include "game/managers/CenarioManager.h"
#include "game/managers/TrofeuManager.h"
#include "game/misc/Canhao.h"
#include "game/misc/Navio.h"
#include "match_fixture.h"
#include "platform/core/Background.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/AchievementsService.h"

using namespace testing_support;

namespace {

class BeachFixture : public MatchFixture {
protected:
    std::shared_ptr<zalvora_test::RecordingAchievements> trophies =
        std::make_shared<zalvora_test::RecordingAchievements>();

    void SetUp() override {
        MatchFixture::SetUp();
        platform::AchievementsService::Install(trophies);
    }
    void TearDown() override {
        platform::AchievementsService::Install(nullptr);
        MatchFixture::TearDown();
    }
    static std::string Id(zalvora::TrofeusEnum t) { return zalvora::TrofeuManager::GetTrofeu(t)->codigoGooglePlay; }
    // The bot keeps aiming here, kick after kick, until done holds.
    void BotAimsUntil(const glm::vec3& target, const std::function<bool()>& done, int maxFrames = 4000) {
        bot.chooseTarget = [target] { return target; };
        for (int i = 0; i < maxFrames && !done(); ++i) BotFrame();
        ASSERT_TRUE(done()) << "not after " << maxFrames << " frames";
    }
    int CountTagged(const std::string& tag) {
        int n = 0;
        for (const auto& o : driver.engine().objects())
            if (!o->isTemplate() && !o->destroyRequested() && o->CompareTag(tag)) ++n;
        return n;
    }
};

// The sky is a gradient in vertex colours around the one band that needs a
// texture (the clouds, over the gradient): the two never overlap, and
// where they meet the band's texture shows the gradient's own colour.
TEST_F(BeachFixture, TheSkysGradientIsVertexColouredAndMeetsTheCloudBandWithoutASeam) {
    Play(zalvora::ModoDeJogo::NORMAL);
    auto* gradient = platform::SceneObject::Find("CeuGradiente")->GetComponent<platform::MeshRenderer>();
    auto* band = platform::SceneObject::Find("Ceu")->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(gradient && band);
    EXPECT_EQ(gradient->sharedMaterial->mainTexture, nullptr);
    ASSERT_NE(band->sharedMaterial->mainTexture, nullptr);
    EXPECT_FALSE(band->sharedMaterial->transparent);  // opaque: one fetch per pixel, no blend
    const platform::Mesh& g = *gradient->mesh;
    const platform::Mesh& c = *band->mesh;
    ASSERT_EQ(g.colors.size(), g.positions.size());
    // Both lie in one plane, in the same place; heights are the mesh's y.
    const float bottom = c.boundsMin().y, top = c.boundsMax().y;
    EXPECT_LT(bottom, top);
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const float y0 = g.positions[g.indices[t]].y, y1 = g.positions[g.indices[t + 1]].y,
                    y2 = g.positions[g.indices[t + 2]].y;
        const bool below = std::max({y0, y1, y2}) <= bottom + 1e-4f, above = std::min({y0, y1, y2}) >= top - 1e-4f;
        EXPECT_TRUE(below || above) << "a gradient triangle inside the band at y " << y0 << " " << y1 << " " << y2;
    }
    // Pale at the horizon, deep blue at the top.
    std::size_t lowest = 0, highest = 0;
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        if (g.positions[i].y < g.positions[lowest].y) lowest = i;
        if (g.positions[i].y > g.positions[highest].y) highest = i;
    }
    EXPECT_GT(g.colors[lowest].r, g.colors[highest].r + 0.3f);
    EXPECT_GT(g.colors[highest].b, g.colors[highest].r + 0.3f);
    // The seams: the band's edge texels against the gradient's vertices there.
    const platform::Texture& tex = *band->sharedMaterial->mainTexture;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
        const float y = c.positions[i].y;
        const auto seam = std::find_if(g.positions.begin(), g.positions.end(),
                                       [&](const glm::vec3& p) { return std::abs(p.y - y) < 1e-4f; });
        ASSERT_NE(seam, g.positions.end()) << "no gradient row at the band's edge y " << y;
        const glm::vec4 want = g.colors[static_cast<std::size_t>(seam - g.positions.begin())];
        for (float u : {0.f, 0.3f, 0.71f}) {
            const glm::vec4 got = tex.Sample({u, c.uvs[i].y});
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 2.f / 255) << "y " << y << " u " << u;
        }
    }
}

// The textures painted from constants are painted once for the process,
// here by the background making behind the start-up's gate: every load of
// the scene shares them.
TEST_F(BeachFixture, EveryLoadSharesTheTexturesPaintedOnceInTheBackground) {
    platform::FirstFrameGate::Hold();
    content::PrepareBeachTextures();
    platform::FirstFrameGate::Open();
    auto textureOf = [](const char* object) -> const platform::Texture* {
        platform::SceneObject* o = platform::SceneObject::Find(object);
        auto* r = o ? o->GetComponent<platform::MeshRenderer>() : nullptr;
        return r && r->sharedMaterial ? r->sharedMaterial->mainTexture.get() : nullptr;
    };
    const char* painted[] = {"Areia", "Espuma", "Mar", "Ceu", "Bola"};
    std::vector<const platform::Texture*> first;
    Play(zalvora::ModoDeJogo::NORMAL);
    for (const char* o : painted) {
        first.push_back(textureOf(o));
        EXPECT_NE(first.back(), nullptr) << o;
    }
    EXPECT_EQ(textureOf("Bola"), content::MatchBallTexture().get());
    Play(zalvora::ModoDeJogo::NORMAL);  // a reload: play again
    for (std::size_t i = 0; i < std::size(painted); ++i) EXPECT_EQ(textureOf(painted[i]), first[i]) << painted[i];
}

TEST_F(BeachFixture, AKickAtTheCannonFiresItAndItsShotSinksTheShip) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    driver.Step(60);
    const glm::vec3 cannon = content::beach::kCannonSpot + glm::vec3(0, 0.6f, 0);
    auto& canhao = *platform::SceneObject::Find("Canhao")->GetComponent<zalvora::Canhao>();
    BotAimsUntil(cannon, [&] { return canhao.disparou; });
    EXPECT_EQ(bot.kicks(), 1) << "the first kick at it hits it";
    EXPECT_EQ(audio->Starts("tiroCanhao"), 1);
    EXPECT_EQ(CountTagged("Bola de Canhao"), 1);
    driver.RunUntil([] { return zalvora::Navio::Afundou(); }, 600, 1.0 / 60, "the ship sinks");
    EXPECT_EQ(audio->Starts("afundar"), 1);
    EXPECT_EQ(trophies->reports, std::vector<std::string>{Id(zalvora::TrofeusEnum::AFUNDA_NAVIO)});

    // A replay: the wreck is where it went down, and the cannon may fire again
    // without effect on it.
    driver.StepSeconds(6);
    const glm::vec3 wreck = platform::SceneObject::Find("Navio")->transform().position();
    content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::POR_TEMPO);
    driver.Step(120);
    const glm::vec3 after = platform::SceneObject::Find("Navio")->transform().position();
    EXPECT_FLOAT_EQ(after.y, -2.25f);
    EXPECT_NEAR(after.x, wreck.x, 0.1f);
    EXPECT_FALSE(platform::SceneObject::Find("Canhao")->GetComponent<zalvora::Canhao>()->disparou);
    // What shows is the wreck, settled with its list, not the sailing rig.
    platform::SceneObject& ship = *platform::SceneObject::Find("Navio");
    ASSERT_NE(ship.FindChild("NavioInteiro"), nullptr);
    EXPECT_FALSE(ship.FindChild("NavioInteiro")->activeInHierarchy());
    platform::SceneObject* wreckLook = ship.FindChild("Naufragio");
    ASSERT_NE(wreckLook, nullptr);
    EXPECT_TRUE(wreckLook->activeInHierarchy());
    const glm::vec3 tilt = wreckLook->transform().localEulerAngles();
    EXPECT_NEAR(tilt.x, content::beach::kWreckList, 0.5f);
    EXPECT_NEAR(std::remainder(tilt.z, 360.0f), -content::beach::kWreckBowDown, 0.5f);
}

// The ship sails out and back in beyond the view's edges whatever the
// screen's shape, in the menu's view and the match's: at each wrap bound its
// nearest end lies just off screen, and a little further in it would show.
TEST_F(BeachFixture, TheShipWrapsOutOfSightAtEveryScreenShape) {
    const struct { int w, h; } screens[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1080}, {800, 1280}};
    for (const auto& screen : screens)
        for (const bool match : {false, true}) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + (match ? " match" : " menu"));
            zalvora::ResetClassWideState();
            driver.engine().SetScreenSize(screen.w, screen.h);
            if (match) Play(zalvora::ModoDeJogo::POR_TEMPO);
            else driver.LoadScene(content::kMatchScene);
            driver.Step(2);
            auto& cenario = *platform::SceneObject::Find("CenarioManager")->GetComponent<zalvora::CenarioManager>();
            const float z = platform::SceneObject::Find("Navio")->transform().position().z;
            const float end = content::beach::kShipHalfLength;
            auto onScreen = [&](float x, float y) {
                const glm::vec2 p = content::Bot::ToScreen({x, y, z});
                return p.x >= 0 && p.x <= static_cast<float>(screen.w);
            };
            for (const float y : {0.0f, 10.0f}) {
                // Gone at the far bound: its stern; coming in at the near bound: its bow.
                EXPECT_FALSE(onScreen(cenario.xFinalDoNavio - end, y));
                EXPECT_FALSE(onScreen(cenario.xInicialDoNavio + end, y));
                EXPECT_TRUE(onScreen(cenario.xFinalDoNavio - end - 4, y));
                EXPECT_TRUE(onScreen(cenario.xInicialDoNavio + end + 4, y));
            }
        }
}

TEST_F(BeachFixture, AHighWideKickAtThePalmCrownDropsACoconutThatCracksOnTheSand) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    // Aimed at the leaves of the palm that leans over the beach.
    const glm::vec3 crown = platform::SceneObject::Find("Copa1")->transform().position();
    BotAimsUntil(crown, [] { return platform::SceneObject::Find("CaiCoco") == nullptr; });
    EXPECT_LE(bot.kicks(), 2);
    EXPECT_EQ(trophies->reports, std::vector<std::string>{Id(zalvora::TrofeusEnum::CAI_COCO)});
    EXPECT_EQ(audio->Starts("cocoCai"), 1);
    // It falls from the crown and breaks where it lands.
    driver.RunUntil([&] { return CountTagged("CocoQuebrado") == 1; }, 300, 1.0 / 60, "the coconut cracks");
    EXPECT_EQ(CountTagged("Coco"), 0);
    EXPECT_EQ(audio->Starts("cocoQuebra"), 1);
    // One coconut per load: the crown's trigger has gone.
    BotKicks(1);
    EXPECT_EQ(trophies->reports.size(), 1u);
}

TEST_F(BeachFixture, TheWavesPlayUnderTheMatchAndTheShipSailsOnAcrossAReplay) {
    Play(zalvora::ModoDeJogo::NORMAL);
    EXPECT_EQ(audio->Starts("ondas"), 1);
    driver.StepSeconds(4);
    const float x = platform::SceneObject::Find("Navio")->transform().position().x;
    EXPECT_NEAR(x, content::beach::kShipStart.x + 4 * zalvora::CenarioManager::kVelocidadeDoNavio, 0.05f);
    content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::NORMAL);
    driver.Step(2);
    EXPECT_GT(platform::SceneObject::Find("Navio")->transform().position().x, x);
    EXPECT_LT(platform::SceneObject::Find("Navio")->transform().position().x, x + 0.05f);
}

TEST_F(BeachFixture, TheFrameRingsAndTheNetSwishesEachWithItsOwnSound) {
    const float post = content::tuning::kGoalHalfWidth + content::tuning::kPostThickness / 2;
    const struct { const char* what; glm::vec3 target; const char* heard; const char* notHeard; } cases[] = {
        {"into the empty corner", TopCorner(1), "rede", "trave"},
        {"on the post", {-post, 1.0f, 0}, "trave", "defesa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zalvora::ResetClassWideState();
        Play(zalvora::ModoDeJogo::POR_TEMPO);
        Keeper().SetEnabled(false);
        audio->Clear();
        KickAndJudge(c.target);
        driver.Step(30);
        EXPECT_GE(audio->Starts(c.heard), 1);
        EXPECT_EQ(audio->Starts(c.notHeard), 0);
    }
}

// The sounds are made on background threads: whoever asks first, from any
// thread, gets the one set once it is made. Those kept at half the rate
// last as long as they were made (the waves' loop 8 s, the opening as long
// as its three notes), so none plays at the wrong speed.
TEST(MatchSoundsTest, OneSetForEveryAskerAndHalvedClipsKeepTheirLength) {
    std::vector<std::future<const content::MatchSounds*>> asks;
    for (int i = 0; i < 4; ++i)
        asks.push_back(std::async(std::launch::async, [i] {
            if (i % 2 == 0) content::PrepareSounds();
            return &content::Sounds();
        }));
    const content::MatchSounds* sounds = asks[0].get();
    for (std::size_t i = 1; i < asks.size(); ++i) EXPECT_EQ(asks[i].get(), sounds);
    const struct {
        const char* name;
        const platform::AudioClip* clip;
        int rate;
        float seconds;
    } cases[] = {
        {"ondas", sounds->ondas.get(), 22050, 8.0f},
        {"trilha", sounds->trilha.get(), 22050, 8 * 0.4f},
        {"abertura", sounds->abertura.get(), 44100, 3 * 0.12f},
        {"gameover", sounds->gameOver.get(), 22050, 3 * 0.25f},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.clip, nullptr) << c.name;
        EXPECT_EQ(c.clip->sampleRate(), c.rate) << c.name;
        EXPECT_NEAR(c.clip->length(), c.seconds, 0.01f) << c.name;
    }
}

// Nothing the first picture does not show is made for it: a match scene
// built and run before the first frame is presented has no sound made yet
// (its waves and music wait for theirs); once that frame is shown they are
// made in the background, and the waves are heard.
TEST(MatchSoundsTest, NoSoundIsMadeBeforeTheFirstPictureAndTheWavesAreHeardAfterIt) {
    const content::MatchSounds& sounds = content::Sounds();
    const platform::AudioClip* all[] = {
        sounds.chute.get(),  sounds.areia.get(),  sounds.colisao.get(),    sounds.defesa.get(), sounds.abertura.get(),
        sounds.gameOver.get(), sounds.trilha.get(), sounds.clique.get(),   sounds.checkbox.get(), sounds.gol.get(),
        sounds.errou.get(),  sounds.pausar.get(), sounds.retomar.get(),    sounds.ondas.get(),  sounds.trave.get(),
        sounds.rede.get(),   sounds.tiroCanhao.get(), sounds.afundar.get(), sounds.cocoCai.get(), sounds.cocoQuebra.get()};
    for (const auto* clip : all)
        if (clip->ready()) GTEST_SKIP() << "an earlier case of this process made the sounds";
    zalvora::ResetClassWideState();
    testing_support::HeadlessDriver driver;
    platform::RecordingMixer& audio = platform::RecordingMixer::Install();
    platform::FirstFrameGate::Hold();
    content::PrepareSounds();
    content::RegisterScenes(driver.engine());
    content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::NORMAL);
    driver.Step(3);
    for (const auto* clip : all) EXPECT_FALSE(clip->ready()) << clip->name();
    EXPECT_EQ(audio.Starts("ondas"), 0);
    platform::FirstFrameGate::Open();
    content::MakeSounds();  // waits for the threads making them
    for (const auto* clip : all) EXPECT_TRUE(clip->ready()) << clip->name();
    driver.Step();
    EXPECT_EQ(audio.Starts("ondas"), 1);
    zalvora::ResetClassWideState();
}

}  // namespace
