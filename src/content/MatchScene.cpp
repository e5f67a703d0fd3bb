/*
 * Assembles the playable scene in code: services, light, beach, camera, match controller, goal,
 * rocks, ball, keeper, replay and screens. Each builder creates its objects and sets their
 * components, and BuildMatchScene joins the results through plain pointers. Its order follows
 * those links: the camera exists before the controller and the ball that point to it, the
 * controller before the goal that registers itself there, and ball and keeper before the replay
 * and overlay that take them. Visible meshes and colliders are mostly built separately from the
 * same measures, so the two have to be changed together.
 */
#include "content/MatchScene.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/AdsFacade.h"
#include "content/AimTrail.h"
#include "content/ToqueNaTrave.h"
#include "content/Beach.h"
#include "content/BeachTuning.h"
#include "content/KeeperRig.h"
#include "content/KickReady.h"
#include "content/MatchSounds.h"
#include "content/MatchTuning.h"
#include "content/ReplayDosGols.h"
#include "content/SceneParts.h"
#include "content/VanishAfter.h"
#include "content/screens/MenuScreen.h"
#include "content/screens/Overlay.h"
#include "content/screens/VideoRevive.h"
#include "game/AudioHelper.h"
#include "game/HUD.h"
#include "game/Tags.h"
#include "game/ads/AnunciosHelperEditorProxy.h"
#include "game/helpers/DevHelper.h"
#include "game/helpers/NavegacaoPorTeclas.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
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

const glm::vec4 kWhite{0.97f, 0.97f, 0.97f, 1};
const glm::vec4 kRock{0.42f, 0.40f, 0.38f, 1};

// Adds a new source on each call and returns it for wiring. The match's clips may still be unmade
// at this point: they are synthesised in the background or when first needed, so building the
// scene does not wait for them.
platform::AudioSource& Source(SceneObject& o, std::shared_ptr<const platform::AudioClip> clip, bool loop = false,
                              float volume = 1.0f) {
    auto& s = o.AddComponent<platform::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.volume = volume;
    return s;
}

