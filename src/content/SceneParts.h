#pragma once
// Small builders the scenes share: a drawn mesh, a static box collider, a
// translation for mesh parts and a painted texture.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace content {

// Draws `mesh` on `o` in one material of its own.
platform::MeshRenderer& Draw(platform::SceneObject& o, std::shared_ptr<const platform::Mesh> mesh,
                             const glm::vec4& color, std::shared_ptr<const platform::Texture> tex = nullptr);

// A new object at `center` with a box collider of `size` and no body: it
// stops what moves and takes rays.
platform::SceneObject& StaticBox(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                                 platform::SceneObject* parent = nullptr);

// The translation to `p`, for placing mesh parts.
glm::mat4 At(const glm::vec3& p);

// A texture from a function of (u, v) in [0, 1); the caller keeps it tiling.
std::shared_ptr<platform::Texture> Paint(int w, int h, const std::function<glm::vec4(float, float)>& f);

}  // namespace content
