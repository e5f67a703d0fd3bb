// Application (system language, screen, frame rate, time) and Random.
#include "CoreFixture.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/ScopedEnv.h"

using namespace platform;
using core_test::CoreTest;

namespace {

using EnvVar = testing_support::ScopedEnv;

}  // namespace

// The start of the string decides the language, so "de_DE@euro" is German whatever follows. The
// last rows guard the match: "p" is too short for a code and "ept" holds "pt" but not at its
// start, so both fall back to English, as "fr_FR" does.
TEST(Application, LanguageFromLocale) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"pt_BR.UTF-8", SystemLanguage::Portuguese}, {"pt", SystemLanguage::Portuguese},
        {"es_ES.UTF-8", SystemLanguage::Spanish},    {"de_DE@euro", SystemLanguage::German},
        {"it_IT", SystemLanguage::Italian},          {"en_US.UTF-8", SystemLanguage::English},
        {"fr_FR", SystemLanguage::English},          {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},          {"", SystemLanguage::English},
        {"p", SystemLanguage::English},              {"ept", SystemLanguage::English},
    };
    for (const auto& [locale, lang] : cases) EXPECT_EQ(lang, Application::LanguageFromLocale(locale)) << locale;
}

TEST(Application, SystemLanguageTakesTheFirstSetOfLcAllLcMessagesLang) {
    using V = std::optional<std::string>;
    // nullopt stands for a variable that is not set and "" for one set to nothing; both have to
    // fall through to the next variable, so the rows keep them apart.
    struct Case {
        V all, messages, lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"de_DE", "pt_BR", "es_ES", SystemLanguage::German},
        {std::nullopt, "pt_BR", "es_ES", SystemLanguage::Portuguese},
        {"", "it_IT", "es_ES", SystemLanguage::Italian},  // empty counts as unset
        {std::nullopt, std::nullopt, "es_ES", SystemLanguage::Spanish},
        {std::nullopt, "", "", SystemLanguage::English},
        {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
        {"en_GB", "pt_BR", "pt_BR", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        // Every row names all three variables, so the locale of the machine running the test
        // cannot decide the result. The guards are locals of the loop body and are gone before the
        // next row makes its own.
        EnvVar a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
        EXPECT_EQ(c.expected, Application::systemLanguage())
            << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
    }
}

TEST_F(CoreTest, ScreenFrameRateAndQuit) {
    // The size the engine was made with; a new size shows in what the
    // camera projects (see AspectFollowsTheScreen).
    EXPECT_EQ(1280, Application::screenWidth());
    EXPECT_EQ(800, Application::screenHeight());
    EXPECT_FALSE(Application::version().empty());
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(30, Application::targetFrameRate());
    EXPECT_FALSE(Application::quitRequested());
    // Quitting is a request: the call returns and leaves a flag to be read.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(CoreTest, TimeScaledUnscaledAndCapped) {
    // Starting values are kept because the checks below are on differences; nothing here relies on
    // the clock starting at zero.
    const std::uint64_t frame0 = Time::frameCount();
    const double t0 = Time::time(), r0 = Time::realtimeSinceStartup();
    d().Step(1, 0.5);  // a long stall is capped in scaled time only
    EXPECT_FLOAT_EQ(1.0f / 3.0f, Time::deltaTime());
    EXPECT_FLOAT_EQ(0.5f, Time::unscaledDeltaTime());
    // The scale acts on the steps after it: 0.1 s at half speed is 0.05 s of scaled time.
    Time::SetTimeScale(0.5f);
    d().Step(1, 0.1);
    EXPECT_FLOAT_EQ(0.05f, Time::deltaTime());
    EXPECT_FLOAT_EQ(0.1f, Time::unscaledDeltaTime());
    // A negative scale is stored as 0, so the next step adds no scaled time but still counts as a
    // frame and still moves real time.
    Time::SetTimeScale(-2);
    EXPECT_EQ(0.0f, Time::timeScale());
    d().Step(1, 0.1);
    EXPECT_EQ(0.0f, Time::deltaTime());
    EXPECT_EQ(frame0 + 3, Time::frameCount());
    // Scaled time adds up to 1/3 (capped) + 0.05 (halved) + 0 (stopped); real time gets the whole
    // 0.5 + 0.1 + 0.1 = 0.7.
    EXPECT_NEAR(t0 + 1.0 / 3.0 + 0.05, Time::time(), 1e-6);
    EXPECT_NEAR(r0 + 0.7, Time::realtimeSinceStartup(), 1e-6);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random::Seed(1234);
    // Both flags end the loop early. The limit of 2^27 draws is about eight times the number of
    // possible values, so each end is expected some eight times before it runs out.
    bool sawMin = false, sawMax = false;
    // 2^24 + 1 equally likely values: both ends come out within a few
    // times 2^24 draws.
    for (long i = 0; i < (1L << 27) && !(sawMin && sawMax); ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        // Compared exactly on purpose: a value merely close to the end would not show that the end
        // itself can be drawn.
        sawMin |= v == -2.0f;
        sawMax |= v == 3.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(Random, RangesAndSeeding) {
    EXPECT_EQ(4.5f, Random::Range(4.5f, 4.5f));
    for (int i = 0; i < 1000; ++i) {
        // Float bounds given in the wrong order still span the same range.
        const float swapped = Random::Range(1.0f, -1.0f);
        ASSERT_GE(swapped, -1.0f);
        ASSERT_LE(swapped, 1.0f);
        const int n = Random::Range(0, 3);  // integers exclude the maximum
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // An integer range with nothing in it returns its first argument, so (7, 2) gives 7 and is not
    // swapped as the float bounds are.
    EXPECT_EQ(7, Random::Range(7, 7));
    EXPECT_EQ(7, Random::Range(7, 2));
    Random::Seed(99);
    const float a = Random::Range(0.0f, 100.0f);
    const int b = Random::Range(0, 1000);
    // The same seed must bring back the same sequence, so the float and the integer are drawn in
    // the same order as before.
    Random::Seed(99);
    EXPECT_EQ(a, Random::Range(0.0f, 100.0f));
    EXPECT_EQ(b, Random::Range(0, 1000));
}

// A device's own log (Android's) takes the lines standard error would get.
TEST(LogSink, TakesTheLinesUntilReset) {
    std::vector<std::string> seen;
    platform::Log::SetSink([&](std::string_view l) { seen.emplace_back(l); });
    platform::Log::Write("one");
    platform::Log::SetStderr(false);  // muted means muted, whatever the sink
    platform::Log::Write("two");
    // Reset also detaches the sink, which holds a reference to the local list; "three" must not
    // reach it.
    platform::Log::Reset();
    platform::Log::Write("three");
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
}

// The part of the screen nothing hides, from the backend's insets; insets
// that would hide more than a quarter on a side are held to a quarter.
TEST_F(CoreTest, TheSafeAreaIsTheScreenLessItsInsets) {
    using platform::Application;
    // Insets read left, top, right, bottom. In the last row the left 900 is held to 250 (a quarter
    // of 1000), the top -5 counts as 0 and the bottom 400 is held to 125 (a quarter of 500), which
    // leaves 750 by 375.
    const struct {
        const char* what;
        platform::ScreenInsets insets;
        Application::Area expected;
    } cases[] = {
        {"nothing hidden", {}, {0, 0, 1000, 500}},
        {"a notch on each end", {60, 0, 40, 0}, {60, 0, 900, 500}},
        {"top and bottom", {0, 30, 0, 20}, {0, 30, 1000, 450}},
        {"absurd insets", {900, -5, 0, 400}, {250, 0, 750, 375}},
    };
    d().engine().SetScreenSize(1000, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d().engine().SetSafeInsets(c.insets);
        const Application::Area a = Application::safeArea();
        EXPECT_FLOAT_EQ(a.x, c.expected.x);
        EXPECT_FLOAT_EQ(a.y, c.expected.y);
        EXPECT_FLOAT_EQ(a.width, c.expected.width);
        EXPECT_FLOAT_EQ(a.height, c.expected.height);
    }
}
