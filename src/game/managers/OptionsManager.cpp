/*
 * Loads the settings page from the stored options and writes each change back as the player makes
 * it. Start fetches the shared Opcoes object and seeds the switches and the language index; after
 * that the toggle handlers read the control's state and pass it on. Language and zoom changes
 * finish in AtualizarTexto, so the captions follow them. The zoom is kept in the key-value store
 * and not in a member, so it is read back through GetAjusteTela wherever it is needed.
 */
#include "game/managers/OptionsManager.h"

#include <array>
#include <cmath>

#include "game/BuildSettings.h"
#include "game/ClassWideState.h"
#include "game/GameInfo.h"
#include "game/Opcoes.h"
#include "game/helpers/IdiomaHelper.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/GUIRects.h"
#include "platform/core/Application.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

platform::Ref<OptionsManager> OptionsManager::instance;

namespace {
const ClassWideReset kReset{&OptionsManager::ResetClassWide};
}  // namespace

void OptionsManager::Awake() { instance = this; }

void OptionsManager::Start() {
    opcoes = Opcoes::GetInstance();
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player.
    if (platform::Toggle* t = audioToggle.Get()) t->SetIsOnWithoutNotify(opcoes->GetAudio());
    if (platform::Toggle* t = economicoToggle.Get()) t->SetIsOnWithoutNotify(opcoes->GetModoEconomico());
    indiceIdioma = static_cast<std::int32_t>(IdiomaHelper::GetIdioma());
    // Highest index AlternarIdioma may reach. The index is cast straight to Idioma, so 0 to 4 must
    // all be valid languages.
    maxIdioma = 4;
    TextosHelper::SetTexto(lbIdioma, IdiomaHelper::GetIdiomaLocalmente());
    AtualizarTexto();
}

void OptionsManager::OnEnable() {
    if (GameInfo::UsandoGamepad())
        if (platform::Button* b = btIdiomaEsq.Get()) b->Select();
    AtualizarTexto();
}

// Reads neither opcoes nor the language index, so OnEnable can call it whether or not Start has
// run.
void OptionsManager::AtualizarTexto() {
    using T = TextosHelper;
    T::SetTexto(lbAudio, Textos::AUDIO);
    T::SetTexto(lbEconomico, Textos::MODO_ECONOMICO);
    T::SetTexto(lbCabecalho, Textos::CONFIGURACOES);
    T::SetTexto(lbBtVoltar, Textos::VOLTAR);
    T::SetTexto(lbCreditos, Textos::CREDITOS);
    // Reuses the caption the line above has just set, so that line must come first; without that
    // label the text is looked up.
    T::SetTexto(lbBtCreditos, lbCreditos ? lbCreditos->text : T::GetTexto(Textos::CREDITOS));
    T::SetTexto(lbDesenvolvidoPor, T::GetTexto(Textos::DESENVOLVIMENTO) + "\n" +
                                       std::string(BuildSettings::kCreditoDesenvolvedor) + "\n(" +
                                       std::string(BuildSettings::kSiteDesenvolvedor) + ")");
    T::SetTexto(lbAudioPor, T::GetTexto(Textos::TRL_FX_AUDIO) + "\n" + std::string(BuildSettings::kCreditoAudio) +
                                "\n(" + std::string(BuildSettings::kSiteAudio) + ")");
    T::SetTexto(lbVersao, std::string("v").append(platform::Application::version()));  // "v" + temporary: GCC 12 -Wrestrict
    T::SetTexto(lbAjusteTela, TextosExtras::AJUSTE_TELA);
    // Rounded rather than truncated, so a product falling just under a whole percent still shows
    // it: 0.85 gives "85 %".
    T::SetTexto(lbValorAjusteTela, std::to_string(static_cast<int>(std::lround(GetAjusteTela() * 100))) + " %");
}

void OptionsManager::ToggleAudio(bool clickUsuario) {
    if (clickUsuario) SonsUIHelper::Checkbox();
    // Covers a call that arrives before Start has fetched the options.
    if (!opcoes) opcoes = Opcoes::GetInstance();
    if (platform::Toggle* t = audioToggle.Get()) opcoes->SetAudio(t->isOn());
}

void OptionsManager::ToggleEconomico(bool clickUsuario) {
    if (clickUsuario) SonsUIHelper::Checkbox();
    if (!opcoes) opcoes = Opcoes::GetInstance();
    if (platform::Toggle* t = economicoToggle.Get()) opcoes->SetModoEconomico(t->isOn());
}

// Moves one language per call whatever the size of dir, and wraps at both ends: right from 4 gives
// 0, left from 0 gives 4. A dir of 0 applies the current index again, without the click sound.
void OptionsManager::AlternarIdioma(std::int32_t dir) {
    if (dir != 0) {
        SonsUIHelper::ClickBotao();
        if (dir > 0) indiceIdioma = indiceIdioma + 1 > maxIdioma ? 0 : indiceIdioma + 1;
        else indiceIdioma = indiceIdioma - 1 < 0 ? maxIdioma : indiceIdioma - 1;
    }
    // The language is set before the captions are looked up, so that they are fetched under the
    // new one.
    IdiomaHelper::SetIdioma(static_cast<Idioma>(indiceIdioma));
    TextosHelper::SetTexto(lbIdioma, IdiomaHelper::GetIdiomaLocalmente());
    TextosHelper::AtualizarIdioma();
    AtualizarTexto();
}

float OptionsManager::GetAjusteTela() {
    if (!platform::Store::HasKey(kChaveAjusteTela)) return 1.0f;
    const float v = platform::Store::GetFloat(kChaveAjusteTela, 1.0f);
    return std::isfinite(v) ? v : 1.0f;
}

void OptionsManager::AlterarAjusteTela(std::int32_t dir) {
    SonsUIHelper::ClickBotao();
    // Whole steps of 5 %, so the value never drifts between steps.
    const long passos = std::lround(GetAjusteTela() / kPassoAjuste) + dir;
    // In steps the limits are 16 and 20. From 1.00, one step down is 19, stored as 0.95; one step
    // up is 21, clamped back to 20.
    const long minimo = std::lround(kAjusteMinimo / kPassoAjuste), maximo = std::lround(kAjusteMaximo / kPassoAjuste);
    const float valor = static_cast<float>(std::clamp(passos, minimo, maximo)) * kPassoAjuste;
    // Stored before AtualizarTexto runs, because the percentage label reads the value back from
    // the store.
    platform::Store::SetFloat(kChaveAjusteTela, valor);
    AplicarAjusteTela(valor);
    AtualizarTexto();
}

void OptionsManager::AplicarAjusteTela(float valor) {
    // The overlay's layout at once; the menus' canvases read the key each frame.
    if (auto rects = GUIRects::GetInstance()) rects->AtualizarMatriz(valor);
}

}  // namespace zalvora