// Builds the frame, the net, the scoring trigger and the aiming surface round a goal plane at z =
// 0, with the net towards negative z. Half the post's thickness is added to each centre so that
// the inner faces stay at the tuned size: a post centred at 3.66 + 0.06 = 3.72 has its inner face
// at 3.66.
void BuildGoal(zalvora::GameManager& gm) {
    const float w = t::kGoalHalfWidth, h = t::kGoalHeight, d = t::kNetDepth, p = t::kPostThickness;
    SceneObject& trave = SceneObject::Create("Trave");
    // Posts and crossbar: colliders and one merged white mesh.
    StaticBox("PosteEsquerdo", {w + p / 2, (h + p) / 2, 0}, {p, h + p, p}, &trave).AddComponent<PecaDaTrave>();
    StaticBox("PosteDireito", {-(w + p / 2), (h + p) / 2, 0}, {p, h + p, p}, &trave).AddComponent<PecaDaTrave>();
    StaticBox("Travessao", {0, h + p / 2, 0}, {2 * w + 2 * p, p, p}, &trave).AddComponent<PecaDaTrave>();
    // The drawn frame repeats the sizes and centres of the three colliders above; a change to one
    // set alone would make the ball bounce off something other than what is seen.
    std::vector<Mesh::Part> frame = {
        {Mesh::Box({p, h + p, p}), glm::translate(glm::mat4(1), {w + p / 2, (h + p) / 2, 0}), kWhite},
        {Mesh::Box({p, h + p, p}), glm::translate(glm::mat4(1), {-(w + p / 2), (h + p) / 2, 0}), kWhite},
        {Mesh::Box({2 * w + 2 * p, p, p}), glm::translate(glm::mat4(1), {0, h + p / 2, 0}), kWhite},
    };
    Draw(trave, Mesh::Merge(frame, "trave"), {1, 1, 1, 1});

    // The net stops the ball: back, sides and roof, thin boxes that do not bounce.
    auto net = [&](const char* name, const glm::vec3& c, const glm::vec3& s) {
        // Unlike the three frame pieces, the net boxes get no PecaDaTrave.
        SceneObject& o = StaticBox(name, c, s, &trave);
        o.GetComponent<platform::BoxCollider>()->SetBounciness(0.05f);
        o.GetComponent<platform::BoxCollider>()->SetFriction(1.0f);
    };
    // Each net box lies wholly outside the goal's inner space, so its thickness takes no room from
    // it: the back one is centred at -2.15 and 0.3 thick, which puts its front face at -2.0,
    // exactly where the net is drawn.
    net("RedeFundo", {0, h / 2, -d - t::kNetThickness / 2}, {2 * w, h, t::kNetThickness});
    net("RedeEsquerda", {w + 0.1f, h / 2, -d / 2}, {0.2f, h, d});
    net("RedeDireita", {-(w + 0.1f), h / 2, -d / 2}, {0.2f, h, d});
    net("RedeTeto", {0, h + 0.1f, -d / 2}, {2 * w, 0.2f, d});
    SceneObject& redeVisual = SceneObject::Create("Rede", &trave);
    // Strings and holes: 8 meshes across the tile, each string a quarter of
    // a mesh wide, so far away (mipmapped) the net fades to the same faint
    // white as near, without moiré.
    auto netTex = Paint(64, 64, [](float u, float v) {
        // The fraction within a mesh decides: u = 0.14 gives 1.12, so 0.12 is under 0.25 and falls
        // on a string; u = 0.2 gives 0.6, a hole unless v lies on a string.
        const float fu = u * 8 - std::floor(u * 8), fv = v * 8 - std::floor(v * 8);
        const bool string = fu < 0.25f || fv < 0.25f;
        return string ? glm::vec4{1, 1, 1, 0.8f} : glm::vec4{1, 1, 1, 0.f};
    });
    std::vector<Mesh::Part> panels = {
        {Mesh::Box({2 * w, h, 0.02f}), glm::translate(glm::mat4(1), {0, h / 2, -d}), kWhite},
        {Mesh::Box({0.02f, h, d}), glm::translate(glm::mat4(1), {w, h / 2, -d / 2}), kWhite},
        {Mesh::Box({0.02f, h, d}), glm::translate(glm::mat4(1), {-w, h / 2, -d / 2}), kWhite},
        {Mesh::Box({2 * w, 0.02f, d}), glm::translate(glm::mat4(1), {0, h, -d / 2}), kWhite},
    };
    auto& netDraw = Draw(redeVisual, Mesh::Merge(panels, "rede"), {1, 1, 1, 1}, netTex);
    // The holes are texels with zero alpha, so they show what is behind the net only when the
    // material blends.
    netDraw.material().transparent = true;
    // Eight meshes per tile, repeated 6 by 2 times, make 48 by 16 over 7.32 by 2.44 m: about 0.15
    // m each way.
    netDraw.material().mainTextureScale = {6, 2};  // square meshes on the back net

    // The goal's box: a trigger behind the plane, covering the mouth and
    // everything up to the back net, so a ball the net holds is inside it.
    SceneObject& gol = SceneObject::Create("Gol");
    gol.transform().SetPosition({0, 0, 0});
    auto& box = gol.AddComponent<platform::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2 * w, h, t::kGoalBoxDepth});
    // The object stays on the goal plane and the box is shifted back by half its depth, so it runs
    // from z = 0 to z = -2 and its front face is the goal line.
    box.SetCenter({0, h / 2, -t::kGoalBoxDepth / 2});
    gm.gol = &gol;

    // What aiming rays hit in front of the goal and all around it: a plane in
    // front of the keeper that the ball and the keeper pass through.
    const float camY = t::kCameraHeight;
    // Similar triangles from the camera: the share of the way to the backdrop at which a ray meets
    // the aiming surface. With the camera at 17, the surface at about 1.77 and the backdrop at
    // -24, it is 15.23 / 41, about 0.37.
    const float throughPlane = (t::kCameraDistance - t::kAimSurfaceZ) / (t::kCameraDistance - t::kBackdropZ);
    // The backdrop's top edge projected onto the surface: each metre it rises above the camera
    // adds about 0.37 m here. The last 0.05 m keeps rays that just graze the edge on the surface.
    const float aimTop = camY + (beach::kBackdropHeight - camY) * throughPlane + 0.05f;
    SceneObject& alvo =
        StaticBox("AlvoDaMira", {0, aimTop / 2, t::kAimSurfaceZ}, {2 * t::kAimHalfWidth, aimTop, 0.02f});
    // Without this the box would stand as a solid wall between the ball's spot and the goal.
    alvo.GetComponent<platform::BoxCollider>()->SetRaysOnly(true);
}

// Piles three overlapping spheres on each side of the goal. Every rock keeps its own tagged object
// and collider, while all six are drawn as one merged mesh, so moving a rock object later would
// not move its picture.
void BuildRocks() {
    std::vector<Mesh::Part> parts;
    int n = 0;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 base{side * t::kRocksX, 0, -0.5f};
        // Multiplying x by side mirrors the pile: the second rock lies at 6.2 + 0.9 = 7.1 on one
        // side and at -7.1 on the other.
        const glm::vec3 offsets[] = {{0, 0.45f, 0}, {side * 0.9f, 0.3f, 0.6f}, {side * 0.5f, 0.8f, -0.3f}};
        const float radii[] = {0.9f, 0.6f, 0.5f};
        for (int i = 0; i < 3; ++i) {
            SceneObject& rock = SceneObject::Create("Pedra" + std::to_string(++n));
            rock.SetTag(zalvora::tags::kPedras);
            rock.transform().SetPosition(base + offsets[i]);
            rock.AddComponent<platform::SphereCollider>().SetRadius(radii[i]);
            parts.push_back({Mesh::Sphere(radii[i], 10, 7), glm::translate(glm::mat4(1), base + offsets[i]), kRock});
        }
    }
    Draw(SceneObject::Create("Pedras"), Mesh::Merge(parts, "pedras"), {1, 1, 1, 1});
}

