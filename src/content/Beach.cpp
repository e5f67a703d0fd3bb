#include "content/Beach.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/BeachTuning.h"
#include "content/MatchSounds.h"
#include "content/MatchTuning.h"
#include "content/SceneParts.h"
#include "platform/core/Background.h"
#include "game/Tags.h"
#include "game/managers/CenarioManager.h"
#include "game/misc/CaiCoco.h"
#include "game/misc/Canhao.h"
#include "game/misc/CocoCenario.h"
#include "game/misc/Navio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

namespace content {
namespace {
using platform::Mesh;
using platform::SceneObject;
using platform::Texture;
using Parts = std::vector<Mesh::Part>;
namespace t = tuning;
namespace b = beach;

const glm::vec4 kWood{0.45f, 0.28f, 0.14f, 1};
const glm::vec4 kDarkWood{0.30f, 0.18f, 0.09f, 1};
const glm::vec4 kIron{0.13f, 0.13f, 0.15f, 1};
const glm::vec4 kCanvas{0.96f, 0.94f, 0.87f, 1};
const glm::vec4 kCoconut{0.36f, 0.22f, 0.10f, 1};

glm::mat4 Turn(glm::mat4 m, float degrees, const glm::vec3& axis) { return glm::rotate(m, glm::radians(degrees), axis); }

float Noise(const Texture& n, float u, float v) { return n.Sample({u, v}).r; }

// ---- textures painted from constants -----------------------------------------------

// Made once for the process, by whichever asks first (a scene's build, or
// the background making once the first frame is shown): every load of the
// match scene (play again, back to the menu) shares them.
template <class T>
class MadeOnce {
public:
    explicit MadeOnce(std::function<T()> make) : make_(std::move(make)) {}
    const T& Get() {
        std::call_once(once_, [this] { value_ = make_(); });
        return value_;
    }

private:
    std::once_flag once_;
    std::function<T()> make_;
    T value_{};
};

using TexturePtr = std::shared_ptr<Texture>;
constexpr int kSkyRows = 32;  // the cloud band's texture, one texel row a height of the band

std::pair<TexturePtr, TexturePtr> PaintSandAndFoam() {
    auto noise = Texture::ValueNoise(128, 128, 16, {1, 1, 1, 1}, {0, 0, 0, 1});
    auto sand = Paint(128, 128, [&](float u, float v) {
        // Wind ripples over the grain, both tiling.
        const float ripple = 0.5f + 0.5f * std::sin(6.2831853f * (8 * v + 2 * u) + 3 * Noise(*noise, u, v));
        const float grain = Noise(*noise, u * 4, v * 4);
        return glm::mix(glm::vec4{0.80f, 0.67f, 0.45f, 1}, glm::vec4{0.93f, 0.82f, 0.60f, 1},
                        0.55f * grain + 0.45f * ripple);
    });
    // A line of foam where the sea meets the beach.
    auto foam = Paint(128, 32, [&](float u, float v) {
        const float edge = std::sin(3.1415926f * v);
        const float n = Noise(*noise, u * 2, v * 0.5f);
        return glm::vec4{1, 1, 1, std::clamp(edge * (0.35f + 0.9f * n), 0.0f, 0.95f)};
    });
    return {sand, foam};
}

TexturePtr PaintWater() {
    auto noise = Texture::ValueNoise(128, 128, 8, {1, 1, 1, 1}, {0, 0, 0, 1}, 3, 5);
    return Paint(128, 128, [&](float u, float v) {
        const float n = Noise(*noise, u, v);
        const float crest = std::sin(6.2831853f * (4 * v + 1 * u) + 5 * n);
        glm::vec4 c = glm::mix(glm::vec4{0.04f, 0.33f, 0.58f, 1}, glm::vec4{0.13f, 0.56f, 0.74f, 1}, n);
        if (crest > 0.85f) c = glm::mix(c, glm::vec4{0.85f, 0.95f, 1, 1}, (crest - 0.85f) / 0.15f * 0.6f);
        return c;
    });
}

glm::vec4 SkyColour(float v);

TexturePtr PaintCloudBand() {
    const float v0 = b::kCloudBandBottom, v1 = b::kCloudBandTop;
    auto noise = Texture::ValueNoise(256, 64, 8, {1, 1, 1, 1}, {0, 0, 0, 1}, 4, 9);
    return Paint(256, kSkyRows, [&](float u, float t) {
        // Texel row r shows the sky's height v0 + r / (kSkyRows - 1) of the band.
        const float v = v0 + std::round(t * kSkyRows) / (kSkyRows - 1) * (v1 - v0);
        const float band = std::clamp(1 - std::abs(v - b::kCloudBandMiddle) / b::kCloudBandHalf, 0.0f, 1.0f);
        const float n = Noise(*noise, u, v * 1.5f);
        const float cloud = std::clamp((n - 0.36f) * 3.0f, 0.0f, 1.0f) * band;
        return glm::mix(SkyColour(v), glm::vec4{1, 1, 1, 1}, cloud * 0.95f);
    });
}

struct PaintedTextures {
    MadeOnce<std::pair<TexturePtr, TexturePtr>> sand{PaintSandAndFoam};
    MadeOnce<TexturePtr> water{PaintWater};
    MadeOnce<TexturePtr> sky{PaintCloudBand};
    MadeOnce<TexturePtr> ball{[] { return BallTexture(); }};
    std::once_flag asked;
    std::future<void> making;
    ~PaintedTextures() {
        // The thread paints into these members: it ends before they go.
        if (making.valid()) making.wait();
    }
};

PaintedTextures& Painted() {
    static PaintedTextures painted;
    return painted;
}

// ---- sand, sea, sky ------------------------------------------------------------------

void BuildSand() {
    // One wide slab, its top face at y = 0, reaching just under the waterline.
    const float nearZ = b::kSeaNearZ - 2, farZ = 60;
    SceneObject& areia = StaticBox("Areia", {0, -0.5f, (nearZ + farZ) / 2}, {140, 1, farZ - nearZ});
    areia.SetTag(zalvora::tags::kAreia);
    areia.GetComponent<platform::BoxCollider>()->SetFriction(0.8f);
    const auto& [sand, foamTex] = Painted().sand.Get();
    Draw(areia, Mesh::Box({140, 1, farZ - nearZ}), {1, 1, 1, 1}, sand).material().mainTextureScale = {14, 8};

    SceneObject& espuma = SceneObject::Create("Espuma");
    espuma.transform().SetPosition({0, 0.04f, b::kSeaNearZ + 0.4f});
    auto& foam = Draw(espuma, Mesh::Plane(140, 2.2f), {1, 1, 1, 1}, foamTex);
    foam.material().transparent = true;
    foam.material().lit = false;
    foam.material().mainTextureScale = {10, 1};
}

platform::MeshRenderer& BuildSea() {
    const auto& water = Painted().water.Get();
    const float depth = b::kSeaNearZ - b::kSeaFarZ;
    SceneObject& mar = SceneObject::Create("Mar");
    mar.transform().SetPosition({0, 0.01f, (b::kSeaNearZ + b::kSeaFarZ) / 2});
    auto& r = Draw(mar, Mesh::Plane(260, depth), {1, 1, 1, 1}, water);
    r.material().mainTextureScale = {26, 8};
    return r;
}

// The sky's colour at height v (0 at the quad's bottom, 1 at its top): a
// pale horizon under a deep top.
glm::vec4 SkyColour(float v) {
    return glm::mix(glm::vec4{0.80f, 0.90f, 0.98f, 1}, glm::vec4{0.27f, 0.55f, 0.90f, 1}, std::pow(v, 0.7f));
}

// A strip of the sky from rows[0] to rows.back() (heights as in SkyColour),
// facing -z like Mesh::Quad, a row of two vertices at each height. Coloured:
// the gradient in vertex colours; otherwise white, its v running over the
// texel centres of a texture of texRows rows (so no edge is blended with
// the opposite one as the texture repeats).
std::shared_ptr<Mesh> SkyStrip(const std::vector<float>& rows, bool coloured, int texRows = 1) {
    auto m = std::make_shared<Mesh>();
    m->name = coloured ? "ceu" : "nuvens";
    const float w = b::kSkyWidth / 2, h = b::kSkyHeight / 2;
    const float inset = 0.5f / static_cast<float>(texRows);
    for (float v : rows) {
        const float y = -h + v * b::kSkyHeight;
        const float t = (v - rows.front()) / (rows.back() - rows.front());
        for (float x : {-w, w}) {
            m->positions.push_back({x, y, 0});
            m->normals.push_back({0, 0, -1});
            m->uvs.push_back({x < 0 ? 0.f : 1.f, inset + t * (1 - 2 * inset)});
            if (coloured) m->colors.push_back(SkyColour(v));
        }
    }
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        const std::uint32_t bl = 2 * r, br = bl + 1, tr = bl + 3, tl = bl + 2;
        m->indices.insert(m->indices.end(), {bl, br, tr, bl, tr, tl});
    }
    return m;
}

// The sky: a gradient in vertex colours, except for the band where the
// clouds lie (most of what the view shows of the sky), which samples one
// texture of gradient and clouds, like the whole sky once did: drawing
// the clouds over the gradient would pay for both. Not one pixel is drawn
// twice. The band tiles along u, the way its texture scrolls; it is the
// sky renderer that the scenery scrolls.
platform::MeshRenderer& BuildSky() {
    const float v0 = b::kCloudBandBottom, v1 = b::kCloudBandTop;
    SceneObject& gradiente = SceneObject::Create("CeuGradiente");
    gradiente.transform().SetPosition({0, b::kSkyCentreY, b::kSkyZ});
    gradiente.transform().SetEulerAngles({0, 180, 0});  // face the camera
    std::vector<float> below, above;
    for (float v : b::kSkyRows) {
        if (v <= v0) below.push_back(v);
        if (v >= v1) above.push_back(v);
    }
    below.push_back(v0);
    above.insert(above.begin(), v1);
    auto gradient = SkyStrip(below, true);
    std::vector<Mesh::Part> parts{{gradient, glm::mat4(1.f), {1, 1, 1, 1}}, {SkyStrip(above, true), glm::mat4(1.f), {1, 1, 1, 1}}};
    auto& g = Draw(gradiente, Mesh::Merge(parts, "ceu"), {1, 1, 1, 1});
    g.material().lit = false;

    SceneObject& ceu = SceneObject::Create("Ceu");
    ceu.transform().SetPosition({0, b::kSkyCentreY, b::kSkyZ});
    ceu.transform().SetEulerAngles({0, 180, 0});
    auto& r = Draw(ceu, SkyStrip({v0, v1}, false, kSkyRows), {1, 1, 1, 1}, Painted().sky.Get());
    r.material().lit = false;
    r.material().mainTextureScale = {2, 1};
    return r;
}

// ---- the ship ------------------------------------------------------------------------

// The hull, bow and raised stern, the same whole and wrecked.
void AddHull(Parts& p) {
    p.push_back({Mesh::Box({11, 1.7f, 3}), At({0, 0.25f, 0}), kDarkWood});
    p.push_back({Mesh::Box({2.2f, 1.7f, 2.2f}), Turn(At({5.5f, 0.25f, 0}), 45, {0, 1, 0}), kDarkWood});  // the bow
    p.push_back({Mesh::Box({2.6f, 1.1f, 3.1f}), At({-4.3f, 1.55f, 0}), kWood});                          // the raised stern
}

// Broadside to the camera, its bow towards +x (the way it sails), its
// waterline at the object's origin. Fore-and-aft sails, so they read
// from the beach.
std::shared_ptr<Mesh> ShipMesh() {
    Parts p;
    auto box = [&](const glm::vec3& size, const glm::mat4& m, const glm::vec4& c) { p.push_back({Mesh::Box(size), m, c}); };
    AddHull(p);
    box({11.1f, 0.22f, 3.06f}, At({0, 0.85f, 0}), {0.86f, 0.70f, 0.30f, 1});         // gold stripe
    box({10.6f, 0.1f, 2.8f}, At({0, 1.12f, 0}), {0.62f, 0.45f, 0.26f, 1});           // deck
    for (int i = 0; i < 5; ++i)                                                        // gun ports
        box({0.4f, 0.35f, 0.05f}, At({-3.0f + 1.5f * static_cast<float>(i), 0.45f, 1.52f}), {0.08f, 0.06f, 0.05f, 1});
    const struct { float x, h; } masts[] = {{-2.4f, 7.5f}, {1.4f, 8.8f}, {4.4f, 6.2f}};
    for (const auto& m : masts) {
        p.push_back({Mesh::Cylinder(0.12f, m.h, 8), At({m.x, 1.1f + m.h / 2, 0}), kWood});
        // A big lower sail and a smaller one above it, behind the mast.
        box({2.6f, m.h * 0.38f, 0.05f}, At({m.x - 1.35f, 1.1f + m.h * 0.36f, 0.1f}), kCanvas);
        box({2.0f, m.h * 0.26f, 0.05f}, At({m.x - 1.05f, 1.1f + m.h * 0.72f, 0.1f}), kCanvas);
    }
    // A jib from the bowsprit and the flag on the main mast.
    box({0.12f, 0.12f, 2.6f}, Turn(At({7.2f, 1.5f, 0}), 90, {0, 1, 0}) * Turn(glm::mat4(1), -15, {1, 0, 0}), kWood);
    box({2.4f, 2.6f, 0.05f}, Turn(At({6.0f, 3.2f, 0.1f}), -28, {0, 0, 1}), kCanvas);
    box({1.1f, 0.6f, 0.04f}, At({1.4f - 0.55f, 1.1f + 8.8f + 0.1f, 0}), {0.85f, 0.12f, 0.10f, 1});
    return Mesh::Merge(p, "navio");
}

// The wreck: the same hull, the foremast gone to a stump, the mizzen
// snapped with its top hanging, the mainmast split short with rags where its
// sails were; no jib, no flag. Its look lists and goes down bow first as the
// ship sinks (NavioAfundando below), so that above water stay the stern, the
// stumps and the rags.
std::shared_ptr<Mesh> WreckMesh() {
    Parts p;
    auto box = [&](const glm::vec3& size, const glm::mat4& m, const glm::vec4& c) { p.push_back({Mesh::Box(size), m, c}); };
    const glm::vec4 rag{0.62f, 0.58f, 0.50f, 1};      // sodden, smoke-stained canvas
    const glm::vec4 charred{0.16f, 0.11f, 0.08f, 1};
    AddHull(p);
    box({11.1f, 0.22f, 3.06f}, At({0, 0.85f, 0}), {0.56f, 0.46f, 0.22f, 1});  // the stripe, dulled
    box({10.6f, 0.1f, 2.8f}, At({0, 1.12f, 0}), {0.40f, 0.30f, 0.18f, 1});
    box({1.6f, 0.9f, 0.06f}, At({0.6f, 0.55f, 1.52f}), charred);              // the shot's hole
    // Foremast: a stump.
    p.push_back({Mesh::Cylinder(0.13f, 1.2f, 8), At({4.4f, 1.7f, 0}), kWood});
    // Mizzen: broken at 3 m, its top hanging over the side.
    p.push_back({Mesh::Cylinder(0.12f, 3.0f, 8), At({-2.4f, 2.6f, 0}), kWood});
    p.push_back({Mesh::Cylinder(0.1f, 3.4f, 8), Turn(At({-3.4f, 3.2f, 0.6f}), 62, {0, 0, 1}), kWood});
    // Mainmast: split at 5.5 m, leaning, two rags hanging from its yard.
    const glm::mat4 main = Turn(At({1.4f, 1.1f, 0}), -12, {0, 0, 1});
    p.push_back({Mesh::Cylinder(0.12f, 5.5f, 8), main * At({0, 2.75f, 0}), kWood});
    box({2.6f, 0.1f, 0.1f}, main * At({-0.9f, 4.9f, 0.1f}), kWood);  // the yard
    const struct { float x, length, swing; } rags[] = {{-2.0f, 1.9f, 6}, {-1.3f, 1.2f, -4}, {-0.4f, 2.3f, 9}, {0.2f, 0.8f, -7}};
    for (const auto& r : rags)
        box({0.42f, r.length, 0.04f}, main * Turn(At({r.x, 4.9f, 0.12f}), r.swing, {0, 0, 1}) * At({0, -r.length / 2, 0}), rag);
    return Mesh::Merge(p, "naufragio");
}

// How the ship looks: whole while it sails; from the cannon's hit on, the
// wreck, listing and bow-down in proportion to how far it has gone down.
class NavioAfundando final : public platform::Component {
public:
    platform::Ref<platform::Transform> inteiro;
    platform::Ref<platform::Transform> destrocos;

