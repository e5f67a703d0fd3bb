// The match overlay and the post-match screens as the renderer draws them,
// in-process on SDL's offscreen driver, at the screen sizes the game meets:
// the overlay in both modes, the pause menu, the revive panel, the game-over
// panel after its count and the leaderboard with entries. Each picture is
// checked by its pixels where the labels must be: inside the screen, in
// their own colour. ZALVORA_E2E_KEEP=DIR keeps every picture to look at.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "content/Bot.h"
#include "content/Scenes.h"
#include "e2e/DesktopFixture.h"
#include "game/HUD.h"
#include "game/PlayerInfo.h"
#include "game/managers/GameManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "game/social/PlacaresManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/TextLayoutBounds.h"

namespace {

using namespace platform;
using zalvora::ModoDeJogo;
namespace uit = platform::ui_testing;

struct Size {
    const char* label;
    int w, h;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.label; }  // not its bytes (pointers)

class OverlayPictures : public e2e::DesktopFixture<::testing::TestWithParam<Size>> {
protected:
    void SetUp() override {
        Random::Seed(99);
        ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = GetParam().w, .height = GetParam().h, .scenes = true}));
        bot_ = std::make_unique<content::Bot>(engine(), 5);
    }
    void TearDown() override {
        bot_.reset();  // before the engine it drives
        DesktopFixture::TearDown();
    }
    // One frame; what the test and the bot press goes in after the window's
    // own events, as a player's hand would. Frames are long (15 per second):
    // every one is drawn by the software rasterizer, and the match only has
    // to get from one picture to the next.
    static constexpr int kFps = 15;
    void Frame(const std::function<void()>& press = {}) {
        backend().PumpEvents(engine());
        if (press) press();
        if (useBot_) bot_->BeforeFrame();
        engine().Frame(1.0 / kFps);
        if (useBot_) bot_->AfterFrame();
    }
    // Frames until `pred` holds, at most `seconds` of game time. The bounds
    // are a few times what the match takes, so that a step that never
    // comes fails in seconds (every frame is drawn in software).
    bool RunUntil(const std::function<bool()>& pred, int seconds, const char* what) {
        for (int i = 0; i < seconds * kFps; ++i) {
            if (pred()) return true;
            Frame();
        }
        ADD_FAILURE() << "not within " << seconds << " s: " << what;
        return false;
    }
    e2e::Image Shot(const std::string& name) {
        return DesktopFixture::Shot(std::string(GetParam().label) + "-" + name + ".png", [this] {
            backend().PumpEvents(engine());
            engine().Frame(0);
        });
    }
    zalvora::HUD& Hud() { return *zalvora::GameManager::GetInstance()->hud; }

    std::unique_ptr<content::Bot> bot_;
    bool useBot_ = true;
};

// The text command a widget (retained) or a style (immediate mode) drew with this text.
std::optional<DrawCommand> FindText(const DrawList& list, const std::string& object, const std::string& text = "") {
    for (const auto& c : list)
        if (c.kind == DrawCommand::Kind::Text && c.objectName == object && (text.empty() || c.text == text) && c.layout &&
            !c.layout->glyphs.empty())
            return c;
    return std::nullopt;
}

