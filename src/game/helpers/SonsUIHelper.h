#pragma once
// The one player of the short interface and match sounds. Class-wide calls
// so that anyone can sound feedback; silent while no player exists. Lives
// across scene loads; a later copy destroys itself.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zalvora {

class SonsUIHelper final : public platform::Component {
public:
    platform::Ref<platform::AudioSource> clickBotao;
    platform::Ref<platform::AudioSource> checkbox;
    platform::Ref<platform::AudioSource> somDeGol;
    platform::Ref<platform::AudioSource> errouGol;
    platform::Ref<platform::AudioSource> pausar;
    platform::Ref<platform::AudioSource> retomar;

    static platform::Ref<SonsUIHelper> instance;

    // Logs "SonsUIHelper nao tem instance" when there is none.
    static SonsUIHelper* GetInstance();
    static void ClickBotao() { Tocar(&SonsUIHelper::clickBotao); }
    static void Checkbox() { Tocar(&SonsUIHelper::checkbox); }
    static void Gol() { Tocar(&SonsUIHelper::somDeGol); }
    static void ErrouGol() { Tocar(&SonsUIHelper::errouGol); }
    static void Pausar() { Tocar(&SonsUIHelper::pausar); }
    static void Retomar() { Tocar(&SonsUIHelper::retomar); }

    void Awake() override;
    static void ResetClassWide() { instance.Reset(); }

private:
    static void Tocar(platform::Ref<platform::AudioSource> SonsUIHelper::*fonte);
};

}  // namespace zalvora
