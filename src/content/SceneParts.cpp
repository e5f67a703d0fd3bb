/*
 * Each helper does one small job of scene building and keeps no state, so they can be called in
 * any order.
 */
#include "content/SceneParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"

namespace content {

platform::MeshRenderer& Draw(platform::SceneObject& o, std::shared_ptr<const platform::Mesh> mesh,
                             const glm::vec4& color, std::shared_ptr<const platform::Texture> tex) {
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    // A new material per call: recolouring one object later leaves the others alone, even where
    // they share a mesh or texture.
    r.sharedMaterial = std::make_shared<platform::Material>(color, std::move(tex));
    return r;
}

platform::SceneObject& StaticBox(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                                 platform::SceneObject* parent) {
    platform::SceneObject& o = platform::SceneObject::Create(name, parent);
    o.transform().SetPosition(center);
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
}

glm::mat4 At(const glm::vec3& p) { return glm::translate(glm::mat4(1), p); }

// Samples at x/w and y/h, so a width of 4 gives u = 0, 0.25, 0.5 and 0.75. As 1 is left out, a
// function that repeats every 1 tiles without a doubled column.
std::shared_ptr<platform::Texture> Paint(int w, int h, const std::function<glm::vec4(float, float)>& f) {
    auto tex = std::make_shared<platform::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, f(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h)));
    return tex;
}

}  // namespace content
