#include "content/StandIns.h"

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace content {

void StandInSplash::Start() { platform::SceneManager::LoadScene(kMatchScene); }

void StandInMenu::Start() {
    // A replay starts without the intro; otherwise run it and leave, like the menu does.
    if (zalvora::GameManager::GetJogando() || !gameManager) return;
    StartSequence(Intro());
}

platform::Sequence StandInMenu::Intro() {
    if (zalvora::GameManager* gm = gameManager.Get()) co_await gm->IniciarJogo();
    platform::SceneObject::Destroy(sceneObject());
}

}  // namespace content
