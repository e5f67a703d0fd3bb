#pragma once
// Material: how a surface looks. Colour × texture, with the texture's
// offset and scale in UV space (uv' = uv × mainTextureScale +
// mainTextureOffset), so scrolling a tiling texture is a change of offset.
// Shared between renderers as std::shared_ptr; MeshRenderer::material()
// gives a renderer its own copy on first use.
#include <cmath>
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
    // The offset as a renderer should send it: for a repeating texture its
    // whole repeats are dropped, which samples the same, so a scrolling
    // offset stays small however long it grows (a GPU's 16-bit floats would
    // otherwise land a sixteenth of a repeat off after ten minutes at 0.3
    // a second). A clamped texture keeps its offset as it is.
    glm::vec2 WrappedTextureOffset() const {
        if (!mainTexture || mainTexture->wrap != TextureWrap::Repeat) return mainTextureOffset;
        return mainTextureOffset - glm::vec2(std::floor(mainTextureOffset.x), std::floor(mainTextureOffset.y));
    }
};

}  // namespace platform
