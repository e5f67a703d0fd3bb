// The splash: the game's name over a drawn ball, the loading mask emptying
// over the ball, and the press-select message of TV boxes, which Splash
// fills and shows.
#include "content/screens/SplashScreen.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/Skin.h"
#include "game/Splash.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using platform::Texture;

namespace {

// A football seen from the front: a white disc with dark patches, soft
// edged, transparent around it.
std::shared_ptr<Texture> DrawnBall(int size) {
    auto tex = std::make_shared<Texture>(size, size, glm::vec4(0.f));
    tex->name = "splash-bola";
    tex->wrap = platform::TextureWrap::Clamp;
    const float r = size * 0.5f;
    // Patch centres in units of the radius: one in the middle, five around.
    std::vector<glm::vec2> patches{{0.f, 0.f}};
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(90.f + 72.f * static_cast<float>(i));
        patches.push_back({0.78f * std::cos(a), 0.78f * std::sin(a)});
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{(x + 0.5f - r) / r, (y + 0.5f - r) / r};
            const float d = glm::length(p);
            if (d > 1.f) continue;
            float dark = 0.f;
            for (const glm::vec2& c : patches) dark = std::max(dark, 1.f - glm::smoothstep(0.24f, 0.28f, glm::length(p - c)));
            const float shade = 1.f - 0.35f * glm::smoothstep(0.3f, 1.f, glm::length(p - glm::vec2(-0.3f, 0.35f)));
            const glm::vec3 white = glm::vec3(0.98f) * shade, black = glm::vec3(0.08f, 0.1f, 0.14f);
            const float edge = 1.f - glm::smoothstep(0.97f, 1.f, d);
            tex->SetPixel(x, y, glm::vec4(glm::mix(white, black, dark), edge));
        }
    return tex;
}

// The disc alone, for the loading mask.
std::shared_ptr<Texture> Disc(int size) {
    auto tex = std::make_shared<Texture>(size, size, glm::vec4(0.f));
    tex->wrap = platform::TextureWrap::Clamp;
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(glm::vec2((x + 0.5f - r) / r, (y + 0.5f - r) / r));
            tex->SetPixel(x, y, glm::vec4(1.f, 1.f, 1.f, 1.f - glm::smoothstep(0.97f, 1.f, d)));
        }
    return tex;
}

}  // namespace

zalvora::Splash& BuildSplashScreen() {
    SceneObject& canvas = s::CanvasDoMenu("SplashCanvas", 0);
    auto& group = canvas.AddComponent<platform::CanvasGroup>();

    SceneObject& fundo = s::Layer("SplashFundo", canvas, glm::vec4(1.f));
    auto& fundoImg = *fundo.GetComponent<platform::Image>();
    auto gradiente = Texture::VerticalGradient(4, 128, {0.93f, 0.82f, 0.58f, 1}, {0.25f, 0.58f, 0.88f, 1});
    // Stretched over the window it is never drawn smaller: no mip levels, so
    // a software rasterizer does not work out a level at every pixel (a
    // fifth of the splash's frame).
    gradiente->mipmaps = false;
    fundoImg.texture = gradiente;
    fundoImg.raycastTarget = false;

    s::NomeDoJogo("lbTitulo", canvas, s::Em(s::kCentro, {0, 215}, {620, 140}), 110);

    const s::Place bola = s::Em(s::kCentro, {0, -40}, {280, 280});
    s::Image("SplashBola", canvas, glm::vec4(1.f), bola).GetComponent<platform::Image>()->texture = DrawnBall(256);
    auto& mascara =
        *s::Image("MascaraLoading", canvas, {0.02f, 0.08f, 0.16f, 0.62f}, bola).GetComponent<platform::Image>();
    mascara.texture = Disc(128);
    mascara.fillMethod = platform::FillMethod::Radial360;
    mascara.fillOrigin = 2;  // from the top, clockwise
    mascara.fillAmount = 1.f;

    // A dark band low on the screen, so the white press-select message reads.
    s::Image("SplashFaixa", canvas, {0.02f, 0.08f, 0.16f, 0.45f}, s::Em(s::kCentro, {0, -285}, {4000, 76}));
    platform::Text& msg =
        s::TextoDe(s::Label("MsgPressSelect", canvas, "", s::Em(s::kCentro, {0, -285}, {620, 60}), s::kFonteBotao));
    msg.bold = true;
    msg.sceneObject().SetActive(false);

    auto& splash = canvas.AddComponent<zalvora::Splash>();
    splash.canvasGroup = &group;
    splash.mascaraLoading = &mascara;
    splash.msgPressSelect = &msg;
    return splash;
}

}  // namespace content::screens
