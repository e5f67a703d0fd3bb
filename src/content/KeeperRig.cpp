#include "content/KeeperRig.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/KeeperForm.h"
#include "content/MatchSounds.h"
#include "content/MatchTuning.h"
#include "content/SceneParts.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace content {
namespace {
using platform::AnimationClip;
using platform::Mesh;
using platform::SceneObject;
using platform::WrapMode;
namespace t = tuning;

const glm::vec4 kJersey{0.98f, 0.78f, 0.08f, 1};  // bright yellow: stands out against sand and sea
const glm::vec4 kJerseyTrim{0.10f, 0.16f, 0.45f, 1};
const glm::vec4 kShorts{0.10f, 0.16f, 0.45f, 1};
const glm::vec4 kSkin{0.80f, 0.58f, 0.42f, 1};
const glm::vec4 kHair{0.16f, 0.10f, 0.06f, 1};
const glm::vec4 kGloves{0.15f, 0.75f, 0.25f, 1};
const glm::vec4 kCuff{0.96f, 0.96f, 0.96f, 1};
const glm::vec4 kSocks{0.98f, 0.78f, 0.08f, 1};
const glm::vec4 kBoots{0.07f, 0.07f, 0.08f, 1};

constexpr float kHipY = 0.95f;
constexpr float kShoulderY = 0.52f;  // above the spine pivot
constexpr float kShoulderX = 0.30f;

// One bone's look: its pieces merged into one mesh (one draw, one material),
// coloured per vertex.
SceneObject& Part(const std::string& name, SceneObject& parent, const glm::vec3& localPos,
                  const std::vector<Mesh::Part>& pieces) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition(localPos);
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.mesh = Mesh::Merge(pieces, name);
    r.sharedMaterial = std::make_shared<platform::Material>(glm::vec4(1.0f));
    return o;
}


// Legs from the feet up, around the "Pernas" origin 0.45 above the feet.
std::vector<Mesh::Part> Legs() {
    std::vector<Mesh::Part> p;
    const float o = -0.45f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.11f;
        p.push_back({Mesh::Box({0.13f, 0.09f, 0.27f}), At({x, o + 0.045f, 0.04f}), kBoots});
        p.push_back({Mesh::Cylinder(0.065f, 0.36f, 10), At({x, o + 0.27f, 0}), kSocks});
        p.push_back({Mesh::Cylinder(0.068f, 0.05f, 10), At({x, o + 0.43f, 0}), kJerseyTrim});
        p.push_back({Mesh::Cylinder(0.075f, 0.2f, 10), At({x, o + 0.55f, 0}), kSkin});  // knee and thigh
        p.push_back({Mesh::Sphere(0.075f, 10, 6), At({x, o + 0.46f, 0.0f}), kSkin});
    }
    p.push_back({Mesh::Box({0.44f, 0.34f, 0.26f}), At({0, o + 0.80f, 0}), kShorts});
    p.push_back({Mesh::Box({0.02f, 0.2f, 0.265f}), At({0, o + 0.74f, 0}), kJerseyTrim});
    return p;
}

