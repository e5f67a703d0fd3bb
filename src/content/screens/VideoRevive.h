#pragma once
// The revive's video where the platform has no advertising SDK of its own
// and the simulated one plays it: while its ad is on screen, a full-screen
// panel over the whole interface shows, between two black bars, the match's
// goals again from a side camera (the beach when there was none), the
// seconds left to the reward and a close button. Closing it early is a
// video closed without the reward: the match then ends.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace content {
class ReplayDosGols;
}

namespace content::screens {

// Over the overlay's canvas and everything on it.
inline constexpr int kOrdemVideo = 40;

class VideoSimulado final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> painel;
    platform::Ref<platform::Text> lbContagem;
    platform::Ref<platform::SceneObject> btFechar;
    // The revive panel's box and veil, hidden while the video plays, so the
    // beach shows through.
    platform::Ref<platform::SceneObject> caixaReviver;
    platform::Ref<platform::Image> veuReviver;
    // What plays in the video; none: the beach.
    platform::Ref<ReplayDosGols> replay;

    void Update() override;
    // The close button: the viewer stops the video before its end.
    void Fechar();

private:
    float alfaDoVeu_ = -1.f;
};

// Builds the panel on a canvas of its own; it hides itself until a video plays.
VideoSimulado& BuildVideoSimulado(platform::SceneObject& panelReviver);

}  // namespace content::screens