// Makes the template the ball keeps for its broken form: six small bodies in a ring, with one
// VanishAfter on the root timing them all.
SceneObject& BrokenBallTemplate() {
    SceneObject& tpl = SceneObject::CreateTemplate("BolaQuebrada");
    for (int i = 0; i < 6; ++i) {
        SceneObject& piece = SceneObject::Create("Pedaco", &tpl);
        const float a = glm::radians(60.0f * static_cast<float>(i));
        // Neighbours are only 0.12 m apart, less than a piece's length, so odd ones are raised by
        // 0.05 m, the height of a piece. Starting at two levels keeps the boxes from overlapping,
        // which would make the physics push them apart.
        piece.transform().SetLocalPosition({0.12f * std::cos(a), 0.05f * static_cast<float>(i % 2), 0.12f * std::sin(a)});
        Draw(piece, Mesh::Box({0.14f, 0.05f, 0.12f}), i % 2 ? kWhite : glm::vec4{0.9f, 0.35f, 0.1f, 1});
        piece.AddComponent<platform::BoxCollider>().SetSize({0.14f, 0.05f, 0.12f});
        auto& rb = piece.AddComponent<platform::RigidBody>();
        rb.SetMass(0.05f);
        rb.SetDrag(t::kBrokenBallDrag);  // they scatter a little and settle
        rb.SetAngularDrag(t::kBrokenBallDrag);
    }
    tpl.AddComponent<VanishAfter>().seconds = t::kBrokenBallSeconds;
    return tpl;
}

// Builds the ball with its physics, its helper objects and its aim trail, and returns the
// component so the caller can link it to the keeper and the controller.
zalvora::Bola& BuildBall(platform::Camera& cam) {
    SceneObject& o = SceneObject::Create("Bola");
    o.SetTag(zalvora::tags::kBola);
    o.transform().SetPosition(t::kBallSpot);
    auto& r = Draw(o, Mesh::Sphere(t::kBallRadius, 20, 14), {1, 1, 1, 1},
                   MatchBallTexture());
    r.castBlobShadow = true;
    r.blobShadowRadius = t::kBallRadius * 1.4f;
    auto& col = o.AddComponent<platform::SphereCollider>();
    col.SetRadius(t::kBallRadius);
    col.SetBounciness(t::kBallBounciness);
    // The press area: a larger sphere only rays see, so that a press on the
    // ball's edge, or a finger's width off it, still takes the ball.
    auto& toque = o.AddComponent<platform::SphereCollider>();
    // At 0.5 m against the ball's 0.2 m, this sphere would hold the ball off the sand if it took
    // part in contacts, so it has to stay visible to rays alone.
    toque.SetRadius(t::kBallPressRadius);
    toque.SetRaysOnly(true);
    o.AddComponent<ToqueNaTrave>();
    auto& rb = o.AddComponent<platform::RigidBody>();
    rb.SetMass(t::kBallMass);
    rb.SetDrag(t::kBallDrag);
    rb.SetAngularDrag(t::kBallAngularDrag);
    Source(o, Sounds().chute);

    SceneObject& sombra = SceneObject::Create("SombraBola");
    sombra.transform().SetPosition(t::kBallSpot + glm::vec3(0, 0.4f, 0));
    SceneObject& mira = SceneObject::Create("MiraGamepad");
    // The gamepad's aim starts in the middle of the mouth, 1.22 m up on the goal plane, inside the
    // limits set below.
    mira.transform().SetPosition({0, t::kGoalHeight * 0.5f, t::kMiraZ});

    auto& b = o.AddComponent<zalvora::Bola>();
    b.cam = &cam;
    b.forcaDoChute = t::kForcaDoChute;
    b.sombra = &sombra.transform();
    b.somAreia = Sounds().areia;
    b.somColisao = Sounds().colisao;
    b.cocoQuebrado = &BrokenBallTemplate();
    b.miraGamepad = &mira;
    b.limitesMiraGamepadMax = t::kMiraMax;
    b.limitesMiraGamepadMin = t::kMiraMin;
    // The on-screen crosshair (miraUI) comes with the overlay.
    SceneObject::Create("RastroDaMira").AddComponent<AimTrail>().bola = &b;
    BuildKickReady(b);
    return b;
}