    void Update() override {
        const bool sunk = zalvora::Navio::Afundou();
        if (inteiro) inteiro->sceneObject().SetActive(!sunk);
        if (!destrocos) return;
        destrocos->sceneObject().SetActive(sunk);
        if (!sunk) return;
        // 0 at the waterline, 1 where the sinking stops.
        const float k = std::clamp(transform().position().y / zalvora::Navio::kFimDoAfundamento, 0.0f, 1.0f);
        destrocos->SetLocalEulerAngles({b::kWreckList * k, 0, -b::kWreckBowDown * k});
    }
};

// Sets the ship's wrap bounds from what the camera shows at the ship's
// distance, for the screen's current shape: it leaves and comes back in
// beyond the view's edges, on a 4:3 tablet as on a 21:9 phone. The camera
// is the scene's own view, the first one drawing: another that takes over
// for a while (the replay's side camera) must not move the bounds under
// the ship, which would then jump.
class NavioForaDeVista final : public platform::Component {
public:
    platform::Ref<zalvora::CenarioManager> cenario;
    platform::Ref<platform::Camera> vista;

    void Update() override {
        if (!vista) vista = platform::Camera::main();
        platform::Camera* cam = vista.Get();
        if (!cenario || !cenario->navio || !cam) return;
        const glm::vec3 eye = cam->transform().position();
        const glm::vec3 ahead = cam->transform().forward();
        const float depth = glm::dot(cenario->navio->transform().position() - eye, ahead);
        // The field the camera draws with at this shape (widened on a narrow screen).
        const float tanHalf = std::tan(glm::radians(cam->verticalFieldOfView()) * 0.5f);
        const float half = std::max(depth, 1.0f) * tanHalf * cam->aspect();
        const float reach = half + b::kShipHalfLength + b::kShipWrapMargin;
        cenario->xInicialDoNavio = eye.x - reach;
        cenario->xFinalDoNavio = eye.x + reach;
    }
};

zalvora::Navio& BuildShip() {
    SceneObject& navio = SceneObject::Create("Navio");
    navio.transform().SetPosition(b::kShipStart);
    SceneObject& inteiro = SceneObject::Create("NavioInteiro", &navio);
    Draw(inteiro, ShipMesh(), {1, 1, 1, 1});
    SceneObject& destrocos = SceneObject::Create("Naufragio", &navio);
    Draw(destrocos, WreckMesh(), {1, 1, 1, 1});
    destrocos.SetActive(false);
    auto& look = navio.AddComponent<NavioAfundando>();
    look.inteiro = &inteiro.transform();
    look.destrocos = &destrocos.transform();
    auto& trigger = navio.AddComponent<platform::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize(b::kShipTriggerSize);
    trigger.SetCenter(b::kShipTriggerCenter);
    auto& som = navio.AddComponent<platform::AudioSource>();
    som.clip = Sounds().afundar;
    som.volume = 0.9f;
    return navio.AddComponent<zalvora::Navio>();
}

// ---- the cannon ----------------------------------------------------------------------

// Turns the cannon on its carriage to follow the ship, so that a shot at
// any moment goes its way; it stops once the cannon has fired or the ship
// has sunk.
class CanhaoSegueNavio final : public platform::Component {
public:
    platform::Ref<zalvora::Canhao> canhao;
    platform::Ref<zalvora::Navio> navio;
    float velocidade = b::kCannonTurnSpeed;

