#include "content/Beach.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/MatchTuning.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace content {
namespace {
using platform::Mesh;
using platform::SceneObject;
using platform::Texture;
namespace t = tuning;

const glm::vec4 kSand{0.93f, 0.84f, 0.62f, 1};

platform::MeshRenderer& Draw(SceneObject& o, std::shared_ptr<const Mesh> mesh, const glm::vec4& color,
                             std::shared_ptr<const Texture> tex = nullptr) {
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = std::make_shared<platform::Material>(color, std::move(tex));
    return r;
}

SceneObject& StaticBox(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.transform().SetPosition(center);
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
}

}  // namespace

void BuildBeach() {
    // Sand: one wide slab, its top face at y = 0.
    SceneObject& areia = StaticBox("Areia", {0, -0.5f, 0}, {120, 1, 120});
    areia.SetTag("Areia");
    areia.GetComponent<platform::BoxCollider>()->SetFriction(0.8f);
    Draw(areia, Mesh::Box({120, 1, 120}), kSand,
         Texture::ValueNoise(128, 128, 16, {0.97f, 0.90f, 0.70f, 1}, {0.86f, 0.76f, 0.55f, 1}))
        .material()
        .mainTextureScale = {12, 12};

    // Sea and sky behind the goal; the backdrop also stops aiming rays.
    SceneObject& mar = SceneObject::Create("Mar");
    mar.transform().SetPosition({0, 0.01f, -60});
    Draw(mar, Mesh::Plane(240, 70), {1, 1, 1, 1},
         Texture::Stripes(64, 64, 6, {0.10f, 0.45f, 0.70f, 1}, {0.16f, 0.55f, 0.78f, 1}, false))
        .material()
        .mainTextureScale = {6, 3};
    SceneObject& ceu = SceneObject::Create("Ceu");
    ceu.transform().SetPosition({0, 30, -95});
    auto& sky = Draw(ceu, Mesh::Quad(400, 70), {1, 1, 1, 1},
                     Texture::VerticalGradient(4, 64, {0.80f, 0.90f, 0.98f, 1}, {0.36f, 0.62f, 0.92f, 1}));
    sky.material().lit = false;
    ceu.transform().SetEulerAngles({0, 180, 0});  // face the camera

    StaticBox("Fundo", {0, 4, t::kBackdropZ}, {140, 8, 1});

    // Palms on both sides, merged into one mesh.
    std::vector<Mesh::Part> palms;
    for (float x : {-14.0f, -10.5f, 11.0f, 15.5f}) {
        const float z = x < 0 ? -6.0f : -4.0f;
        palms.push_back({Mesh::Cylinder(0.18f, 6.0f), glm::translate(glm::mat4(1), {x, 3.0f, z}),
                         {0.55f, 0.40f, 0.25f, 1}});
        for (int i = 0; i < 5; ++i) {
            glm::mat4 m = glm::translate(glm::mat4(1), {x, 6.1f, z});
            m = glm::rotate(m, glm::radians(72.0f * static_cast<float>(i)), {0, 1, 0});
            m = glm::rotate(m, glm::radians(70.0f), {1, 0, 0});
            m = glm::translate(m, {0, 1.1f, 0});
            palms.push_back({Mesh::Box({0.5f, 2.2f, 0.05f}), m, {0.20f, 0.60f, 0.22f, 1}});
        }
    }
    Draw(SceneObject::Create("Coqueiros"), Mesh::Merge(palms, "coqueiros"), {1, 1, 1, 1});
}

}  // namespace content
