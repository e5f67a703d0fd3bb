#pragma once
// Material: how a surface looks. Colour × texture, with the texture's
// offset and scale in UV space (uv' = uv × mainTextureScale +
// mainTextureOffset), so scrolling a tiling texture is a change of offset.
// Shared between renderers as std::shared_ptr; MeshRenderer::material()
// gives a renderer its own copy on first use.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace platform {

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& c, std::shared_ptr<const Texture> tex = nullptr)
        : color(c), mainTexture(std::move(tex)) {}

    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<const Texture> mainTexture;  // none: plain colour
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    bool lit = true;           // false: colour as is (sky, effects)
    bool transparent = false;  // blended with alpha, drawn after opaque surfaces

    static std::shared_ptr<Material> Create(const glm::vec4& color, std::shared_ptr<const Texture> tex = nullptr) {
        return std::make_shared<Material>(color, std::move(tex));
    }
    // The UV a renderer samples for a mesh UV.
    glm::vec2 TransformUv(const glm::vec2& uv) const { return uv * mainTextureScale + mainTextureOffset; }
};

}  // namespace platform