// The label is drawn: its letters lie inside the picture, and enough pixels
// among them have its colour.
void ExpectLabel(const e2e::Image& img, const std::optional<DrawCommand>& c, const std::string& what,
                 int minHits = 12) {
    ASSERT_TRUE(c.has_value()) << what << " is not drawn";
    const Rect r = testing_support::GlyphBounds(*c->layout);
    EXPECT_GE(r.x, -0.5f) << what;
    EXPECT_GE(r.y, -0.5f) << what;
    EXPECT_LE(r.xMax(), static_cast<float>(img.width) + 0.5f) << what;
    EXPECT_LE(r.yMax(), static_cast<float>(img.height) + 0.5f) << what;
    EXPECT_GE(c->layout->size.y, 10.f) << what << " is too small to read";
    const int want[3] = {static_cast<int>(c->color.r * 255), static_cast<int>(c->color.g * 255),
                         static_cast<int>(c->color.b * 255)};
    int hits = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(img.height, static_cast<int>(r.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(img.width, static_cast<int>(r.xMax())); ++x) {
            const std::uint8_t* p = img.At(x, y);
            if (std::abs(p[0] - want[0]) + std::abs(p[1] - want[1]) + std::abs(p[2] - want[2]) < 60) ++hits;
        }
    EXPECT_GE(hits, minHits) << what << " has no pixels of its colour at " << r.x << "," << r.y << " " << r.width << "x"
                        << r.height;
}

// Every visible widget of the panel lies inside the screen.
void ExpectInside(const std::string& panel, int w, int h) {
    UiModule* ui = UiModule::Get();
    SceneObject* root = uit::FindWidget(panel);
    ASSERT_TRUE(ui && root);
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.activeSelf()) return;
        if (auto r = ui->ScreenRect(o)) {
            EXPECT_GE(r->x, -1.f) << o.name();
            EXPECT_GE(r->y, -1.f) << o.name();
            EXPECT_LE(r->xMax(), w + 1.f) << o.name();
            EXPECT_LE(r->yMax(), h + 1.f) << o.name();
        }
        for (SceneObject* c : o.children()) walk(*c);
    };
    for (SceneObject* c : root->children()) walk(*c);
}

TEST_P(OverlayPictures, EveryScreenOfTheMatchIsDrawnReadableAndInside) {
    const int w = GetParam().w, h = GetParam().h;
    // Two results already stored, to see the list.
    zalvora::PlacaresManager::GetInstance()->SalvarPlacar(zalvora::Placar(ModoDeJogo::NORMAL, "Bia", 3));
    zalvora::PlacaresManager::GetInstance()->SalvarPlacar(
        zalvora::Placar(ModoDeJogo::NORMAL, "Um nome muito comprido demais para a linha", 1));

    content::PlayDirectly(engine(), ModoDeJogo::NORMAL);
    Frame();
    bot_->aim = content::Bot::Aim::Wide;
    bot_->acceptRevive = false;
    bot_->afterMatch = content::Bot::AfterMatch::SaveAndShowLeaderboard;
    bot_->name = "\u00C9lise";
    // The overlay, once faded in.
    ASSERT_TRUE(RunUntil([&] { return Hud().hudPronto && Hud().alfaFade <= 0; }, 5, "the overlay"));
    {
        const e2e::Image img = Shot("overlay-normal");
        ExpectLabel(img, FindText(uit::LastGuiDrawList(), "gols", "0"), "goal count");
        ExpectLabel(img, FindText(uit::LastGuiDrawList(), "chances", "0"), "attempt marker");
        ExpectInside("PanelMenuInGame", w, h);
    }
    // A kick gone wide: the used attempt is marked.
    ASSERT_TRUE(RunUntil([&] { return zalvora::PlayerInfo::GetInstance()->GetChances() == 4; }, 5, "a miss"));
    Frame();
    {
        const e2e::Image img = Shot("overlay-used");
        ExpectLabel(img, FindText(uit::LastGuiDrawList(), "chancesX", "X"), "used attempt");
    }
    // The pause menu, by the back key.
    // The bot's hands off while the test presses.
    useBot_ = false;
    ASSERT_TRUE(RunUntil([&] { return zalvora::GameManager::GetInstance()->bola->podeChutar; }, 8, "the ball back"));
    Frame([this] {
        engine().input().Queue(InputEvent{InputEvent::Type::KeyDown, Key::Escape});
        engine().input().Queue(InputEvent{InputEvent::Type::KeyUp, Key::Escape});
    });
    ASSERT_TRUE(Hud().jogoEmPausa);
    {
        const e2e::Image img = Shot("pause");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbPausado"), "pause title");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btRetomarJogoText"), "continue");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btVoltarMenuText"), "menu");
        ExpectInside("PanelMenuPausa", w, h);
    }
    Frame([] { ASSERT_TRUE(uit::Click("btRetomarJogo")); });
    ASSERT_FALSE(Hud().jogoEmPausa);
    useBot_ = true;
    // The revive panel after five misses.
    ASSERT_TRUE(RunUntil([&] { return uit::VisibleInHierarchy("PanelReviver"); }, 30, "the revive offer"));
    {
        const e2e::Image img = Shot("revive");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbReviver"), "offer");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btSimReviverText"), "watch");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btNaoReviverText"), "cancel");
        ExpectInside("PanelReviver", w, h);
    }
    // Declined: the game-over panel, after its count.
    ASSERT_TRUE(RunUntil([&] { return Hud().telaGameOver && Hud().telaGameOver->GetAtivo(); }, 5, "the count"));
    {
        const e2e::Image img = Shot("gameover");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbGameOver"), "game over title");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbGolsFinal"), "goal total");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btJogarDeNovoText"), "play again");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btSalvarText"), "save");
        ExpectInside("PanelGameOver", w, h);
    }
    // The name saved: the leaderboard with its entries.
    ASSERT_TRUE(RunUntil([&] { return bot_->finished(); }, 5, "the leaderboard"));
    Frame();
    {
        const e2e::Image img = Shot("leaderboard");
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbPlacares"), "leaderboard title");
        for (const char* line : {"txtPlacar1", "txtPlacar2", "txtPlacar3"})
            ExpectLabel(img, FindText(uit::CanvasDrawList(), line), line);
        // The empty line is dots only, a few softened pixels at small sizes: drawn and inside.
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "txtPlacar10"), "empty line", 0);
        ExpectLabel(img, FindText(uit::CanvasDrawList(), "btVoltarPlacaresText"), "back");
        ExpectInside("TelaPlacares", w, h);
        EXPECT_EQ(uit::WidgetText("txtPlacar1"), "01. Bia . . . . . . . . . . . . . . . . 3");
    }
}