// The camera starts in the menu's pose; the play pose is given to the GameManager in
// BuildMatchScene.
platform::Camera& BuildCamera() {
    SceneObject& o = SceneObject::Create("Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(t::kCameraMenuPosition);
    o.transform().SetEulerAngles(t::kCameraMenuEuler);
    auto& cam = o.AddComponent<platform::Camera>();
    cam.SetFieldOfView(t::kCameraFieldOfView);
    // Works out at about 31.4 degrees, from the crosshair's reach plus some room seen from 17 m,
    // so a narrow upright screen still shows both posts.
    cam.SetMinHorizontalFieldOfView(t::kCameraMinHorizontalFieldOfView);
    cam.SetFarClipPlane(400);
    cam.SetBackgroundColor({0.55f, 0.78f, 0.96f, 1});
    // The beach's sky, sea and sand fill every view the camera takes.
    cam.SetClear(platform::CameraClear::DepthOnly);
    return cam;
}

void BuildLight() {
    SceneObject& sol = SceneObject::Create("Sol");
    sol.transform().SetEulerAngles({50, 150, 0});
    sol.AddComponent<platform::Light>();
    platform::RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.5f});
}

// The helpers that live across scene loads: the later copies destroy themselves.
void BuildServices() {
    BuildAdsFacade();

    SceneObject& sons = SceneObject::Create("SonsUIHelper");
    auto& s = sons.AddComponent<zalvora::SonsUIHelper>();
    // Each interface sound gets its own source on a child named after its clip. As children of the
    // helper they stay with it, and its pointers to them hold as long as it does.
    auto src = [&](std::shared_ptr<const platform::AudioClip> clip) {
        SceneObject& o = SceneObject::Create(clip->name(), &sons);
        return &Source(o, clip);
    };
    s.clickBotao = src(Sounds().clique);
    s.checkbox = src(Sounds().checkbox);
    s.somDeGol = src(Sounds().gol);
    s.errouGol = src(Sounds().errou);
    s.pausar = src(Sounds().pausar);
    s.retomar = src(Sounds().retomar);
}

}  // namespace

void BuildMatchScene() {
    BuildServices();
    BuildLight();
    BuildBeach();
    platform::Camera& cam = BuildCamera();

    SceneObject& gmObject = SceneObject::Create("GameManager");
    Source(gmObject, Sounds().abertura);
    gmObject.AddComponent<zalvora::AudioHelper>();
    auto& gm = gmObject.AddComponent<zalvora::GameManager>();
    gm.segundosDoModoTempo = t::kSegundosDoModoTempo;
    gm.cameraDeJogo = &cam.transform();
    gm.posFinalDaCamera = t::kCameraPlayPosition;
    gm.rotFinalDaCamera = t::kCameraPlayEuler;
    gm.somDeAbertura = Sounds().abertura;
    gm.somGameOver = Sounds().gameOver;
    SceneObject& musica = SceneObject::Create("TrilhaSonora");
    // The music has its own object and source, apart from the opening sound's on the controller,
    // and is the one source here that loops, at half volume.
    gm.trilhaSonora = &Source(musica, Sounds().trilha, true, 0.5f);

    BuildGoal(gm);
    AddGoalSounds();
    BuildRocks();
    zalvora::Bola& bola = BuildBall(cam);
    zalvora::Goleiro& goleiro = BuildKeeper();
    // The keeper comes back without a ball, and the controller knows neither of them yet; these
    // links can be made only now that both exist.
    goleiro.bola = &bola;
    gm.bola = &bola;
    gm.goleiro = &goleiro;

    ReplayDosGols& replay = BuildReplayDosGols(bola, goleiro.sceneObject(), cam);

    zalvora::HUD& hud = screens::BuildOverlay(gm, bola);
    // The canvas is looked up by name after the overlay is built. If the object or its
    // VideoSimulado is absent, the replay is simply not linked and the rest of the scene is built
    // as usual.
    if (SceneObject* canvas = SceneObject::Find("VideoCanvas"))
        if (auto* video = canvas->GetComponent<screens::VideoSimulado>()) video->replay = &replay;
    screens::BuildMenuScreen(gm, hud);

    // The key navigation outlives the menu's own object, which goes when a
    // match starts.
    SceneObject& nav = SceneObject::Create("NavegacaoPorTeclas");
    platform::AudioSource& clique = Source(nav, Sounds().clique);
    // The click's source sits on the same object as the navigation that points to it, so the two
    // last equally long.
    nav.AddComponent<zalvora::NavegacaoPorTeclas>().som = &clique;
    SceneObject::Create("DevHelper").AddComponent<zalvora::DevHelper>();
}

}  // namespace content
