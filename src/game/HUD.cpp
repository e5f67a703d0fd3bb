#include "game/HUD.h"

namespace zalvora {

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
