#pragma once
// RenderScene: what a renderer draws, per engine. Renderers, lights and
// particle systems add themselves when enabled on an active object and
// leave when disabled, deactivated or destroyed. It also simulates the
// particles (after every LateUpdate, scaled time) and holds the ambient
// light. The lists may hold handles that read none; skip those.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class MeshRenderer;
class Light;
class ParticleSystem;

class RenderScene final : public EngineModule {
public:
    static RenderScene& Get();   // created on first use
    static RenderScene* Find();  // none when nothing has used it

    int order() const override { return module_order::kRenderScene; }
    void AfterLateUpdate(float delta) override;

    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particles_; }

    glm::vec3 ambientLight{0.45f, 0.48f, 0.55f};

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);

private:
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace platform
