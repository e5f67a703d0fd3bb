#include "content/EncaixeDoCanvas.h"

#include <algorithm>
#include <cmath>

#include "game/managers/OptionsManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace content {

float EncaixeDoCanvas::Peso(glm::vec2 tela, glm::vec2 ref, glm::vec2 caixa) {
    if (tela.x <= 0 || tela.y <= 0) return 1.f;
    const float lw = std::log(tela.x / ref.x), lh = std::log(tela.y / ref.y);
    // Following the height, the box fits when the canvas is at least as wide.
    const float alvo = std::log(std::min(tela.y / ref.y, tela.x / caixa.x));
    if (lh <= alvo || lh - lw <= 0) return 1.f;
    return std::clamp((alvo - lw) / (lh - lw), 0.f, 1.f);
}

void EncaixeDoCanvas::Aplicar() {
    platform::Engine* e = platform::Engine::Current();
    auto* scaler = GetComponent<platform::CanvasScaler>();
    if (!e || !scaler) return;
    const auto area = platform::Application::safeArea();  // where the canvas is laid out
    const glm::vec2 tela{area.width, area.height};
    scaler->matchWidthOrHeight = Peso(tela, referencia, caixaSegura);
    // A larger reference draws everything smaller.
    scaler->referenceResolution = referencia / std::clamp(zalvora::OptionsManager::GetAjusteTela(), 0.5f, 1.5f);
}

}  // namespace content
