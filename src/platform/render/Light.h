#pragma once
// Light: a directional sun shining along its object's forward (+z) axis.
// The scene's ambient colour lives in RenderSettings.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;

    // The direction the light travels, in world space.
    glm::vec3 direction() const;
    // The first enabled light of an active object, or none.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

// Per engine: a new engine starts with the default.
class RenderSettings {
public:
    static glm::vec3 ambientLight();
    static void SetAmbientLight(const glm::vec3& color);
};

}  // namespace platform
