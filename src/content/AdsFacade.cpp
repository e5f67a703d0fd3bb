#include "content/AdsFacade.h"

#include "game/ads/AnunciosHelper.h"
#include "game/ads/AnunciosHelperEditorProxy.h"
#include "platform/core/SceneObject.h"

namespace content {

void BuildAdsFacade() {
    platform::SceneObject& ads = platform::SceneObject::Create("AnunciosHelper");
    if (platform::AdvertisingSdk::Current()) ads.AddComponent<zalvora::AnunciosHelper>();
    else ads.AddComponent<zalvora::AnunciosHelperEditorProxy>();
}

}  // namespace content
