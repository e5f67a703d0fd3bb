/*
 * Queues a toast for each unlocked trophy and shows them one at a time. Awake subscribes to the
 * achievements service, whose event carries an id; Avisar turns the id into a trophy and queues
 * it, and Update ends the current toast and takes the next.
 */
#include "game/interface/AvisoTrofeu.h"

#include "game/helpers/TextosHelper.h"
#include "game/managers/TrofeuManager.h"
#include "platform/core/Time.h"
#include "platform/services/AchievementsService.h"

namespace zalvora {

void AvisoTrofeu::Awake() {
    servico_ = &platform::AchievementsService::Current();
    // The listener captures a Ref and tests it before the call, so an event that arrives after
    // this component is gone does nothing.
    platform::Ref<AvisoTrofeu> self(this);
    ouvinte_ = servico_->OnUnlocked.AddListener([self](const std::string& id) {
        if (self) self->Avisar(id);
    });
}

void AvisoTrofeu::OnDestroy() {
    // Only from the service we listen to: a replaced one took its listeners along.
    if (servico_ && servico_ == &platform::AchievementsService::Current()) servico_->OnUnlocked.RemoveListener(ouvinte_);
    servico_ = nullptr;
}

void AvisoTrofeu::Avisar(const std::string& id) {
    for (const auto& t : TrofeuManager::GetTrofeus())
        if (t && t->GetCodigoRedeSocial() == id) {
            fila_.push_back(t->codigo);
            return;
        }
}

void AvisoTrofeu::Mostrar(TrofeusEnum t) {
    if (platform::Image* img = imagem.Get()) {
        img->texture = texturaDe ? texturaDe(t) : nullptr;
    }
    TextosHelper::SetTexto(lbNome, TextosHelper::GetTexto(Textos::TROFEU) + "\n" + TextosHelper::GetTextoTrofeu(t));
    if (caixa) caixa->SetActive(true);
    restante_ = duracao;
}

void AvisoTrofeu::Update() {
    if (restante_ > 0) {
        restante_ -= platform::Time::unscaledDeltaTime();
        // Once the time has run out, control goes on to the queue, so a waiting toast follows in
        // the same frame.
        if (restante_ > 0) return;
        if (caixa) caixa->SetActive(false);
    }
    if (!fila_.empty()) {
        const TrofeusEnum t = fila_.front();
        fila_.pop_front();
        Mostrar(t);
    }
}

}  // namespace zalvora
