#pragma once
// The settings page inside the main menu's settings area: the language
// (left and right), the audio switch, the battery-saving switch, the
// screen fit, the credits captions and the version line.
//
// The battery-saving switch shows the stored modoEconomico and changes it
// (the target frame rate follows at once). The screen fit steps the zoom of
// the overlay, stored under "ajusteTela", from 80 % to 100 % by 5 %, and
// reaches the layout at once. Both are saved with the rest of the options
// when the settings area closes.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace zalvora {

class Opcoes;

class OptionsManager final : public platform::Component {
public:
    platform::Ref<platform::Toggle> audioToggle;
    platform::Ref<platform::Text> lbIdioma;
    platform::Ref<platform::Text> lbCabecalho;
    platform::Ref<platform::Text> lbAudio;
    platform::Ref<platform::Text> lbEconomico;
    platform::Ref<platform::Button> btIdiomaEsq;
    platform::Ref<platform::Text> lbBtVoltar;
    platform::Ref<platform::Text> lbBtCreditos;
    platform::Ref<platform::Text> lbCreditos;
    platform::Ref<platform::Text> lbDesenvolvidoPor;
    platform::Ref<platform::Text> lbAudioPor;
    platform::Ref<platform::Text> lbVersao;
    // This game's own: the battery-saving switch and the screen fit.
    platform::Ref<platform::Toggle> economicoToggle;
    platform::Ref<platform::Text> lbAjusteTela;
    platform::Ref<platform::Text> lbValorAjusteTela;

    static constexpr const char* kChaveAjusteTela = "ajusteTela";
    static constexpr float kAjusteMinimo = 0.80f;
    static constexpr float kAjusteMaximo = 1.00f;
    static constexpr float kPassoAjuste = 0.05f;

    static platform::Ref<OptionsManager> instance;
    static OptionsManager* GetInstance() { return instance.Get(); }
    static void ResetClassWide() { instance.Reset(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void ToggleAudio(bool clickUsuario);
    void ToggleEconomico(bool clickUsuario);
    void AlternarIdioma(std::int32_t dir);
    // Steps the screen fit by dir steps of 5 %, within 80 % to 100 %.
    void AlterarAjusteTela(std::int32_t dir);

    std::int32_t GetIndiceIdioma() const { return indiceIdioma; }
    // The stored zoom (1 when none is stored, or what is stored is not a
    // number).
    static float GetAjusteTela();

private:
    void AtualizarTexto();
    // Hands the zoom to the overlay's layout.
    static void AplicarAjusteTela(float valor);

    std::shared_ptr<Opcoes> opcoes;
    std::int32_t indiceIdioma = 0;
    std::int32_t maxIdioma = 4;
};

}  // namespace zalvora