    float YawTowardsShip() const {
        const glm::vec3 d = navio->transform().position() - transform().position();
        return glm::degrees(std::atan2(d.x, d.z));
    }
    void Start() override {
        if (navio) transform().SetEulerAngles({0, YawTowardsShip(), 0});
    }
    void Update() override {
        if (!canhao || !navio || canhao->disparou || zalvora::Navio::Afundou()) return;
        // It turns only once the ship has drawn half a degree away: moving
        // the cannon moves its colliders, which the physics world then follows.
        const float now = transform().eulerAngles().y;
        float delta = std::remainder(YawTowardsShip() - now, 360.0f);
        if (!turning_ && std::abs(delta) < 0.5f) return;
        const float step = velocidade * platform::Time::deltaTime();
        turning_ = std::abs(delta) > step;
        delta = std::clamp(delta, -step, step);
        transform().SetEulerAngles({0, now + delta, 0});
    }

private:
    bool turning_ = false;
};

SceneObject& CannonballTemplate() {
    SceneObject& bala = SceneObject::CreateTemplate("BalaDeCanhao");
    bala.SetTag(zalvora::tags::kBolaDeCanhao);
    auto& r = Draw(bala, Mesh::Sphere(b::kCannonballRadius, 12, 8), kIron);
    r.castBlobShadow = true;
    r.blobShadowRadius = b::kCannonballRadius * 1.5f;
    bala.AddComponent<platform::SphereCollider>().SetRadius(b::kCannonballRadius);
    auto& rb = bala.AddComponent<platform::RigidBody>();
    rb.SetMass(b::kCannonballMass);
    rb.SetDrag(0);
    return bala;
}

void BuildCannon(zalvora::Navio& navio) {
    SceneObject& root = SceneObject::Create("Canhao");
    root.transform().SetPosition(b::kCannonSpot);
    // The touch that fires it: a little larger than the cannon itself.
    auto& trigger = root.AddComponent<platform::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({1.9f, 1.9f, 2.4f});
    trigger.SetCenter({0, 0.8f, 0.1f});

    SceneObject& corpo = StaticBox("CorpoDoCanhao", {}, {1.2f, 1.0f, 1.7f}, &root);
    corpo.transform().SetLocalPosition({0, 0.5f, 0});
    corpo.SetTag(zalvora::tags::kCanhao);
    Parts carriage;
    carriage.push_back({Mesh::Box({0.9f, 0.45f, 1.5f}), At({0, -0.05f, 0}), kWood});
    carriage.push_back({Mesh::Box({0.18f, 0.5f, 1.1f}), At({0.36f, 0.3f, -0.1f}), kDarkWood});
    carriage.push_back({Mesh::Box({0.18f, 0.5f, 1.1f}), At({-0.36f, 0.3f, -0.1f}), kDarkWood});
    for (float side : {-1.0f, 1.0f})
        for (float z : {-0.5f, 0.5f}) {
            const glm::mat4 axle = Turn(At({side * 0.55f, -0.18f, z}), 90, {0, 0, 1});
            carriage.push_back({Mesh::Cylinder(0.32f, 0.12f, 14), axle, kDarkWood});
            carriage.push_back({Mesh::Cylinder(0.12f, 0.14f, 8), axle, kIron});
        }
    auto& cr = Draw(corpo, Mesh::Merge(carriage, "carreta"), {1, 1, 1, 1});
    cr.castBlobShadow = true;
    cr.blobShadowRadius = 1.1f;

    // The barrel pivots on its trunnions; its forward axis is the shot's.
    SceneObject& cano = SceneObject::Create("Cano", &root);
    cano.transform().SetLocalPosition({0, b::kCannonTrunnionHeight, 0});
    cano.transform().SetLocalEulerAngles({b::kCannonPitch, 0, 0});
    const float len = b::kCannonBarrelLength;
    Parts barrel;
    const glm::mat4 alongZ = Turn(glm::mat4(1), 90, {1, 0, 0});
    barrel.push_back({Mesh::Cylinder(0.17f, len, 16), At({0, 0, len / 2 - 0.35f}) * alongZ, kIron});
    barrel.push_back({Mesh::Cylinder(0.21f, 0.14f, 16), At({0, 0, len - 0.42f}) * alongZ, kIron});
    barrel.push_back({Mesh::Cylinder(0.22f, 0.25f, 16), At({0, 0, -0.25f}) * alongZ, kIron});
    barrel.push_back({Mesh::Sphere(0.11f, 10, 6), At({0, 0, -0.45f}), kIron});
    barrel.push_back({Mesh::Cylinder(0.07f, 0.9f, 8), Turn(glm::mat4(1), 90, {0, 0, 1}), kIron});  // trunnions
    Draw(cano, Mesh::Merge(barrel, "cano"), {1, 1, 1, 1});
    auto& tiro = cano.AddComponent<platform::AudioSource>();
    tiro.clip = Sounds().tiroCanhao;

    SceneObject& ponta = SceneObject::Create("PontaDoCanhao", &cano);
    ponta.transform().SetLocalPosition({0, 0, len - 0.3f});
    auto& fumaca = ponta.AddComponent<platform::ParticleSystem>();
    fumaca.direction = {0, 0, 1};
    fumaca.spreadAngle = 28;
    fumaca.speedMin = 1.2f;
    fumaca.speedMax = 2.6f;
    fumaca.drag = 0.9f;
    fumaca.gravityFactor = -0.04f;
    fumaca.shapeRadius = 0.15f;
    fumaca.lifetimeMin = 2.4f;
    fumaca.lifetimeMax = 3.4f;
    fumaca.startSize = 1.1f;
    fumaca.endSize = 3.6f;
    fumaca.startColor = {0.92f, 0.92f, 0.90f, 0.95f};
    fumaca.endColor = {0.70f, 0.70f, 0.70f, 0};

    auto& c = root.AddComponent<zalvora::Canhao>();
    c.canhao = &cano.transform();
    c.balaDeCanhao = &CannonballTemplate();
    c.pontaDoCanhao = &ponta.transform();
    c.fumaca = &fumaca;
    auto& segue = root.AddComponent<CanhaoSegueNavio>();
    segue.canhao = &c;
    segue.navio = &navio;
}

// ---- palms and coconuts ---------------------------------------------------------------

// The trunk curves outwards, away from the goal, more towards the top.
glm::vec3 TrunkPoint(const b::Palm& p, float f) {
    const float side = p.base.x < 0 ? -1.0f : 1.0f;
    const float lean = glm::radians(p.lean);
    return p.base + glm::vec3(side * std::sin(lean) * p.height * f * f, std::cos(lean) * p.height * f, 0);
}

SceneObject& BrokenCoconutTemplate() {
    SceneObject& tpl = SceneObject::CreateTemplate("CocoQuebrado");
    tpl.SetTag(zalvora::tags::kCocoQuebrado);
    auto& crack = tpl.AddComponent<platform::AudioSource>();
    crack.clip = Sounds().cocoQuebra;
    crack.playOnAwake = true;
    const float r = b::kCoconutRadius;
    for (int i = 0; i < 2; ++i) {
        SceneObject& half = SceneObject::Create("MetadeDoCoco", &tpl);
        const float s = i == 0 ? 1.0f : -1.0f;
        half.transform().SetLocalPosition({s * 0.09f, 0.05f, 0});
        half.transform().SetLocalEulerAngles({0, 0, s * 80});
        Parts shell = {{Mesh::Sphere(r, 12, 6), glm::scale(glm::mat4(1), {1, 0.45f, 1}), kCoconut},
                       {Mesh::Cylinder(r * 0.85f, 0.02f, 12), At({0, r * 0.42f, 0}), {0.97f, 0.96f, 0.92f, 1}}};
        Draw(half, Mesh::Merge(shell, "meio coco"), {1, 1, 1, 1});
        half.AddComponent<platform::BoxCollider>().SetSize({2 * r, r, 2 * r});
        auto& rb = half.AddComponent<platform::RigidBody>();
        rb.SetMass(b::kCoconutMass / 2);
        rb.SetVelocity({s * 1.5f, 1.5f, 0.5f});
    }
    return tpl;
}

SceneObject& CoconutTemplate() {
    SceneObject& tpl = SceneObject::CreateTemplate("Coco");
    tpl.SetTag(zalvora::tags::kCoco);
    auto& r = Draw(tpl, Mesh::Sphere(b::kCoconutRadius, 12, 8), kCoconut);
    r.castBlobShadow = true;
    r.blobShadowRadius = b::kCoconutRadius * 1.6f;
    auto& col = tpl.AddComponent<platform::SphereCollider>();
    col.SetRadius(b::kCoconutRadius);
    col.SetBounciness(0.3f);
    tpl.AddComponent<platform::RigidBody>().SetMass(b::kCoconutMass);
    auto& fall = tpl.AddComponent<platform::AudioSource>();
    fall.clip = Sounds().cocoCai;
    fall.playOnAwake = true;
    tpl.AddComponent<zalvora::CocoCenario>().cocoQuebrado = &BrokenCoconutTemplate();
    return tpl;
}

void BuildPalms() {
    Parts parts;
    const glm::vec4 barkA{0.50f, 0.36f, 0.22f, 1}, barkB{0.42f, 0.29f, 0.17f, 1};
    const glm::vec4 leafA{0.16f, 0.55f, 0.20f, 1}, leafB{0.24f, 0.66f, 0.24f, 1};
    for (std::size_t i = 0; i < b::kPalms.size(); ++i) {
        const b::Palm& p = b::kPalms[i];
        constexpr int kSegments = 5;
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec3 a = TrunkPoint(p, static_cast<float>(s) / kSegments);
            const glm::vec3 c = TrunkPoint(p, static_cast<float>(s + 1) / kSegments);
            const glm::vec3 d = c - a;
            const float tilt = glm::degrees(std::atan2(d.x, d.y));
            const float radius = 0.22f - 0.016f * static_cast<float>(s);
            parts.push_back({Mesh::Cylinder(radius, glm::length(d) * 1.04f, 7),
                             Turn(At((a + c) * 0.5f), -tilt, {0, 0, 1}), s % 2 ? barkA : barkB});
        }
        const glm::vec3 top = TrunkPoint(p, 1);
        constexpr int kFronds = 8;
        for (int f = 0; f < kFronds; ++f) {
            const float yaw = 360.0f / kFronds * static_cast<float>(f) + 17.0f * static_cast<float>(i);
            const glm::vec4 leaf = f % 2 ? leafA : leafB;
            // Each frond rises a little, then droops: two flat boxes.
            glm::mat4 m = Turn(At(top), yaw, {0, 1, 0});
            m = Turn(m, 70, {1, 0, 0});
            parts.push_back({Mesh::Box({0.55f, 1.3f, 0.04f}), m * At({0, 0.65f, 0}), leaf});
            m = Turn(m * At({0, 1.25f, 0}), 35, {1, 0, 0});
            parts.push_back({Mesh::Box({0.45f, 1.3f, 0.04f}), m * At({0, 0.6f, 0}), leaf});
        }
        for (int c = 0; c < 3; ++c) {
            const float a = glm::radians(120.0f * static_cast<float>(c) + 30.0f);
            parts.push_back({Mesh::Sphere(b::kCoconutRadius, 10, 6),
                             At(top + glm::vec3(0.22f * std::cos(a), -0.25f, 0.22f * std::sin(a))), kCoconut});
        }
        // The trunk stops the ball; aiming rays find the crown, the ball goes through the leaves.
        SceneObject& tronco = SceneObject::Create("Coqueiro" + std::to_string(i + 1));
        tronco.transform().SetPosition(TrunkPoint(p, 0.5f));
        tronco.transform().SetEulerAngles({0, 0, -(p.base.x < 0 ? -1.0f : 1.0f) * p.lean});
        auto& cap = tronco.AddComponent<platform::CapsuleCollider>();
        cap.SetRadius(0.22f);
        cap.SetHeight(p.height);
        SceneObject& copa = SceneObject::Create("Copa" + std::to_string(i + 1));
        copa.transform().SetPosition(top);
        auto& leaves = copa.AddComponent<platform::SphereCollider>();
        leaves.SetRadius(1.2f);
        leaves.SetRaysOnly(true);
    }
    Draw(SceneObject::Create("Coqueiros"), Mesh::Merge(parts, "coqueiros"), {1, 1, 1, 1});

