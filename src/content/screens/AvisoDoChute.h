#pragma once
// Feedback over the match beyond the goal's own text: a kick that does not
// score slides "Saved!", "Off the woodwork!", "Over" or "Wide" across like
// the goal text does, and until the match's first kick a hint at the bottom
// tells a pointer player how to kick (and, in a time trial, that the clock
// waits for it).
// Texts from the text table, in the current language.
#include <glm/glm.hpp>

#include "content/ToqueNaTrave.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"

namespace zalvora {
class GameManager;
}

namespace content::screens {

class AvisoDoChute final : public platform::Component {
public:
    platform::Ref<zalvora::GameManager> gm;
    platform::Ref<platform::Text> lbAviso;
    platform::Ref<platform::Text> lbAvisoSombra;  // the same words, dark, just below and to the right
    platform::Ref<platform::Text> lbDica;

    void Update() override;

private:
    platform::Sequence Deslizar();
    platform::Ref<ToqueNaTrave> trave_;  // the ball's
    bool errouAntes_ = false;
    bool cruzou_ = false;
    glm::vec3 ondeCruzou_{0.0f};
    platform::SequenceHandle deslizando_{};
};

// Builds the sliding text and the hint on the overlay canvas.
AvisoDoChute& BuildAvisoDoChute(platform::SceneObject& canvas, zalvora::GameManager& gm);

}  // namespace content::screens
