#pragma once
// The game-over screen: once the overlay has counted the goals up, the
// player may store the match's result under a typed name in the local
// leaderboard, and open the leaderboard screen over this one. The save and
// leaderboard buttons do nothing until the overlay calls SetAtivo(true).
#include <string>

#include "game/interface/TelaPlacares.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace zalvora {

class TelaGameOverManager final : public platform::Component {
public:
    platform::Ref<platform::InputField> inputField;
    platform::Ref<platform::Text> txtGols;  // one of the screen's fields; nothing uses or fills it
    platform::Ref<platform::SceneObject> panelSalvarPontos;
    platform::Ref<TelaPlacares> telaPlacares;
    platform::Ref<platform::RectTransform> transforPanelPontos;
    platform::Ref<platform::Text> lbGameOver;
    platform::Ref<platform::Text> lbBtDeNovo;
    platform::Ref<platform::Text> lbBtPlacares;
    platform::Ref<platform::Text> lbPSalvarPlacar;
    platform::Ref<platform::Text> lbSalvar;
    platform::Ref<platform::Text> lbGols;
    platform::Ref<platform::SceneObject> panelBotoes;
    platform::Ref<platform::Button> btPlacares;
    std::string defaultInsiraSeuNome;
    bool ativo = false;
    // The caption of the menu button (the button itself is the overlay's).
    platform::Ref<platform::Text> lbBtMenu;

    void OnEnable() override;
    void OnDisable() override;

    // Bound to the name field being selected: clears the placeholder.
    void SelecionaInputField();
    void SetAtivo(bool vl) { ativo = vl; }
    bool GetAtivo() const { return ativo; }
    void ClickBotaoPlacares();
    // The save button (and Enter in the name field).
    void SalvarNomeNoPlacar();

private:
    void AbrirTelaPlacares();
    void FecharTelaPlacares();
    platform::Sequence AbrirPlacares();

    platform::ListenerId ouvinteFechou_ = 0;
};

}  // namespace zalvora
