// zalvora_icon FILE [SIZE]: draws the application icon, the match's ball
// (its own texture, lit from the upper left) on a transparent square, and
// writes it as a PNG. Run by the build; installed with the game.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/Beach.h"
#include "platform/render/Texture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zalvora_icon FILE [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
    // The ball's own pattern, the one the match puts on it, painted finer:
    // at the match's size each texel is two of the icon's pixels.
    const auto tex = content::BallTexture(std::max(256, size * 4));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, -0.62f));
    // Turned a little, so that the pattern reads as a ball and not a grid.
    const float tilt = 0.35f, turn = 0.4f;
    const glm::mat3 spin = glm::mat3(std::cos(turn), 0, -std::sin(turn), 0, 1, 0, std::sin(turn), 0, std::cos(turn)) *
                           glm::mat3(1, 0, 0, 0, std::cos(tilt), std::sin(tilt), 0, -std::sin(tilt), std::cos(tilt));
    constexpr int kSub = 4;  // samples per pixel side: a smooth rim
    constexpr float kPi = 3.14159265f;
    const float radius = 0.46f;
    std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 sum(0.f);
            float cover = 0.f;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float fx = ((x + (sx + 0.5f) / kSub) / size - 0.5f) / radius;
                    const float fy = (0.5f - (y + (sy + 0.5f) / kSub) / size) / radius;
                    const float r2 = fx * fx + fy * fy;
                    if (r2 > 1.f) continue;
                    const glm::vec3 n(fx, fy, -std::sqrt(1.f - r2));  // facing a viewer at -z
                    const glm::vec3 s = spin * n;
                    const glm::vec2 uv(std::atan2(s.x, s.z) / (2 * kPi) + 0.5f, std::acos(std::clamp(-s.y, -1.f, 1.f)) / kPi);
                    const glm::vec3 albedo(tex->Sample(uv));
                    const float diffuse = std::max(glm::dot(n, light), 0.f);
                    const glm::vec3 h = glm::normalize(light + glm::vec3(0, 0, -1));
                    const float shine = std::pow(std::max(glm::dot(n, h), 0.f), 40.f) * 0.35f;
                    sum += glm::min(albedo * (0.38f + 0.72f * diffuse) + glm::vec3(shine), glm::vec3(1.f));
                    cover += 1.f;
                }
            }
            if (cover == 0.f) continue;
            const glm::vec3 c = sum / cover;
            unsigned char* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(c.r * 255.f + 0.5f);
            p[1] = static_cast<unsigned char>(c.g * 255.f + 0.5f);
            p[2] = static_cast<unsigned char>(c.b * 255.f + 0.5f);
            p[3] = static_cast<unsigned char>(cover / (kSub * kSub) * 255.f + 0.5f);
        }
    }
    if (!stbi_write_png(argv[1], size, size, 4, px.data(), size * 4)) {
        std::fprintf(stderr, "icon '%s' cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