// Torso, neck and head around the "Tronco" origin 0.28 above the spine pivot.
std::vector<Mesh::Part> Upper() {
    std::vector<Mesh::Part> p;
    p.push_back({Mesh::Box({0.46f, 0.34f, 0.27f}), At({0, -0.1f, 0}), kJersey});           // waist
    p.push_back({Mesh::Box({0.56f, 0.32f, 0.30f}), At({0, 0.14f, 0}), kJersey});           // chest
    p.push_back({Mesh::Sphere(0.09f, 10, 6), At({-0.27f, 0.22f, 0}), kJersey});             // shoulders
    p.push_back({Mesh::Sphere(0.09f, 10, 6), At({0.27f, 0.22f, 0}), kJersey});
    p.push_back({Mesh::Box({0.26f, 0.05f, 0.02f}), At({0, 0.10f, 0.155f}), kJerseyTrim});  // a chest band
    p.push_back({Mesh::Cylinder(0.13f, 0.04f, 12), At({0, 0.31f, 0}), kJerseyTrim});        // collar
    p.push_back({Mesh::Cylinder(0.065f, 0.14f, 10), At({0, 0.36f, 0}), kSkin});             // neck
    p.push_back({Mesh::Sphere(0.13f, 16, 12), glm::scale(At({0, 0.52f, 0}), {0.92f, 1.05f, 1}), kSkin});
    p.push_back({Mesh::Sphere(0.135f, 14, 8), glm::scale(At({0, 0.56f, -0.015f}), {0.95f, 0.8f, 0.98f}), kHair});
    p.push_back({Mesh::Sphere(0.03f, 8, 6), At({-0.12f, 0.51f, 0}), kSkin});                // ears
    p.push_back({Mesh::Sphere(0.03f, 8, 6), At({0.12f, 0.51f, 0}), kSkin});
    p.push_back({Mesh::Sphere(0.025f, 6, 4), At({0, 0.5f, 0.125f}), kSkin});                // nose
    return p;
}

// The arm hangs from the shoulder: a sleeve, the forearm, the cuff.
std::vector<Mesh::Part> Arm() {
    const float len = t::kKeeperArmLength;
    return {
        {Mesh::Cylinder(0.07f, len * 0.55f, 10), At({0, -len * 0.27f, 0}), kJersey},
        {Mesh::Cylinder(0.055f, len * 0.4f, 10), At({0, -len * 0.72f, 0}), kSkin},
        {Mesh::Cylinder(0.075f, 0.07f, 10), At({0, -len * 0.9f, 0}), kCuff},
    };
}

std::vector<Mesh::Part> Glove() {
    const float r = t::kKeeperHandRadius;
    return {
        {Mesh::Sphere(r, 12, 8), glm::scale(glm::mat4(1), {1.0f, 1.15f, 0.7f}), kGloves},
        {Mesh::Box({r * 0.5f, r * 0.9f, r * 0.5f}), At({r * 0.85f, 0.02f, 0.02f}), kGloves},  // the thumb
        {Mesh::Box({r * 1.4f, r * 0.5f, r * 1.0f}), At({0, r * 0.9f, 0}), kCuff},
    };
}

// Pose keys for one moment of a clip. The whole body ("corpo", pivot at the
// feet) leans and lifts; the spine adds a bend; each shoulder swings its arm.
struct Pose {
    float bodyRoll = 0, bodyPitch = 0;
    glm::vec3 bodyOffset{0.0f};
    float spineRoll = 0, spinePitch = 0;
    float leftArm = 0, rightArm = 0;  // roll of each shoulder, degrees
};

void Key(AnimationClip& c, float time, const Pose& p) {
    c.AddEulerKey("corpo", time, {p.bodyPitch, 0, p.bodyRoll});
    c.AddPositionKey("corpo", time, p.bodyOffset);
    c.AddEulerKey("corpo/coluna", time, {p.spinePitch, 0, p.spineRoll});
    c.AddEulerKey("corpo/coluna/ombroEsquerdo", time, {0, 0, p.leftArm});
    c.AddEulerKey("corpo/coluna/ombroDireito", time, {0, 0, p.rightArm});
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, WrapMode wrap,
                                    std::initializer_list<std::pair<float, Pose>> keys) {
    auto c = std::make_shared<AnimationClip>(name, length, wrap);
    for (const auto& [time, pose] : keys) Key(*c, time, pose);
    return c;
}

