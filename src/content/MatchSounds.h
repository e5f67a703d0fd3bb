#pragma once
// The match's sounds, synthesised once per process.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace content {

struct MatchSounds {
    std::shared_ptr<const platform::AudioClip> chute, areia, colisao, defesa;
    std::shared_ptr<const platform::AudioClip> abertura, gameOver, trilha;
    std::shared_ptr<const platform::AudioClip> clique, checkbox, gol, errou, pausar, retomar;
    // The beach: the waves' loop, the ball on the frame and in the net, the
    // cannon, the ship going down, a coconut falling and cracking.
    std::shared_ptr<const platform::AudioClip> ondas, trave, rede, tiroCanhao, afundar, cocoCai, cocoQuebra;
};

const MatchSounds& Sounds();

}  // namespace content
