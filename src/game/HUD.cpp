#include "game/HUD.h"

#include "game/PlayerInfo.h"

namespace zalvora {

void HUD::Start() { playerInfo = PlayerInfo::GetInstance(); }

void HUD::MostrarPanelReviver() {
    if (panelReviver) panelReviver->SetActive(true);
}

void HUD::OcultarPanelReviver() {
    if (panelReviver) panelReviver->SetActive(false);
}

void HUD::DesativarBotoesReviver() {
    // The buttons stop answering while the video is on.
    if (btSimReviver) btSimReviver->SetActive(false);
    if (btNaoReviver) btNaoReviver->SetActive(false);
}

}  // namespace zalvora
