#pragma once
// Keeps a menu canvas's safe box on screen at any window shape: its scaler
// follows the height while the screen is wide enough, and leans toward the
// width on narrow (portrait) screens just enough for the box to fit. The
// stored screen fit ("ajusteTela", 1 when none) scales the whole canvas,
// so a change on the settings page shows at once.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace content {

class EncaixeDoCanvas final : public platform::Component {
public:
    glm::vec2 referencia{1280.f, 800.f};
    glm::vec2 caixaSegura{640.f, 680.f};  // canvas units that must stay on screen

    void Awake() override { Aplicar(); }
    void Update() override { Aplicar(); }

    // The weight for a screen size (0 follows the width, 1 the height).
    static float Peso(glm::vec2 tela, glm::vec2 referencia, glm::vec2 caixaSegura);

private:
    void Aplicar();
};

}  // namespace content