void AddClips(platform::Animation& a) {
    Pose rest;
    rest.leftArm = -12;
    rest.rightArm = 12;
    // A dive toward +x (the player's left on screen) leans the body with its
    // top toward +x, which is a negative roll; toward -x the mirror image.
    auto dive = [&](const std::string& name, float side, bool high) {
        Pose end;
        end.bodyRoll = side * (high ? -62.0f : -84.0f);
        end.bodyOffset = {side * 0.2f, high ? 0.45f : 0.12f, 0};
        end.spineRoll = side * (high ? -8.0f : -4.0f);
        // Arms stretched past the head toward the ball.
        end.leftArm = -172.0f;
        end.rightArm = 172.0f;
        Pose mid = end;
        mid.bodyRoll *= 0.45f;
        mid.bodyOffset *= 0.6f;
        mid.leftArm = -120.0f;
        mid.rightArm = 120.0f;
        // A low dive drops to the sand quicker than a high one stretches up:
        // it has to be down before a ball along the ground is past.
        const float length = high ? 0.5f : 0.4f;
        return Clip(name, length, WrapMode::ClampForever, {{0.0f, rest}, {length * 0.36f, mid}, {length, end}});
    };
    a.AddClip(dive("defesa_esquerda_alto", 1, true));
    a.AddClip(dive("defesa_esquerda_baixo", 1, false));
    a.AddClip(dive("defesa_direita_alto", -1, true));
    a.AddClip(dive("defesa_direita_baixo", -1, false));
    {
        Pose up;  // a jump with both arms overhead
        up.bodyOffset = {0, 0.35f, 0};
        up.leftArm = -176;
        up.rightArm = 176;
        a.AddClip(Clip("defesa_meio_alto", 0.45f, WrapMode::ClampForever, {{0.0f, rest}, {0.2f, up}, {0.45f, up}}));
        Pose crouch;  // down on the ball, arms in front and low
        crouch.bodyOffset = {0, -0.35f, 0.1f};
        crouch.spinePitch = 40;
        crouch.leftArm = -30;
        crouch.rightArm = 30;
        a.AddClip(Clip("defesa_meio_baixo", 0.4f, WrapMode::ClampForever, {{0.0f, rest}, {0.4f, crouch}}));
    }
    {
        Pose breathe = rest;
        breathe.bodyOffset = {0, -0.04f, 0};
        breathe.spinePitch = 6;
        breathe.leftArm = -24;
        breathe.rightArm = 24;
        auto idle = Clip("idle", 1.2f, WrapMode::Loop, {{0.0f, rest}, {0.6f, breathe}, {1.2f, rest}});
        a.AddClip(idle);
        a.SetDefaultClip("idle");
    }
    {
        // The roll back to the spot: one full forward turn about the body's
        // middle (the feet swing over), tucked.
        auto roll = std::make_shared<AnimationClip>("cambalhota", 1.0f, WrapMode::Once);
        constexpr float kCentre = 0.55f;
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i) {
            const float time = static_cast<float>(i) / kSteps;
            const float angle = 360.0f * time;
            const float r = glm::radians(angle);
            // Keep the turning point still: offset = c - R(angle) * c.
            const glm::vec3 offset{0, kCentre - kCentre * std::cos(r), -kCentre * std::sin(r)};
            roll->AddEulerKey("corpo", time, {angle, 0, 0});
            roll->AddPositionKey("corpo", time, offset);
            roll->AddEulerKey("corpo/coluna", time, {i == 0 || i == kSteps ? 0.0f : 35.0f, 0, 0});
            roll->AddEulerKey("corpo/coluna/ombroEsquerdo", time, {0, 0, -40});
            roll->AddEulerKey("corpo/coluna/ombroDireito", time, {0, 0, 40});
        }
        a.AddClip(roll);
    }
}

}  // namespace

