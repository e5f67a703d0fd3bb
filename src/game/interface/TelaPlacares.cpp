/*
 * Builds the rows of the list as text and rewrites them when the screen is enabled or the mode is
 * switched. The shown mode starts from GameManager's and then lives in modoDeJogoApresentado; both
 * the loading and the button state read it, so it must be set before CarregarPlacares runs. Names
 * are measured and cut in UTF-16 units, never in bytes.
 */
#include "game/interface/TelaPlacares.h"

#include <cstdio>

#include "game/GameInfo.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/managers/GameManager.h"
#include "game/social/PlacaresManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/Utf8.h"

namespace zalvora {

namespace {
bool Controle(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }
std::size_t Unidades(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }
}  // namespace

std::size_t TelaPlacares::TamanhoUtf16(std::string_view texto) {
    std::size_t n = 0;
    // Next moves i past the character it decodes, which is why the loop header has no increment.
    for (std::size_t i = 0; i < texto.size();) n += Unidades(platform::utf8::Next(texto, i));
    return n;
}

std::string TelaPlacares::NomeParaLinha(std::string_view nome, std::size_t maxUnidades) {
    // With a limit of 20, a name of 25 units keeps at most 19 and the ellipsis takes the last
    // place; a name of exactly 20 is kept whole.
    const bool corta = TamanhoUtf16(nome) > maxUnidades;
    // Room for the ellipsis when cutting.
    const std::size_t limite = corta ? (maxUnidades > 0 ? maxUnidades - 1 : 0) : maxUnidades;
    std::string out;
    std::size_t usadas = 0;
    for (std::size_t i = 0; i < nome.size();) {
        char32_t cp = platform::utf8::Next(nome, i);
        if (usadas + Unidades(cp) > limite) break;  // never half of a surrogate pair
        usadas += Unidades(cp);
        // Inside the name a space keeps a whole cell of the fixed pitch.
        if (Controle(cp) || cp == U' ') cp = 0x00A0;
        platform::utf8::Append(out, cp);
    }
    // With a limit of 0 the result stays empty, since even the ellipsis would exceed it.
    if (corta && maxUnidades > 0) out += "\u2026";
    return out;
}

std::string TelaPlacares::GetPontilhado(std::int32_t nCaracteres) {
    std::string s = " ";
    for (std::int32_t i = nCaracteres; i < static_cast<std::int32_t>(kLarguraNomeEGols); ++i) s += ". ";
    return s;
}

std::string TelaPlacares::FormatarLinha(std::size_t posicao, std::string_view nome, std::int32_t gols) {
    char numero[24];
    std::snprintf(numero, sizeof numero, "%02zu", posicao);
    const std::string golsTexto = std::to_string(gols);
    const std::string nomeLinha = NomeParaLinha(nome, kMaxNome);
    // Measured on the name after cutting. "Ana" with 12 goals gives 5, so the leader has 15 pairs;
    // a 20-unit name gives more than 20 and leaves a single space.
    const auto n = static_cast<std::int32_t>(TamanhoUtf16(nomeLinha) + golsTexto.size());
    return std::string(numero) + ". " + nomeLinha + GetPontilhado(n) + golsTexto;
}

void TelaPlacares::OnEnable() {
    modoDeJogoApresentado = GameManager::GetModoDeJogo();
    CarregarPlacares();
    AtualizarTextos();
}

void TelaPlacares::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Escape)) fechou.Invoke();
}

void TelaPlacares::TrocarModoDeJogoApresentado(ModoDeJogo modo) {
    SonsUIHelper::ClickBotao();
    if (modo == modoDeJogoApresentado) return;
    modoDeJogoApresentado = modo;
    CarregarPlacares();
}

void TelaPlacares::CarregarPlacares() {
    const auto placares = PlacaresManager::GetInstance()->GetPlacaresPorModo(modoDeJogoApresentado);
    if (placares) {
        // Lines past the end of the list get kLinhaVazia, and results beyond the number of lines
        // are not shown.
        for (std::size_t i = 0; i < txtPlacares.size(); ++i) {
            platform::Text* linha = txtPlacares[i].Get();
            if (!linha) continue;
            if (i < placares->size()) {
                const Placar& p = (*placares)[i];
                linha->text = FormatarLinha(i + 1, p.GetNomeJogador(), p.GetGols());
            } else {
                linha->text = std::string(kLinhaVazia);
            }
        }
    }
    AtualizarBotoes();
}

void TelaPlacares::AtualizarTextos() {
    TextosHelper::SetTexto(lbPlacares, TextosHelper::GetTexto(Textos::PLACARES) + ":");
    TextosHelper::SetTexto(lbBtPorTempo, Textos::POR_TEMPO);
    TextosHelper::SetTexto(lbBtNormal, Textos::NORMAL);
    TextosHelper::SetTexto(lbBtVoltar, Textos::VOLTAR);
}

void TelaPlacares::AtualizarBotoes() {
    // Both are enabled first, so that only the button of the mode on show ends up disabled.
    if (btNormal) btNormal->interactable = true;
    if (btTempo) btTempo->interactable = true;
    const bool normal = modoDeJogoApresentado == ModoDeJogo::NORMAL;
    platform::Button* mostrado = normal ? btNormal.Get() : btTempo.Get();
    platform::Button* outro = normal ? btTempo.Get() : btNormal.Get();
    if (mostrado) mostrado->interactable = false;
    // The focus goes to the other button, because the one for the current mode has just been
    // disabled.
    if (GameInfo::UsandoGamepad() && outro) platform::EventSystem::SetSelectedGameObject(&outro->sceneObject());
}

}  // namespace zalvora
