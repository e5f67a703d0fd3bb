/*
 * Works out where and how large the overlay is drawn within the visible part of the screen. Criar
 * picks the wide or the square layout by the ratio, and the base constructor then computes area,
 * offset and matrix and applies a stored zoom. SeguirTela makes the layout again when the screen
 * size has changed.
 */
#include "game/interface/GUIRects.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/ClassWideState.h"
#include "game/interface/GUIRectsSquare.h"
#include "game/interface/GUIRectsWide.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace zalvora {

float GUIRects::screenRatio = 0;
std::shared_ptr<GUIRects> GUIRects::instance;

namespace {
const ClassWideReset kReset{&GUIRects::ResetClassWide};
constexpr const char* kChaveAjuste = "ajusteTela";

// The overlay's screen is the part of it nothing hides (a phone's notch).
float Largura() { return platform::Application::safeArea().width; }
float Altura() { return platform::Application::safeArea().height; }
glm::vec3 Origem() {
    const auto a = platform::Application::safeArea();
    return {a.x, a.y, 0.f};
}
glm::ivec2 Tela() { return {platform::Application::screenWidth(), platform::Application::screenHeight()}; }

// Scales first and moves afterwards: a virtual x lands at offset.x + x * sx.
glm::mat4 Matriz(const glm::vec3& offset, float sx, float sy) {
    return glm::scale(glm::translate(glm::mat4(1.f), offset), glm::vec3(sx, sy, 1.f));
}
}  // namespace

void GUIRects::ResetClassWide() {
    screenRatio = 0;
    instance.reset();
}

float GUIRects::GetRatio() {
    // Zero means not computed yet. A computed ratio is at least 1, because portrait is inverted
    // below: 1080 by 1920 gives 0.5625, then about 1.78.
    if (screenRatio < 1) {
        const float h = Altura();
        float r = h > 0 ? Largura() / h : 1.f;
        if (!(r > 0) || !std::isfinite(r)) r = 1.f;  // no screen yet: a square one
        if (r < 1) r = 1.f / r;
        screenRatio = r;
    }
    return screenRatio;
}

std::shared_ptr<GUIRects> GUIRects::Criar() {
    screenRatio = GetRatio();
    if (screenRatio > 1.5f) return std::make_shared<GUIRectsWide>();
    return std::make_shared<GUIRectsSquare>();
}

std::shared_ptr<GUIRects> GUIRects::GetInstance() {
    if (!instance) instance = Criar();
    return instance;
}

std::shared_ptr<GUIRects> GUIRects::SeguirTela() {
    if (instance && instance->tela != Tela()) {
        // Criar goes through GetRatio, which would return the cached ratio of the former size if
        // it were not cleared first.
        screenRatio = 0;
        instance = Criar();
    }
    return GetInstance();
}

GUIRects::GUIRects(float widthFixo_, float heightFixo_, float fatorArea) : tela(Tela()) {
    heightFixo = heightFixo_;
    widthFixo = widthFixo_;
    const float sw = Largura(), sh = Altura();
    // The width follows the height, capped at the visible width: with height 1000, factor 1.5 and
    // width 1200, w becomes 1200 instead of 1500.
    w = sh * fatorArea;
    if (w > sw) w = sw;
    h = sh;
    offset = Origem() + glm::vec3((sw - w) * 0.5f, (sh - h) * 0.5f, 0.f);
    matrix = Matriz(offset, w / widthFixo, h / heightFixo);
    if (platform::Store::HasKey(kChaveAjuste)) {
        const float zoom = platform::Store::GetFloat(kChaveAjuste, 1.f);
        // A zoom of zero, below it or not a number would hide or mirror the
        // whole overlay: such a value is left aside and the area kept whole.
        if (std::isfinite(zoom) && zoom > 0) AtualizarMatriz(zoom);
        else platform::Log::Write("ajusteTela ignorado: " + std::to_string(zoom));
    }
}

// Leaves w and h unzoomed, so repeated calls do not add up. With w 1000, a visible width of 1200
// and zoom 0.5, the left margin is (1200 - 500) / 2 = 350.
void GUIRects::AtualizarMatriz(float vl) {
    const float sw = Largura(), sh = Altura();
    offset = Origem() + glm::vec3((sw - w * vl) * 0.5f, (sh - h * vl) * 0.5f, 0.f);
    matrix = Matriz(offset, w * vl / widthFixo, h * vl / heightFixo);
}

}  // namespace zalvora