KeeperLook BuildKeeperLook(SceneObject& root) {
    // The body bone pivots at the feet and carries everything; the spine
    // bone bends the upper body.
    SceneObject& corpo = SceneObject::Create("corpo", &root);
    auto& legs = *Part("Pernas", corpo, {0, 0.45f, 0}, Legs()).GetComponent<platform::MeshRenderer>();
    legs.castBlobShadow = true;  // a soft shadow under the keeper, as under the ball
    legs.blobShadowRadius = 0.5f;
    SceneObject& coluna = SceneObject::Create("coluna", &corpo);
    coluna.transform().SetLocalPosition({0, kHipY, 0});
    Part("Tronco", coluna, {0, 0.28f, 0}, Upper());

    auto arm = [&](const char* shoulderName, const char* handName, float side) -> SceneObject& {
        SceneObject& ombro = SceneObject::Create(shoulderName, &coluna);
        ombro.transform().SetLocalPosition({side * kShoulderX, kShoulderY, 0});
        Part("Braco", ombro, {0, 0, 0}, Arm());
        SceneObject& mao = SceneObject::Create(handName, &ombro);
        mao.transform().SetLocalPosition({0, -t::kKeeperArmLength, 0});
        Part("Luva", mao, {0, 0, 0}, Glove());
        return mao;
    };
    // Facing +z, the keeper's own left is -x.
    SceneObject& maoEsquerda = arm("ombroEsquerdo", "maoEsquerda", -1);
    SceneObject& maoDireita = arm("ombroDireito", "maoDireita", 1);
    return {&corpo.transform(), &coluna.transform(), maoEsquerda.transform().parent(), maoDireita.transform().parent(),
            &maoEsquerda.transform(), &maoDireita.transform()};
}

zalvora::Goleiro& BuildKeeper() {
    SceneObject& root = SceneObject::Create("Goleiro");
    root.transform().SetPosition(t::kKeeperSpot);
    const KeeperLook look = BuildKeeperLook(root);
    SceneObject& coluna = look.coluna->sceneObject();
    SceneObject& maoEsquerda = look.maoEsquerda->sceneObject();
    SceneObject& maoDireita = look.maoDireita->sceneObject();

    // Colliders follow the bones (the keeper component moves them each frame).
    SceneObject& colColuna = SceneObject::Create("ColliderColuna", &root);
    auto& capsule = colColuna.AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(t::kKeeperBodyRadius);
    capsule.SetHeight(t::kKeeperHeight);
    capsule.SetCenter({0, t::kKeeperHeight * 0.5f, 0});
    auto handCollider = [&](const char* name) -> SceneObject& {
        SceneObject& o = SceneObject::Create(name, &root);
        o.AddComponent<platform::SphereCollider>().SetRadius(t::kKeeperHandRadius + t::kKeeperGloveReach);
        return o;
    };
    SceneObject& colEsq = handCollider("ColliderMaoEsquerda");
    SceneObject& colDir = handCollider("ColliderMaoDireita");
    SceneObject& centro = SceneObject::Create("CentroDeMassa", &root);
    centro.transform().SetLocalPosition({0, 0.9f, 0});

    auto& rb = root.AddComponent<platform::RigidBody>();
    rb.SetMass(t::kKeeperMass);
    rb.SetDrag(t::kKeeperDrag);
    rb.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);

    auto& audio = root.AddComponent<platform::AudioSource>();
    audio.clip = Sounds().defesa;

    auto& anim = root.AddComponent<platform::Animation>();
    AddClips(anim);

    auto& g = root.AddComponent<zalvora::Goleiro>();
    g.maoEsquerda = &maoEsquerda.transform();
    g.colliderMaoEsquerda = &colEsq.transform();
    g.maoDireita = &maoDireita.transform();
    g.colliderMaoDireita = &colDir.transform();
    g.coluna = &coluna.transform();
    g.colliderColuna = &colColuna.transform();
    g.centroDeMassa = &centro.transform();
    g.animacao = &anim;

    auto& form = root.AddComponent<KeeperForm>();
    form.goleiro = &g;
    form.rb = &rb;
    form.luvaEsquerda = colEsq.GetComponent<platform::SphereCollider>();
    form.luvaDireita = colDir.GetComponent<platform::SphereCollider>();
    form.massaBase = t::kKeeperMass;
    form.raioLuvaBase = t::kKeeperHandRadius + t::kKeeperGloveReach;
    return g;
}

}  // namespace content
