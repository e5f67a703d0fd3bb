/*
 * Turns the ball's velocity into a dive. Update polls the ball and hands its velocity to Defender,
 * which chooses a direction and a clip, pushes the body and leaves Animar to return to idle a
 * second later. OnCollisionEnter records the save. The flags defendendo and defendeu hold Update
 * back from another dive until Resetar has slid the body home and cleared both, so a new kick is
 * answered only after that sequence ends.
 */
#include "game/misc/Goleiro.h"

#include <algorithm>

#include "game/Tags.h"
#include "game/misc/Bola.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"

namespace zalvora {

void Goleiro::Awake() {
    posInicial = transform().position();
    rotInicial = transform().rotation();
}

void Goleiro::Start() {
    audioSrc = GetComponent<platform::AudioSource>();
    rb = GetComponent<platform::RigidBody>();
    if (rb && centroDeMassa) rb->SetCenterOfMass(centroDeMassa->localPosition());
    // Play and CrossFade leave a state's speed alone, so setting it once here is enough.
    if (animacao) (*animacao)["cambalhota"].speed = 1.8f;
}

void Goleiro::Update() {
    const bool rolando = animacao && animacao->IsPlaying("cambalhota");
    if (!rolando) {
        // The colliders follow the animated bones, except during the roll.
        if (colliderMaoEsquerda && maoEsquerda) {
            colliderMaoEsquerda->SetRotation(maoEsquerda->rotation());
            colliderMaoEsquerda->SetPosition(maoEsquerda->position());
        }
        if (colliderMaoDireita && maoDireita) {
            colliderMaoDireita->SetRotation(maoDireita->rotation());
            colliderMaoDireita->SetPosition(maoDireita->position());
        }
        if (colliderColuna && coluna) {
            colliderColuna->SetRotation(coluna->rotation());
            // Only the rotation comes from the bone; the position is the keeper's own.
            colliderColuna->SetPosition(transform().position());
        }
    }
    if (!defendeu && !defendendo && bola && bola->rb) {
        const glm::vec3 v = bola->rb->velocity();
        if (glm::length(v) > 1) Defender(v);
    }
}

void Goleiro::Defender(glm::vec3 dir) {
    defendendo = true;
    float x, a;
    // The memory starts at 0 and a dir.x of 0 matches neither side, so the first kick and a
    // straight one go to the draw below.
    const bool mesmoLado = (dir.x < 0 && memoriaDirChute < 0) || (dir.x > 0 && memoriaDirChute > 0);
    if (mesmoLado) {
        x = dir.x;
        a = 1;
    } else {
        const int n = platform::Random::Range(1, 11);  // 1 to 10
        if (n < 5) {
            x = dir.x;
            a = 1;
        } else {
            // A wrong guess goes the other way at half strength: a kick of (4, 2) gives x = -2 and
            // y = 1.8, hence "defesa_direita_alto". The kick needs more than 3.2 sideways for a
            // wrong guess to leave the middle clips.
            x = -0.5f * dir.x;
            a = 0;
        }
    }
    if (dir.x < 0) memoriaDirChute = -1;
    if (dir.x > 0) memoriaDirChute = 1;
    float y = dir.y * 0.9f;
    const bool alto = y >= 1.5f;
    const char* clip = x > 1.6f    ? (alto ? "defesa_esquerda_alto" : "defesa_esquerda_baixo")
                       : x < -1.6f ? (alto ? "defesa_direita_alto" : "defesa_direita_baixo")
                                   : (alto ? "defesa_meio_alto" : "defesa_meio_baixo");
    StartSequence(Animar(clip));
    glm::vec3 push(x, y, a);
    // Halved rather than capped: a length of 8 becomes 4, one of 7 stays 7.
    if (glm::length(push) > 7) push *= 0.5f;
    if (rb) rb->AddForce(push * 1300.0f, platform::ForceMode::Force);
}

platform::Sequence Goleiro::Animar(std::string nomeAnimacao) {
    if (animacao) animacao->Play(nomeAnimacao);
    co_await platform::Seconds(1);
    if (animacao) animacao->Play("idle");
}

void Goleiro::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(tags::kBola) || collision.contacts.empty() ||
        !(collision.contacts.front().normal.z < 0))
        return;
    defendeu = true;
    if (platform::RigidBody* other = collision.gameObject->GetComponent<platform::RigidBody>())
        other->AddForce({0, 0, 500}, platform::ForceMode::Force);
    if (audioSrc) {
        audioSrc->pitch = platform::Random::Range(0.75f, 1.3f);
        audioSrc->Play();
    }
}

platform::Sequence Goleiro::Resetar() {
    // Stops what is left of the dive, which would otherwise work against the slide home.
    if (rb) {
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
    }
    if (glm::distance(transform().position(), posInicial) > 0.5f) {
        if (animacao) animacao->CrossFade("cambalhota");
        co_await platform::Seconds(0.2);
    }
    // Has to follow CrossFade, which empties the queue.
    if (animacao) animacao->CrossFadeQueued("idle");
    while (true) {
        const glm::vec3 p = transform().position();
        if (glm::distance(p, posInicial) <= 0.1f) {
            transform().SetRotation(rotInicial);
            // Cleared only on arrival, and from here Update may dive again; the save must be read
            // before this.
            defendendo = false;
            defendeu = false;
            co_return;
        }
        // A share of the remaining distance, about 0.067 in a frame of 1/60 s; the upper bound
        // keeps a long frame from overshooting.
        const float k = std::clamp(platform::Time::deltaTime() * 4, 0.0f, 1.0f);
        transform().SetPosition(p + (posInicial - p) * k);
        co_await platform::EndOfFrame();
    }
}

}  // namespace zalvora