TEST_P(OverlayPictures, TheTimeTrialClockAndTheGamepadCrosshairShow) {
    useBot_ = false;  // before the first kick: the clock stands at the start
    content::PlayDirectly(engine(), ModoDeJogo::POR_TEMPO);
    // A controller plugged in (after the window's own report of none).
    Frame([this] {
        InputEvent pad{InputEvent::Type::Joysticks};
        pad.joysticks = {"Test Pad"};
        engine().input().Queue(pad);
    });
    ASSERT_TRUE(RunUntil(
        [&] { return Hud().hudPronto && Hud().alfaFade <= 0 && zalvora::GameManager::GetInstance()->bola->podeChutar; },
        5, "the overlay and the ball ready"));
    Frame();  // the crosshair follows the aim point
    const e2e::Image img = Shot("overlay-timetrial");
    ExpectLabel(img, FindText(uit::CanvasDrawList(), "lbTempoRestante", "01:30"), "clock");
    ExpectLabel(img, FindText(uit::LastGuiDrawList(), "gols", "0"), "goal count");
    EXPECT_FALSE(FindText(uit::LastGuiDrawList(), "chances").has_value()) << "no attempt markers in a time trial";
    ExpectInside("PanelHUDporTempo", GetParam().w, GetParam().h);
    // The crosshair: inside the screen, its white ring drawn.
    ASSERT_TRUE(uit::VisibleInHierarchy("MiraUI"));
    const auto mira = UiModule::Get()->ScreenRect(*uit::FindWidget("MiraUI"));
    ASSERT_TRUE(mira.has_value());
    EXPECT_GE(mira->x, 0.f);
    EXPECT_GE(mira->y, 0.f);
    EXPECT_LE(mira->xMax(), static_cast<float>(img.width));
    EXPECT_LE(mira->yMax(), static_cast<float>(img.height));
    int white = 0;
    for (int y = static_cast<int>(mira->y); y < static_cast<int>(mira->yMax()); ++y)
        for (int x = static_cast<int>(mira->x); x < static_cast<int>(mira->xMax()); ++x) {
            const std::uint8_t* p = img.At(x, y);
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
        }
    EXPECT_GT(white, 40) << "no crosshair ring at " << mira->x << "," << mira->y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverlayPictures,
                         ::testing::Values(Size{"w1280x800", 1280, 800}, Size{"w1920x1080", 1920, 1080},
                                           Size{"w1024x768", 1024, 768}, Size{"w2560x1080", 2560, 1080},
                                           Size{"w800x1280", 800, 1280}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
