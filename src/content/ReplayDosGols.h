#pragma once
// The match's goals again, for the revive's video: the ball's and the
// keeper's poses are kept over the last seconds of every kick that went in
// (the last few goals, in fixed memory), and while the video plays a
// look-alike ball and keeper replay them in a loop before a side camera.
// The real ball and keeper are hidden meanwhile and the match's camera
// stands aside; everything is put back when the video ends.
#include <optional>
#include <span>
#include <vector>

#include "platform/animation/TransformRecorder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace zalvora {
class Bola;
}

namespace content {

// Which goal shows `seconds` into the loop, and how far into it: each kept
// goal plays its length and holds its last picture for `pausa`, oldest
// first, then the loop starts again. None when no goal was kept.
struct EscolhaDoReplay {
    int gol = -1;
    float segundos = 0.f;
};
EscolhaDoReplay EscolherGol(std::span<const float> duracoes, float pausa, float seconds);

class ReplayDosGols final : public platform::Component {
public:
    // The real ones: recorded, and hidden while the replay plays.
    platform::Ref<zalvora::Bola> chute;  // says when the kick starts
    platform::Ref<platform::SceneObject> bola;
    platform::Ref<platform::SceneObject> goleiro;
    platform::Ref<platform::Camera> cameraDoJogo;
    // The look-alikes and the side camera, shown only while the replay plays.
    platform::Ref<platform::SceneObject> bolaReplay;
    platform::Ref<platform::SceneObject> goleiroReplay;
    platform::Ref<platform::Camera> cameraReplay;

    // Tracks, in order: the ball, the keeper's root, then his bones.
    void Gravar(std::vector<platform::Ref<platform::Transform>> reais,
                std::vector<platform::Ref<platform::Transform>> copias);

    void LateUpdate() override;
    void OnDestroy() override { Parar(); }

    int GolsGuardados() const { return gravador_ ? gravador_->takeCount() : 0; }
    const platform::TransformRecorder* gravador() const { return gravador_ ? &*gravador_ : nullptr; }

    // Starts the loop; false (and nothing changes) with no goal kept.
    bool Tocar();
    void Avancar(float delta);
    void Parar();
    bool Tocando() const { return tocando_; }
    EscolhaDoReplay Atual() const { return atual_; }

private:
    void Mostrar(bool replay);
    platform::SceneObject* MiraDoChute() const;

    std::optional<platform::TransformRecorder> gravador_;
    std::vector<platform::Transform*> copias_;
    std::vector<platform::Ref<platform::Transform>> refsCopias_;
    std::vector<float> duracoes_;
    float acumulado_ = 0.f;
    int golsVistos_ = -1;
    int amostrasDoChute_ = -1;  // samples since the kick; -1 before it
    float restaDepoisDoGol_ = -1.f;  // counting down to keeping the goal
    bool tocando_ = false;
    float relogio_ = 0.f;
    EscolhaDoReplay atual_;
    // The real renderers' own switches, put back as they were.
    std::vector<std::pair<platform::Ref<platform::MeshRenderer>, bool>> escondidos_;
    // The gamepad crosshair, hidden over the replay and given back as it was.
    bool miraEstavaAtiva_ = false;
};

// Builds the look-alikes, the side camera and the recorder for this ball
// and keeper.
ReplayDosGols& BuildReplayDosGols(zalvora::Bola& bola, platform::SceneObject& goleiro,
                                  platform::Camera& cameraDoJogo);

}  // namespace content