    // The coconut that a high, wide kick can knock down.
    SceneObject& cai = SceneObject::Create("CaiCoco");
    cai.transform().SetPosition(TrunkPoint(b::kPalms[b::kCocoPalm], 1) - glm::vec3(0, b::kCrownTriggerDrop, 0));
    auto& s = cai.AddComponent<platform::SphereCollider>();
    s.SetTrigger(true);
    s.SetRadius(b::kCrownTriggerRadius);
    cai.AddComponent<zalvora::CaiCoco>().coco = &CoconutTemplate();
}

// Sounds the ball striking this object (the frame, the net): the clip at the
// point of contact, when the ball comes fast enough to be heard.
class SomDeContato final : public platform::Component {
public:
    std::shared_ptr<const platform::AudioClip> clip;
    float velocidadeMinima = 1.5f;
    float volume = 1.0f;
    void OnCollisionEnter(const platform::Collision& c) override {
        if (!c.gameObject || !c.gameObject->CompareTag(zalvora::tags::kBola) ||
            glm::length(c.relativeVelocity) < velocidadeMinima)
            return;
        const glm::vec3 at = c.contacts.empty() ? transform().position() : c.contacts.front().point;
        platform::AudioSource::PlayClipAtPoint(clip, at, volume);
    }
};

void BuildWaves() {
    SceneObject& ondas = SceneObject::Create("Ondas");
    auto& s = ondas.AddComponent<platform::AudioSource>();
    s.clip = Sounds().ondas;
    s.loop = true;
    s.volume = 0.35f;
    s.playOnAwake = true;
}

}  // namespace

