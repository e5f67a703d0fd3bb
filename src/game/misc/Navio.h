#pragma once
// The ship offshore: a cannonball entering its trigger sinks it, once for
// the whole process. The wreck's place and rotation outlive scene loads, so
// every later load shows it where it was left.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace zalvora {

class Navio final : public platform::Component {
public:
    static bool afundou;
    static glm::vec3 posAfundou;
    static glm::quat rotAfundou;
    platform::Ref<platform::AudioSource> audioSrc;

    static bool Afundou() { return afundou; }

    // Depths of the sinking: the target, and where the slide stops short of it.
    static constexpr float kProfundidade = -2.25f;
    static constexpr float kFimDoAfundamento = -2.15f;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void ResetClassWide();

private:
    platform::Sequence Afundar();
    void DesbloquearConquista();
};

}  // namespace zalvora
