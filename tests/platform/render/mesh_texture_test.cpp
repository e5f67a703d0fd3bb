/*
 * Checks generated meshes and textures, and the texture offset a material hands on, by measuring
 * the results instead of comparing them with stored data. Meshes are judged by enclosed volume,
 * winding against normals, and bounds, which together reveal holes, inverted faces and wrong
 * sizes. Textures are judged by pixel steps inside the image and across its edges, by single
 * pixels worked out by hand, and by their revision and opacity after edits. The tests share no
 * state; the one that reads the log creates its own driver first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem: positive and equal to the shape's
// volume only when the surface is closed and every triangle faces outward.
float SignedVolume(const Mesh& m) {
    // Summed in double because many small terms of both signs are added up, and float rounding
    // could come near the tight tolerances.
    double v = 0;
    // Written as i + 2 < size so that an empty index list, or a tail of fewer than three, is
    // skipped without the unsigned subtraction wrapping around.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // Signed volume of the tetrahedron from the world origin to the triangle. Where the origin
        // lies outside the shape, near faces count negative and far ones positive, and the
        // difference is the volume; this is why it also works for parts moved aside.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle's winding agrees with its vertex normals.
int TrianglesAgainstNormals(const Mesh& m) {
    int bad = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const glm::vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        // A triangle with almost no area has no usable direction and is passed over. The normals'
        // sum needs no scaling, as its sign alone decides; a right angle counts as bad too.
        if (glm::length(n) > 1e-9f && glm::dot(n, avg) <= 0) ++bad;
    }
    return bad;
}

TEST(MeshBuilders, ClosedOutwardFacingWithUnitNormalsAndUvs) {
    const float r = 0.5f;
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // The capsule's formula shows that its height of 2 includes the caps: a cylinder of length
        // 2 - 2 × 0.5 = 1 plus a whole sphere, 0.785 + 0.524 = 1.309.
        float volume;      // analytic
        // Flat facets between points on a round surface cut off a little volume. A 32-sided
        // cylinder has about 0.6% less than the ideal one, well within its 2%; the box has no such
        // loss and gets rounding room alone.
        float tolerance;   // relative (tessellation)
        glm::vec3 extent;  // bounds size
    } cases[] = {
        {"box", Mesh::Box({1, 2, 3}), 6.0f, 1e-5f, {1, 2, 3}},
        {"sphere", Mesh::Sphere(r, 32, 24), 4.0f / 3 * kPi * r * r * r, 0.03f, {1, 1, 1}},
        {"cylinder", Mesh::Cylinder(r, 2, 32), kPi * r * r * 2, 0.02f, {1, 2, 1}},
        {"cone", Mesh::Cone(r, 1, 32), kPi * r * r / 3, 0.02f, {1, 1, 1}},
        {"capsule", Mesh::Capsule(r, 2, 32, 8), kPi * r * r * 1 + 4.0f / 3 * kPi * r * r * r, 0.03f, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        const Mesh& m = *c.mesh;
        // An assertion and not an expectation, because the measurements below index the arrays
        // without checking them.
        ASSERT_TRUE(m.IsValid()) << c.name;
        EXPECT_TRUE(m.closed) << c.name;  // renderers may cull its back faces
        EXPECT_GT(m.triangleCount(), 0u) << c.name;
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.tolerance) << c.name;
        EXPECT_EQ(TrianglesAgainstNormals(m), 0) << c.name;
        const glm::vec3 size = m.boundsMax() - m.boundsMin();
        // Much tighter than the volume check: 32 segments divide by four, so ring points can lie
        // exactly on both axes and facets need not shrink the bounds.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.extent[k], 1e-4f) << c.name << " axis " << k;
        for (std::size_t i = 0; i < m.vertexCount(); ++i) {
            ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << c.name;
            ASSERT_TRUE(m.uvs[i].x >= 0 && m.uvs[i].x <= 1 && m.uvs[i].y >= 0 && m.uvs[i].y <= 1) << c.name;
        }
    }
    // Separate meshes need distinct ids, whatever they contain.
    EXPECT_NE(cases[0].mesh->id(), cases[1].mesh->id());
}

TEST(MeshBuilders, PlaneAndQuadFaceTheirSide) {
    // 3 by 2 cells have 4 × 3 = 12 corners and 3 × 2 × 2 = 12 triangles; that the two counts agree
    // is a coincidence of these sizes.
    auto plane = Mesh::Plane(4, 6, 3, 2, {2, 3});
    ASSERT_TRUE(plane->IsValid());
    EXPECT_EQ(plane->vertexCount(), 12u);
    EXPECT_EQ(plane->triangleCount(), 12u);
    EXPECT_EQ(TrianglesAgainstNormals(*plane), 0);
    EXPECT_EQ(plane->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(plane->uvs.back(), glm::vec2(2, 3));  // uvScale repeats the texture
    EXPECT_EQ(plane->boundsMax() - plane->boundsMin(), glm::vec3(4, 0, 6));
    auto quad = Mesh::Quad(2, 1);
    EXPECT_EQ(TrianglesAgainstNormals(*quad), 0);
    EXPECT_FALSE(plane->closed || quad->closed);  // seen from both sides
    EXPECT_EQ(quad->normals[0], glm::vec3(0, 0, -1));
}

TEST(MeshBuilders, MergePlacesTintsAndKeepsOutwardFaces) {
    auto box = Mesh::Box();
    const glm::mat4 moved = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0));
    // The negative x scale mirrors the box, which reverses the winding of its triangles, and also
    // doubles its width.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1), glm::vec3(-5, 0, 0)), glm::vec3(-2, 1, 1));
    // The last part has no mesh and must be skipped: it adds no vertices and does not make the
    // result open.
    auto merged = Mesh::Merge({{box, moved, {1, 0, 0, 1}}, {box, mirrored, {0, 0, 1, 1}}, {nullptr, {}, {}}});
    ASSERT_TRUE(merged->IsValid());
    EXPECT_EQ(merged->vertexCount(), 2 * box->vertexCount());
    EXPECT_EQ(merged->colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(merged->colors.back(), glm::vec4(0, 0, 1, 1));
    // The mirrored box has volume 2. Had its winding not been turned back, it would count negative
    // and the sum would be 1 - 2 = -1.
    EXPECT_NEAR(SignedVolume(*merged), 1.0f + 2.0f, 1e-4f);
    EXPECT_EQ(TrianglesAgainstNormals(*merged), 0);
    // The mirrored box spans -6 to -4 and the moved one 4.5 to 5.5.
    EXPECT_NEAR(merged->boundsMin().x, -6.0f, 1e-5f);
    EXPECT_NEAR(merged->boundsMax().x, 5.5f, 1e-5f);
    // Closed only when every part is: one open quad opens the whole.
    EXPECT_TRUE(merged->closed);
    EXPECT_FALSE(Mesh::Merge({{box, moved, {1, 1, 1, 1}}, {Mesh::Quad(), {}, {1, 1, 1, 1}}})->closed);
    // Merging nothing gives a mesh that encloses nothing, so it does not count as closed.
    EXPECT_FALSE(Mesh::Merge({})->closed);
    Mesh copy(*merged);
    EXPECT_TRUE(copy.closed);
    // A copy carries over the content and the closed flag but gets an identity of its own.
    EXPECT_NE(copy.id(), merged->id());
    const auto rev = copy.revision();
    copy.MarkChanged();
    EXPECT_NE(copy.revision(), rev);
}

// Largest colour step between horizontally adjacent pixels: inside the
// texture, and across the wrap from the last column to the first.
void Steps(const Texture& t, int& inner, int& wrap) {
    inner = wrap = 0;
    // Sums the red and green differences; blue and alpha are left out, which is enough here
    // because the two test colours differ clearly in both channels used.
    auto diff = [](Color32 a, Color32 b) { return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)); };
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 1; x < t.width(); ++x) inner = std::max(inner, diff(t.GetPixel(x - 1, y), t.GetPixel(x, y)));
        wrap = std::max(wrap, diff(t.GetPixel(t.width() - 1, y), t.GetPixel(0, y)));
    }
}

TEST(TextureBuilders, TilingBuildersHaveNoSeam) {
    const glm::vec4 a(0.1f, 0.3f, 0.6f, 1), b(0.8f, 0.9f, 1.0f, 1);
    std::shared_ptr<Texture> tiling[] = {Texture::ValueNoise(64, 32, 4, a, b, 3, 9),
                                         Texture::Stripes(64, 32, 8, a, b, true, 1.0f),
                                         Texture::Checker(64, 32, 4, 2, a, b)};
    for (const auto& t : tiling) {
        int inner, wrap;
        Steps(*t, inner, wrap);
        // The wrap may step as much as the pattern does inside, so hard-edged stripes and checks
        // pass too. The floor of 1 allows for rounding.
        EXPECT_LE(wrap, std::max(inner, 1)) << t->name;
        // Transposed: the top row continues into the bottom one.
        int worst = 0, innerY = 0;
        // The same test down the columns, on red alone. A pattern that does not vary along y gives
        // innerY = 0, and again one level of rounding is allowed.
        for (int x = 0; x < t->width(); ++x) {
            worst = std::max(worst, std::abs(int(t->GetPixel(x, t->height() - 1).r) - int(t->GetPixel(x, 0).r)));
            for (int y = 1; y < t->height(); ++y)
                innerY = std::max(innerY, std::abs(int(t->GetPixel(x, y).r) - int(t->GetPixel(x, y - 1).r)));
        }
        EXPECT_LE(worst, std::max(innerY, 1)) << t->name;
        EXPECT_EQ(t->pixels().size(), 64u * 32u);
    }
    // Noise spans its range, and the seed changes it.
    auto n = Texture::ValueNoise(64, 64, 4, glm::vec4(0, 0, 0, 1), glm::vec4(1), 3, 1);
    // Starts with the extremes reversed so that the first pixel replaces both.
    int lo = 255, hi = 0;
    for (const auto& p : n->pixels()) lo = std::min<int>(lo, p.r), hi = std::max<int>(hi, p.r);
    EXPECT_LT(lo, 90);
    EXPECT_GT(hi, 165);
    EXPECT_NE(n->pixels(), Texture::ValueNoise(64, 64, 4, glm::vec4(0, 0, 0, 1), glm::vec4(1), 3, 2)->pixels());
}

TEST(TextureBuilders, PatternsAndGradients) {
    const glm::vec4 black(0, 0, 0, 1), white(1);
    auto stripes = Texture::Stripes(40, 4, 4, black, white, true, 0.0f);
    int changes = 0;
    for (int x = 1; x < 40; ++x) changes += !(stripes->GetPixel(x, 0) == stripes->GetPixel(x - 1, 0));
    // 40 pixels make 4 stripes of 10, with edges at x = 10, 20 and 30. The step from the last
    // stripe back to the first is not counted.
    EXPECT_EQ(changes, 3);  // 4 stripes across
    // Two cells each way are 4 pixels wide, so the corners show one step along x changing the
    // colour and a step along both axes restoring it.
    auto checker = Texture::Checker(8, 8, 2, 2, black, white);
    EXPECT_EQ(checker->GetPixel(0, 0), Color32::From(black));
    EXPECT_EQ(checker->GetPixel(7, 0), Color32::From(white));
    EXPECT_EQ(checker->GetPixel(7, 7), Color32::From(black));
    auto grad = Texture::VerticalGradient(2, 11, black, white);
    EXPECT_EQ(grad->GetPixel(0, 0), Color32::From(black));
    EXPECT_EQ(grad->GetPixel(0, 10), Color32::From(white));
    // Row 5 of 11 lies at 5/10, and half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(grad->GetPixel(1, 5).r, 128);
    EXPECT_EQ(grad->GetPixel(0, 40), grad->GetPixel(0, 10));  // gradients clamp
    auto hgrad = Texture::HorizontalGradient(11, 1, black, white);
    EXPECT_EQ(hgrad->GetPixel(10, 0), Color32::From(white));
    auto blob = Texture::RadialGradient(32, glm::vec4(0, 0, 0, 0.8f), glm::vec4(0, 0, 0, 0));
    // Full alpha would be 0.8 × 255 = 204. With an even size no pixel lies exactly on the centre,
    // hence the lower bound.
    EXPECT_GT(blob->GetPixel(16, 16).a, 190);
    EXPECT_EQ(blob->GetPixel(0, 0).a, 0);
    auto solid = Texture::Solid({1, 0.5f, 0, 1}, 2, 2);
    EXPECT_EQ(solid->GetPixel(1, 1), (Color32{255, 128, 0, 255}));
}

TEST(TextureBuilders, SamplingWrapsAndChangesAreVisible) {
    // Has to exist before the unusable texture is made below, since the log line is read back from
    // it.
    testing_support::HeadlessDriver d;
    auto t = Texture::ValueNoise(16, 16, 2, glm::vec4(0, 0, 0, 1), glm::vec4(1), 2, 3);
    const glm::vec2 uv(0.37f, 0.81f);
    // Shifted by three repeats one way and two the other, so whole repeats of both signs must drop
    // out.
    const glm::vec4 s0 = t->Sample(uv), s1 = t->Sample(uv + glm::vec2(3, -2));
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s0[k], s1[k], 1e-5f);
    const auto rev = t->revision();
    t->SetPixel(1, 1, glm::vec4(1, 0, 0, 1));
    EXPECT_NE(t->revision(), rev);
    t->SetPixel(-1, 99, glm::vec4(1));  // outside: ignored
    // An unusable size is raised to 1 in both directions and logged, so the texture still has a
    // pixel to read.
    Texture bad(0, -3);
    EXPECT_EQ(bad.width(), 1);
    EXPECT_EQ(bad.height(), 1);
    EXPECT_TRUE(d.LogContains("texture size 0 x -3 is not usable"));
    // NaN becomes 0, values beyond 0 to 1 are clamped, and 0.5 rounds up to 128.
    EXPECT_EQ(Color32::From(glm::vec4(std::nanf(""), 2.0f, -1.0f, 0.5f)), (Color32{0, 255, 0, 128}));
}

// Whether a texture hides what is under it follows its pixels, also after
// they change (a renderer skips blending and drawing under opaque ones).
TEST(TextureBuilders, OpaqueFollowsEveryPixelsAlpha) {
    auto t = Texture::VerticalGradient(4, 8, glm::vec4(0, 0, 0, 1), glm::vec4(1));
    EXPECT_TRUE(t->Opaque());
    // A single pixel of the 32 is enough, and barely below full: 0.99 × 255 is stored as 252.
    t->SetPixel(3, 7, glm::vec4(1, 1, 1, 0.99f));
    EXPECT_FALSE(t->Opaque());
    t->SetPixel(3, 7, glm::vec4(1));
    // Being see-through is not remembered: once the pixel is full again, the texture counts as
    // opaque.
    EXPECT_TRUE(t->Opaque());
    // The tint multiplies the stored alpha, so all pixels drop to about half without being set one
    // by one.
    t->Tint(glm::vec4(1, 1, 1, 0.5f));
    EXPECT_FALSE(t->Opaque());
    EXPECT_FALSE(Texture::RadialGradient(8, glm::vec4(1), glm::vec4(0))->Opaque());
}

}  // namespace

// A scrolling offset grows without end; the renderer gets it with its whole
// repeats dropped (the same texels), and a clamped texture's as it is.
TEST(MaterialOffsets, RepeatsAreDroppedOnlyWhereTheTextureRepeats) {
    auto tiled = Texture::Solid({1, 1, 1, 1});
    auto clamped = Texture::Solid({1, 1, 1, 1});
    clamped->wrap = TextureWrap::Clamp;
    // The offset as the game sets it, and what must be sent. A repeating texture loses the floor,
    // not the truncated part: -2.25 + 3 = 0.75, where truncation would leave -0.25. Without a
    // texture there is no wrap mode to go by, and the value passes unchanged.
    const struct {
        const char* what;
        std::shared_ptr<Texture> texture;
        glm::vec2 offset, sent;
    } cases[] = {
        {"ten minutes of the sea", tiled, {180.25f, 60.5f}, {0.25f, 0.5f}},
        {"negative offsets wrap upward", tiled, {-2.25f, -0.75f}, {0.75f, 0.25f}},
        {"within one repeat", tiled, {0.3f, 0.f}, {0.3f, 0.f}},
        {"clamped", clamped, {1.5f, 2.f}, {1.5f, 2.f}},
        {"no texture", nullptr, {3.5f, 0.f}, {3.5f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Material m({1, 1, 1, 1}, c.texture);
        m.mainTextureOffset = c.offset;
        EXPECT_NEAR(m.WrappedTextureOffset().x, c.sent.x, 1e-4f);
        EXPECT_NEAR(m.WrappedTextureOffset().y, c.sent.y, 1e-4f);
        EXPECT_EQ(m.mainTextureOffset, c.offset);  // the game's value is left alone
    }
}
