/*
 * Checks the interface sounds, which are played through static functions on one shared player
 * object. Two scenes are built from the same lambda, so loading the second brings in a rival
 * player, while an empty scene shows what happens without one. The sounds are observed by clip
 * name through the recording mixer, which SetUp installs before a scene is loaded. The class-wide
 * state is reset before and after a test, because the current player is shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include "game/ClassWideState.h"
#include "game/helpers/SonsUIHelper.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/SceneObject.h"
#include "support/HeadlessDriver.h"

using namespace zalvora;
using platform::SceneObject;

namespace {

class SonsFixture : public ::testing::Test {
protected:
    testing_support::HeadlessDriver driver;
    platform::RecordingMixer* audio = nullptr;

    void SetUp() override {
        ResetClassWideState();
        audio = &platform::RecordingMixer::Install();
        auto scene = [] {
            auto& o = SceneObject::Create("Sons");
            auto& s = o.AddComponent<SonsUIHelper>();
            // The clip takes the name of its child object, and that name is what Starts is asked
            // about later. A 0.3 second tone is still playing when a second click follows at once.
            auto src = [&](const char* name) {
                auto& child = SceneObject::Create(name, &o);
                auto& a = child.AddComponent<platform::AudioSource>();
                a.clip = platform::AudioClip::Create(name, platform::AudioSynth::Tone(440, 0.3f));
                return &a;
            };
            s.clickBotao = src("click");
            s.checkbox = src("checkbox");
            s.somDeGol = src("gol");
            s.errouGol = src("errou");
            s.pausar = src("pausar");
            s.retomar = src("retomar");
        };
        driver.RegisterScene(0, "empty", [] {});
        driver.RegisterScene(1, "A", scene);
        driver.RegisterScene(2, "B", scene);
    }
    void TearDown() override { ResetClassWideState(); }
};

TEST_F(SonsFixture, WithoutAPlayerEverySoundIsSilentAndOnlyGetInstanceLogs) {
    driver.LoadScene(0);
    SonsUIHelper::ClickBotao();
    SonsUIHelper::Gol();
    // This has to come before the GetInstance call below, which does write to the log.
    EXPECT_TRUE(driver.LogLines().empty());
    EXPECT_EQ(SonsUIHelper::GetInstance(), nullptr);
    EXPECT_TRUE(driver.LogContains("SonsUIHelper nao tem instance"));
}

TEST_F(SonsFixture, EachOperationPlaysItsSourceAndAClickRestarts) {
    driver.LoadScene(1);
    // The operations are static, so plain function pointers are enough to pair them with clip
    // names.
    const std::pair<void (*)(), const char*> ops[] = {
        {&SonsUIHelper::ClickBotao, "click"}, {&SonsUIHelper::Checkbox, "checkbox"}, {&SonsUIHelper::Gol, "gol"},
        {&SonsUIHelper::ErrouGol, "errou"},   {&SonsUIHelper::Pausar, "pausar"},     {&SonsUIHelper::Retomar, "retomar"},
    };
    for (const auto& [op, clip] : ops) {
        op();
        EXPECT_EQ(audio->Starts(clip), 1) << clip;
    }
    SonsUIHelper::ClickBotao();  // again while the first is playing: the same source restarts
    EXPECT_EQ(audio->Starts("click"), 2);
    EXPECT_FALSE(SonsUIHelper::GetInstance()->clickBotao->time() > 0.01f);
}

TEST_F(SonsFixture, FirstPlayerLivesAcrossLoadsAndLaterCopiesGo) {
    driver.LoadScene(1);
    SonsUIHelper* first = SonsUIHelper::GetInstance();
    ASSERT_NE(first, nullptr);
    driver.LoadScene(2);
    // Objects are counted after this step, by which time the copy that came with scene B must be
    // gone.
    driver.Step();
    EXPECT_EQ(SonsUIHelper::GetInstance(), first);
    int players = 0;
    for (const auto& o : driver.engine().objects())
        if (o->GetComponent<SonsUIHelper>()) ++players;
    EXPECT_EQ(players, 1);
    // The sources are children of the player, so this also shows that they survived the load with
    // it.
    SonsUIHelper::Gol();
    EXPECT_EQ(audio->Starts("gol"), 1);
}

}  // namespace
