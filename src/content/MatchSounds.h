#pragma once
// The match's sounds, synthesised once per process, in the background.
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

// Starts making the sounds on background threads (once; later calls do
// nothing), so that the first Sounds() finds them made or nearly.
void PrepareSounds();
// The sounds, made on first use; waits for PrepareSounds' work if it is
// still going.
const MatchSounds& Sounds();

}  // namespace content