void AddGoalSounds() {
    const struct { const char* name; std::shared_ptr<const platform::AudioClip> clip; float volume; } parts[] = {
        {"PosteEsquerdo", Sounds().trave, 1.0f}, {"PosteDireito", Sounds().trave, 1.0f},
        {"Travessao", Sounds().trave, 1.0f},     {"RedeFundo", Sounds().rede, 0.8f},
        {"RedeEsquerda", Sounds().rede, 0.6f},   {"RedeDireita", Sounds().rede, 0.6f},
        {"RedeTeto", Sounds().rede, 0.6f},
    };
    for (const auto& p : parts) {
        SceneObject* o = SceneObject::Find(p.name);
        if (!o) continue;
        auto& s = o->AddComponent<SomDeContato>();
        s.clip = p.clip;
        s.volume = p.volume;
    }
}

std::shared_ptr<Texture> BallTexture(int width) {
    // The faces of a truncated icosahedron are the cells around its 32 face
    // centres: 12 pentagons at an icosahedron's vertices, 20 hexagons at a
    // dodecahedron's. Each texel takes the colour of its nearest centre; texels
    // almost as near to a second centre are the seam.
    std::vector<glm::vec3> pent, hex;
    const float g = (1 + std::sqrt(5.0f)) / 2;
    for (float a : {-1.0f, 1.0f})
        for (float c : {-g, g}) {
            pent.push_back(glm::normalize(glm::vec3(0, a, c)));
            pent.push_back(glm::normalize(glm::vec3(a, c, 0)));
            pent.push_back(glm::normalize(glm::vec3(c, 0, a)));
        }
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) hex.push_back(glm::normalize(glm::vec3(x, y, z)));
    for (float a : {-1.0f, 1.0f})
        for (float c : {-1.0f, 1.0f}) {
            hex.push_back(glm::normalize(glm::vec3(0, a / g, c * g)));
            hex.push_back(glm::normalize(glm::vec3(a / g, c * g, 0)));
            hex.push_back(glm::normalize(glm::vec3(c * g, 0, a / g)));
        }
    auto tex = Paint(width, std::max(1, width / 2), [&](float u, float v) {
        const float lat = (v - 0.5f) * 3.1415926f, lon = u * 6.2831853f;
        const glm::vec3 d{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        float best = -2, second = -2;
        bool pentagon = false;
        auto consider = [&](const glm::vec3& c, bool isPent) {
            const float k = glm::dot(d, c);
            if (k > best) {
                second = best;
                best = k;
                pentagon = isPent;
            } else if (k > second) {
                second = k;
            }
        };
        for (const auto& c : pent) consider(c, true);
        for (const auto& c : hex) consider(c, false);
        if (best - second < 0.012f) return glm::vec4{0.45f, 0.45f, 0.47f, 1};
        return pentagon ? glm::vec4{0.08f, 0.08f, 0.09f, 1} : glm::vec4{0.98f, 0.98f, 0.97f, 1};
    });
    tex->name = "bola classica";
    return tex;
}

