/*
 * Checks the options record: its defaults, the two options that act on the engine at once (audio
 * on the listener volume, economy mode on the target frame rate), and its storage. The options
 * share the "pij" text with the player record, and it is PlayerInfo that reads them back, putting
 * a new Opcoes in place of the live one. Tests that expect stored options therefore create the
 * player record first.
 */
#include "game/Opcoes.h"

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/PlayerInfo.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"

namespace zalvora_test {
namespace {

using platform::Application;
using platform::AudioListener;
using platform::Store;
using zalvora::Opcoes;
using zalvora::PlayerInfo;

class OpcoesTest : public GameFixture {};

TEST_F(OpcoesTest, FirstStartDefaultsAndTheirEffects) {
    // Neither value is a default, so the checks below show that creating the record sets both.
    AudioListener::SetVolume(0.3f);
    Application::SetTargetFrameRate(15);
    auto o = Opcoes::GetInstance();
    EXPECT_FALSE(o->GetSocial());
    EXPECT_TRUE(o->GetNarracao());
    EXPECT_TRUE(o->GetAudio());
    EXPECT_TRUE(o->GetVibrar());
    EXPECT_FALSE(o->GetModoEconomico());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Opcoes::GetInstance(), o);
}

// Flag set -> listener volume and target frame rate.
struct EfeitoCase {
    bool audio, economico;
    float volume;
    int fps;
};

class OpcoesEffects : public OpcoesTest, public ::testing::WithParamInterface<EfeitoCase> {};

TEST_P(OpcoesEffects, SettersAndConstructionApplyThem) {
    const auto& c = GetParam();
    auto o = Opcoes::GetInstance();
    o->SetAudio(c.audio);
    o->SetModoEconomico(c.economico);
    EXPECT_EQ(AudioListener::volume(), c.volume);
    EXPECT_EQ(Application::targetFrameRate(), c.fps);

    // The opposite flags go first to move both values away, so the second construction has to
    // apply its own. For audio off and economy on, the first call gives 1.0 and 60, the second 0.0
    // and 30.
    Opcoes::NewInstance(false, true, !c.audio, true, !c.economico);
    Opcoes::NewInstance(false, true, c.audio, true, c.economico);
    EXPECT_EQ(AudioListener::volume(), c.volume);
    EXPECT_EQ(Application::targetFrameRate(), c.fps);
}

INSTANTIATE_TEST_SUITE_P(Flags, OpcoesEffects,
                         ::testing::Values(EfeitoCase{true, false, 1.0f, 60}, EfeitoCase{false, false, 0.0f, 60},
                                           EfeitoCase{true, true, 1.0f, 30}, EfeitoCase{false, true, 0.0f, 30}));

TEST_F(OpcoesTest, OtherSettersChangeOnlyWhatIsStored) {
    auto o = Opcoes::GetInstance();
    o->SetSocial(true);
    o->SetNarracao(false);
    o->SetVibrar(false);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Saving the options writes the whole "pij" text, so the untouched player part appears too,
    // with 0 goals and no trophy.
    o->SalvarAlteracoes();
    EXPECT_EQ(Store::GetString("pij"),
              R"({"op":{"s":true,"n":false,"a":true,"v":false,"me":false},"p":{"g":"0","t":""}})");
}

TEST_F(OpcoesTest, AStoredRecordAppliesItsEffectsWhenThePlayerRecordLoads) {
    Store::SetString("pij", R"({"op":{"s":false,"n":true,"a":false,"v":true,"me":true},"p":{"g":"3","t":""}})");
    Store::Save();
    NewProcess();
    // A new engine starts at full volume; the stored "a":false takes effect only once the player
    // record is created.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    PlayerInfo::GetInstance();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(OpcoesTest, AudioOffSurvivesASaveAndARestart) {
    PlayerInfo::GetInstance();
    Opcoes::GetInstance()->SetAudio(false);
    Opcoes::GetInstance()->SalvarAlteracoes();
    NewProcess();
    PlayerInfo::GetInstance();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Opcoes::GetInstance()->GetAudio());
}

TEST_F(OpcoesTest, LoadingReplacesTheLiveRecordButAnEarlierReferenceKeepsItsObject) {
    // Loading does not update this object, so code that holds on to an options pointer across a
    // load keeps seeing the old values.
    auto antes = Opcoes::GetInstance();
    Store::SetString("pij", R"({"op":{"s":true,"n":true,"a":true,"v":true,"me":false},"p":{"g":"0","t":""}})");
    PlayerInfo::GetNewInstance();
    EXPECT_NE(Opcoes::GetInstance(), antes);
    EXPECT_TRUE(Opcoes::GetInstance()->GetSocial());
    EXPECT_FALSE(antes->GetSocial());
}

TEST_F(OpcoesTest, NothingStoredLeavesTheLiveOptionsAlone) {
    auto o = Opcoes::NewInstance(true, false, false, false, true);
    PlayerInfo::GetNewInstance();
    // With no "pij" text there is nothing to load, so even a new player record leaves the same
    // options object in place.
    EXPECT_EQ(Opcoes::GetInstance(), o);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

// Changing an option before the player record exists, then saving: creating
// the record loads the stored options, and the changes must still win.
TEST_F(OpcoesTest, ChangesSavedBeforeThePlayerRecordExistsAreNotLost) {
    Store::SetString("pij", R"({"op":{"s":false,"n":true,"a":true,"v":true,"me":false},"p":{"g":"6","t":"BRONZE"}})");
    auto o = Opcoes::GetInstance();
    o->SetAudio(false);
    o->SalvarAlteracoes();
    // The same object must still be live after the save. The stored text then combines its
    // "a":false with the goals "6" and "BRONZE" read from the store.
    EXPECT_EQ(Opcoes::GetInstance(), o);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Store::GetString("pij"),
              R"({"op":{"s":false,"n":true,"a":false,"v":true,"me":false},"p":{"g":"6","t":"BRONZE"}})");
}

}  // namespace
}  // namespace zalvora_test
