#pragma once
// A short toast for each trophy earned during a match: its picture and its
// name for about 2.5 s, fed by the achievements service's unlock event.
// Trophies earned close together queue and show one after the other.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "game/social/TrofeusEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {
class AchievementsService;
}

namespace zalvora {

class AvisoTrofeu final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> caixa;  // the toast itself, shown while one is up
    platform::Ref<platform::Image> imagem;
    platform::Ref<platform::Text> lbNome;
    // The look of each trophy, from the scene; its caption ("Trophy" and its
    // name) comes from the text table.
    std::function<std::shared_ptr<const platform::Texture>(TrofeusEnum)> texturaDe;
    float duracao = 2.5f;  // seconds of real time: a pause does not hold a toast up

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Queues the toast of the trophy with this achievement id (unknown ids are ignored).
    void Avisar(const std::string& idConquista);
    std::size_t NaFila() const { return fila_.size(); }
    bool Mostrando() const { return restante_ > 0; }

private:
    void Mostrar(TrofeusEnum t);
    std::deque<TrofeusEnum> fila_;
    float restante_ = 0;
    platform::AchievementsService* servico_ = nullptr;
    platform::ListenerId ouvinte_ = 0;
};

}  // namespace zalvora
