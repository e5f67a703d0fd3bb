/*
 * Runs the name entry and the leaderboard visit after a match. OnEnable fills the captions and
 * puts a prompt in the name field; saving compares the field with that prompt to tell whether a
 * name was typed. A save hides its panel, records the goals and opens the leaderboard at the end
 * of the frame. While the leaderboard is open the buttons are hidden, and a listener on its
 * closing event brings them back; a listener id of 0 means none is registered.
 */
#include "game/managers/TelaGameOverManager.h"

#include "game/GameInfo.h"
#include "game/PlayerInfo.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/TelaPlacares.h"
#include "game/managers/GameManager.h"
#include "game/social/PlacaresManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

void TelaGameOverManager::OnEnable() {
    // Looked up at each enabling, so it follows the current language. The field and this member
    // must get the same string, or an untouched prompt would pass for a name.
    defaultInsiraSeuNome = TextosHelper::GetTexto(Textos::INSERIR_NOME);
    if (platform::InputField* campo = inputField.Get()) {
        campo->SetText(defaultInsiraSeuNome);
        // Shown once the field is cleared for typing.
        if (auto* dica = dynamic_cast<platform::Text*>(campo->placeholder.Get())) dica->text = defaultInsiraSeuNome;
    }
    TextosHelper::SetTexto(lbGameOver, Textos::GAME_OVER);
    TextosHelper::SetTexto(lbBtDeNovo, Textos::DE_NOVO);
    TextosHelper::SetTexto(lbBtPlacares, Textos::PLACARES);
    TextosHelper::SetTexto(lbPSalvarPlacar, Textos::P_SALVAR_PLACAR);
    TextosHelper::SetTexto(lbSalvar, Textos::SALVAR);
    TextosHelper::SetTexto(lbGols, Textos::GOLS);
    TextosHelper::SetTexto(lbBtMenu, TextosExtras::MENU);
}

void TelaGameOverManager::OnDisable() {
    // A screen going away stops listening to the leaderboard it opened.
    if (ouvinteFechou_ && telaPlacares) telaPlacares->fechou.RemoveListener(ouvinteFechou_);
    ouvinteFechou_ = 0;
}

void TelaGameOverManager::SelecionaInputField() {
    // Clears the prompt only; a name already typed stays when the field is selected again.
    if (inputField && inputField->text() == defaultInsiraSeuNome) inputField->SetText("");
}

void TelaGameOverManager::ClickBotaoPlacares() {
    if (ativo) AbrirTelaPlacares();
}

void TelaGameOverManager::SalvarNomeNoPlacar() {
    if (!ativo || !inputField || inputField->text() == defaultInsiraSeuNome) {
        platform::Log::Write("nao foi possivel salvar");
        return;
    }
    // With the save panel hidden, its button is no longer there to store the same result again.
    if (panelSalvarPontos) panelSalvarPontos->SetActive(false);
    if (transforPanelPontos) transforPanelPontos->SetLocalPosition({0, 20, 0});
    PlacaresManager::GetInstance()->SalvarPlacar(
        Placar(GameManager::GetModoDeJogo(), inputField->text(), PlayerInfo::GetInstance()->GetGols()));
    StartSequence(AbrirPlacares());
}

// Calls AbrirTelaPlacares directly, so ativo is not tested a second time after the wait.
platform::Sequence TelaGameOverManager::AbrirPlacares() {
    co_await platform::EndOfFrame();
    AbrirTelaPlacares();
}

void TelaGameOverManager::AbrirTelaPlacares() {
    SonsUIHelper::ClickBotao();
    TelaPlacares* tela = telaPlacares.Get();
    if (!tela) return;
    tela->sceneObject().SetActive(true);
    if (panelBotoes) panelBotoes->SetActive(false);
    // Registers once: opening the leaderboard again while the id is set must not add a second
    // listener, or one closing would run the handler twice.
    if (!ouvinteFechou_) {
        platform::Ref<TelaGameOverManager> self(this);
        ouvinteFechou_ = tela->fechou.AddListener([self] {
            if (self) self->FecharTelaPlacares();
        });
    }
}

void TelaGameOverManager::FecharTelaPlacares() {
    SonsUIHelper::ClickBotao();
    if (TelaPlacares* tela = telaPlacares.Get()) {
        tela->fechou.RemoveListener(ouvinteFechou_);
        // Zeroed along with the removal, so the next opening registers again.
        ouvinteFechou_ = 0;
        tela->sceneObject().SetActive(false);
    }
    if (panelBotoes) panelBotoes->SetActive(true);
    // Comes after the panel is shown again, so that the gamepad focus lands on a button that is
    // back on screen.
    if (GameInfo::UsandoGamepad() && btPlacares) platform::EventSystem::SetSelectedGameObject(&btPlacares->sceneObject());
}

}  // namespace zalvora