void BuildBeach() {
    BuildSand();
    platform::MeshRenderer& mar = BuildSea();
    platform::MeshRenderer& ceu = BuildSky();
    // Behind the goal: stops the ball and aiming rays.
    StaticBox("Fundo", {0, b::kBackdropHeight / 2, t::kBackdropZ}, {140, b::kBackdropHeight, 1});
    zalvora::Navio& navio = BuildShip();
    BuildCannon(navio);
    BuildPalms();
    BuildWaves();

    auto& cenario = SceneObject::Create("CenarioManager").AddComponent<zalvora::CenarioManager>();
    cenario.navio = &navio;
    cenario.marRenderer = &mar;
    cenario.ceuRenderer = &ceu;
    // Starting bounds for the first frame; from then on they follow the view.
    cenario.xInicialDoNavio = b::kShipWrapStartX;
    cenario.xFinalDoNavio = b::kShipWrapEndX;
    cenario.sceneObject().AddComponent<NavioForaDeVista>().cenario = &cenario;
}

std::shared_ptr<platform::Texture> MatchBallTexture() { return Painted().ball.Get(); }

void PrepareBeachTextures() {
    PaintedTextures& p = Painted();
    std::call_once(p.asked, [&p] {
        platform::FirstFrameGate::Post([&p] {
            auto making = platform::StartInBackground("the beach's textures", [&p] {
                p.ball.Get();
                p.sand.Get();
                p.water.Get();
                p.sky.Get();
            });
            // Without a thread the scene's build paints them when it needs them.
            if (!platform::RunsOnlyWhenWaited(making)) p.making = std::move(making);
        });
    });
}

}  // namespace content
